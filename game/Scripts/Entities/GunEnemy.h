#pragma once
// A patrol guard with a gun. It walks its route back and forth (the children of waypointsParent, at
// least two), watches a cone in front of it, and once it has seen the hero chases it for good and fires
// hitscan shots whenever the hero is within attack range (0.75 units of slack once in range). The hero's
// alert sphere leaves it asleep: it wakes only by its own sight or an outside alert. It stands still
// while the hero is dead.

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Objects/LevelType.h"

namespace engine {
class Animator;
class LineRenderer;
class ParticleSystem;
}  // namespace engine

class VisionCone;

class GunEnemy : public Enemy {
  public:
    static constexpr float kRangeSlack = 0.75f;  // kept attacking this far past attackRange

    float patrolSpeed = 1.5f;
    float chaseSpeed = 3.0f;
    float rotationSpeed = 5.0f;
    float sightRange = 8.0f;  // the largest float once alerted
    float sightAngle = 90.0f;
    float attackRange = 5.0f;
    engine::LayerMask detectPlayerLM;
    float gunFireRate = 1.0f;
    engine::Ref<engine::LineRenderer> gunLineFX;
    engine::Ref<engine::ParticleSystem> gunMuzzleFlash;
    engine::Ref<engine::Transform> waypointsParent;
    float waypointDistanceTreshold = 0.3f;
    float waypointEndDelay = 1.0f;

    static void Describe(engine::Fields<GunEnemy>& f);

    void Start() override;
    void Update() override;
    void Alert() override;

    // The colour finisher's answer to a mismatch: turn to the hero, aim, one shot at once.
    void InstantAttack();

    // The route's next target from `current`, walking back from the end and forward from the start.
    // `atEnd` is set when the step turned round.
    static int NextWaypoint(int current, int count, bool& movingBackwards, bool& atEnd);
    // Whether the hero counts as within attack range this frame, given last frame's answer.
    static bool InAttackRange(float distance, float attackRange, bool wasInRange);

    int CurrentWaypoint() const { return _currentWaypoint; }
    bool IsWalking() const { return _isWalking; }
    bool IsWaiting() const { return _isWaiting; }
    bool PlayerInSightRange() const { return _playerInSightRange; }
    bool PlayerInAttackRange() const { return _playerInAttackRange; }
    VisionCone* Cone() const;

  private:
    void ChooseNextWaypoint();
    engine::Routine EndWait();
    engine::Routine TakeFloorColour();
    void Patrol(float dt);
    void Chase(float dt);
    void Attack(float dt);
    void Shoot();
    void TurnToward(const engine::Vector3& point, float factor);
    void FaceAtOnce(const engine::Vector3& point);
    void Play(const char* state);

    ::LevelType _levelType = ::LevelType::Execute;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<VisionCone> _visionCone;
    engine::Vector3 _waypointPos;
    int _currentWaypoint = 0;
    bool _movingBackwards = false;
    bool _isWalking = false;
    bool _isStopped = false;
    bool _isWaiting = false;
    float _shootTimer = 0.0f;
    bool _playerInSightRange = false;
    bool _playerInAttackRange = false;
};
