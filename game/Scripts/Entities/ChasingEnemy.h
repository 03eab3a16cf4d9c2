#pragma once
// A sword-carrying enemy that walks toward one target and does nothing else: the hero at first, in Defend
// levels a civilian handed out by the EnemySpawner. Touching any civilian loses the level and the chaser
// strikes it. Dying, it first wakes every enemy within alertRadius. With a navigation agent the agent walks
// it to where its target stood; without one it turns toward its target and walks by itself, once alerted.
//
// Slow motion (and a paused game) freezes it; it moves again on the first frame the time scale is 1 while
// the camera follows the running hero (at once, for a civilian's hunter).

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "game/Scripts/Entities/Enemy.h"

namespace engine {
template <typename T>
class Fields;
class Animator;
class NavMeshAgent;
}  // namespace engine

class Civilian;

class ChasingEnemy : public Enemy {
  public:
    float chaseSpeed = 2.0f;
    float rotationSpeed = 0.25f;
    float alertRadius = 4.0f;
    engine::LayerMask enemyLM = engine::LayerMask::Everything();
    bool Walking = false;

    static void Describe(engine::Fields<ChasingEnemy>& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void ChangeTarget(engine::Transform* newTarget, bool startingEnemy);
    void Ragdoll(const engine::Vector3& dir, float multiplier) override;
    // The clip event of "Chase Attack".
    void AttackEffect() { _attacking = true; }

    engine::Transform* Target() const { return _target.Get(); }
    bool IsTargetingCivilian() const { return _isTargetingCivilian; }
    bool IsFrozen() const { return _frozen; }
    bool IsStriking() const { return _striking; }

  private:
    engine::Routine WaitForGameStart();
    engine::Routine Strike(engine::Ref<Civilian> civilian);
    void Touched(engine::GameObject* other);
    void Play(const char* state);
    void Freeze(bool frozen);
    void FaceTarget();
    engine::NavMeshAgent* Agent();

    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::NavMeshAgent> _navMesh;
    bool _attacking = false;
    bool _isTargetingCivilian = false;
    bool _frozen = false;
    bool _striking = false;
};
