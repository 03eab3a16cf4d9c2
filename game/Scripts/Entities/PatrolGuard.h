#pragma once
// What the two patrol guards (gun and flamethrower) share: the route they walk back and forth (the
// children of waypointsParent, at least two, waiting waypointEndDelay at either end and turning in place
// toward the next point), the sight ray and cone, the chase, the floor colour in Color levels, and the
// attack range with its 0.75 units of slack once in range.

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Objects/LevelType.h"

namespace engine {
class Animator;
struct RaycastHit;
}  // namespace engine

class VisionCone;

class PatrolGuard : public Enemy {
  public:
    static constexpr float kRangeSlack = 0.75f;  // kept attacking this far past attackRange

    float patrolSpeed = 1.5f;
    float chaseSpeed = 3.0f;
    float rotationSpeed = 5.0f;
    float sightRange = 8.0f;  // the largest float once it has seen the hero
    float sightAngle = 90.0f;
    float attackRange = 5.0f;
    engine::LayerMask detectPlayerLM;
    engine::Ref<engine::Transform> waypointsParent;
    float waypointDistanceTreshold = 0.3f;
    float waypointEndDelay = 1.0f;

    static void Describe(engine::Fields<PatrolGuard>& f);

    void Start() override;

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

  protected:
    // The sight ray of this frame toward the hero (from 1 m up, within sightRange, solid colliders only).
    bool SightRay(engine::RaycastHit& hit) const;
    // Whether `hit` is the hero, within half the sight angle of the facing.
    bool SeesHero(const engine::RaycastHit& hit) const;
    void Patrol(float dt);
    // Runs at the hero; with a paired object it holds its post instead. False when it held.
    bool Chase(float dt);
    void TurnToward(const engine::Vector3& point, float factor);
    void FaceAtOnce(const engine::Vector3& point);
    void Play(const char* state);

    ::LevelType _levelType = ::LevelType::Execute;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<VisionCone> _visionCone;
    bool _playerInSightRange = false;
    bool _playerInAttackRange = false;

  private:
    void ChooseNextWaypoint();
    engine::Routine EndWait();
    engine::Routine TakeFloorColour();

    engine::Vector3 _waypointPos;
    int _currentWaypoint = 0;
    bool _movingBackwards = false;
    bool _isWalking = false;
    bool _isStopped = false;
    bool _isWaiting = false;
};
