#pragma once
// A boss: it stands on a chain of waypoints (the first route marked for the boss), takes the hero's
// combo hits, retreats to the next waypoint after every five of them, and at its last hit point hands
// itself to the hero's boss finisher, which reports the kill. Five hit points per waypoint.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/routine/Routine.h"
#include "game/Scripts/Entities/BossType.h"
#include "game/Scripts/Entities/Hittable.h"

namespace engine {
template <typename T>
class Fields;
class Animator;
class NavMeshAgent;
class ParticleSystem;
class TwoBoneIK;
}  // namespace engine

class Player;

class Boss : public Hittable {
  public:
    static constexpr int kHitsPerWaypoint = 5;

    float nextWaypointDelay = 0.0f;  // after the fifth hit, before the retreat; seconds
    engine::Ref<engine::ParticleSystem> bloodParticles;
    float ExecutionRotationSpeed = 20.0f;  // turn toward the hero in the finisher, 1 / seconds; above 0
    BossType Type = BossType::ASTRONAUT;
    bool IsMoving = false;  // from the retreat's pause until arrival
    bool IsAttacking = false;
    bool BeingAttacked = false;  // inside the hero's combo

    static void Describe(engine::Fields<Boss>& f);

    void Awake() override;
    void Start() override;
    void Update() override;

    // One combo hit from the hero: one hit point.
    void Attacked();
    // Removes the tutorial marker (the boss's last child) when the hero's first combo begins.
    void HideMarker();
    // Arrival at a waypoint.
    virtual void StopMoving();
    // Hands the boss to the hero's finisher; later calls do nothing.
    void Die(const engine::Vector3& direction) override;
    void KnockbackEnded() {}

    int CurrentWaypoint() const { return _currentWaypoint; }
    int WaypointCount() const;
    int HitCount() const { return _hitCount; }

  protected:
    void FaceHero();
    void SetMovementAnimation(bool moving);

    engine::Ref<engine::Animator> _anim;
    engine::Ref<Player> _player;
    float _animSpeed = 0.0f;  // 0: "Run" and "Idle" states; else the "Speed" parameter while moving
    engine::Ref<engine::NavMeshAgent> _navMesh;
    engine::Ref<engine::TwoBoneIK> _handIK;
    engine::Ref<engine::Transform> _waypointsParent;
    int _currentWaypoint = 0;
    int _hitCount = 0;

  private:
    engine::Routine Retreat();
    void SetHandIK(bool on);
};
