/*
 * Walks a guard back and forth along the children of a route object and gives derived guards the
 * protected steps for sight, chase and turning. Start picks the first target; after that Patrol
 * turns, moves and asks for the next point on arrival. At either end a routine takes over through
 * the walking, stopped and waiting flags, which Patrol reads each time it is called, so the
 * routine and Patrol must be changed together. Sight takes two steps: SightRay fills the hit that
 * SeesHero then judges.
 */
#include "game/Scripts/Entities/PatrolGuard.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quaternion.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/VisionCone.h"
#include "game/Scripts/Objects/LevelSettings.h"

#include <cmath>

using engine::Vector3;

namespace {

constexpr float kSightLift = 1.0f;
constexpr float kTurnedDegrees = 5.0f;  // an end turn is done within this of the next target
// With rotationSpeed 5 the chase factor is 100 * dt, so a frame of 0.01 s or longer clamps to 1
// and faces the hero at once.
constexpr float kChaseTurnFactor = 20.0f;

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// The defaults given here repeat the header's initialisers; change both together.
void PatrolGuard::Describe(engine::Fields<PatrolGuard>& f) {
    f.Include<Enemy>();
    f.Field("patrolSpeed", &PatrolGuard::patrolSpeed, 1.5f);
    f.Field("chaseSpeed", &PatrolGuard::chaseSpeed, 3.0f);
    f.Field("rotationSpeed", &PatrolGuard::rotationSpeed, 5.0f);
    f.Field("sightRange", &PatrolGuard::sightRange, 8.0f);
    f.Field("sightAngle", &PatrolGuard::sightAngle, 90.0f);
    f.Field("attackRange", &PatrolGuard::attackRange, 5.0f);
    f.Field("detectPlayerLM", &PatrolGuard::detectPlayerLM);
    f.Field("waypointsParent", &PatrolGuard::waypointsParent);
    f.Field("waypointDistanceTreshold", &PatrolGuard::waypointDistanceTreshold, 0.3f);
    f.Field("waypointEndDelay", &PatrolGuard::waypointEndDelay, 1.0f);
}

// With three points the targets run 1, 2, 1, 0, 1, and atEnd is set on the steps leaving 2 and 0.
// With two points every step from an end is a turn. The count must be at least 2: a count of 1
// would give index -1 here.
int PatrolGuard::NextWaypoint(int current, int count, bool& movingBackwards, bool& atEnd) {
    atEnd = false;
    if (!movingBackwards) {
        int next = current + 1;
        if (next < count) return next;
        atEnd = true;
        movingBackwards = true;
        return count - 2;
    }
    int next = current - 1;
    if (next >= 0) return next;
    atEnd = true;
    movingBackwards = false;
    return 1;
}

// Hysteresis against flicker at the edge: with range 5 the hero enters at 5.0 and drops out only
// beyond 5.75.
bool PatrolGuard::InAttackRange(float distance, float range, bool wasInRange) {
    return distance <= (wasInRange ? range + kRangeSlack : range);
}

VisionCone* PatrolGuard::Cone() const { return _visionCone.Get(); }

void PatrolGuard::Start() {
    Enemy::Start();
    if (LevelSettings* settings = engine::FindObjectOfType<LevelSettings>()) _levelType = settings->LevelType;
    _anim = GetComponentInChildren<engine::Animator>(true);
    _visionCone = GetComponentInChildren<VisionCone>(true);
    if (VisionCone* cone = _visionCone.Get()) cone->Init(sightRange, sightAngle);
    if (engine::Transform* route = waypointsParent.Get()) {
        if (route->ChildCount() < 2) {
            engine::Log::Error("Patrol guard on '{}': field 'waypointsParent' needs at least two waypoints, '{}' has {}; "
                               "the guard stands",
                               GetGameObject().Name(), route->GetGameObject().Name(), route->ChildCount());
            // Dropping the route makes ChooseNextWaypoint return early, and _isWalking stays
            // false, so Patrol does not move the guard.
            waypointsParent = nullptr;
        } else {
            // Set before the first choice. That choice goes from index 0 to 1, which is not a
            // turn, so no end wait clears the flag here.
            _isWalking = true;
            ChooseNextWaypoint();
        }
    }
    if (_levelType == ::LevelType::Color) StartRoutine(TakeFloorColour());
}

void PatrolGuard::ChooseNextWaypoint() {
    engine::Transform* route = waypointsParent.Get();
    if (!route) return;
    bool atEnd = false;
    _currentWaypoint = NextWaypoint(_currentWaypoint, route->ChildCount(), _movingBackwards, atEnd);
    // The wait may start before the new target is stored below, since EndWait reads _waypointPos
    // only after its delay.
    if (atEnd) StartRoutine(EndWait());
    _waypointPos = route->GetChild(_currentWaypoint)->Position();
}

// Two phases: first both flags stop Patrol entirely, then they clear while _isWalking is still
// false, so Patrol turns the guard without moving it.
engine::Routine PatrolGuard::EndWait() {
    Play("Idle");
    _isWalking = false;
    _isStopped = true;
    _isWaiting = true;
    co_await engine::Seconds(waypointEndDelay);
    _isStopped = false;
    _isWaiting = false;
    // Patrol does the turning, so this wait ends only if Patrol keeps being called or the guard
    // already faces the point. A target straight above, below or at the guard has no direction and
    // counts as faced.
    co_await engine::Until([this] {
        Vector3 to = Flat(_waypointPos - GetTransform().Position());
        return to.SqrMagnitude() == 0.0f || Vector3::Angle(Flat(GetTransform().Forward()), to) < kTurnedDegrees;
    });
    Play("Walk");
    _isWalking = true;
}

engine::Routine PatrolGuard::TakeFloorColour() {
    // The floor is read at the end of the frame, after the rest of this frame's work has had its
    // chance to colour it.
    co_await engine::EndOfFrame();
    engine::RaycastHit hit;
    if (!engine::Physics::Get().Raycast(GetTransform().Position(), Vector3::down, hit)) co_return;
    engine::GameObject* floor = hit.GetGameObject();
    engine::MeshRenderer* mr = floor ? floor->GetComponent<engine::MeshRenderer>() : nullptr;
    if (mr && mr->SharedMaterial()) SetColor(mr->SharedMaterial()->GetColor());
}

// The direction is taken between the two positions, then the start is raised, so the ray runs
// parallel to that line. It fails without a hero or when both stand on the same point.
bool PatrolGuard::SightRay(engine::RaycastHit& hit) const {
    Player* hero = _player.Get();
    if (!hero) return false;
    Vector3 at = GetTransform().Position();
    Vector3 toHero = hero->GetTransform().Position() - at;
    return toHero.SqrMagnitude() > 0.0f &&
           engine::Physics::Get().Raycast(at + Vector3::up * kSightLift, toHero, hit, sightRange, detectPlayerLM,
                                          engine::QueryTriggerInteraction::Ignore);
}

bool PatrolGuard::SeesHero(const engine::RaycastHit& hit) const {
    Player* hero = _player.Get();
    engine::GameObject* other = hit.GetGameObject();
    if (!hero || !other || !other->GetComponent<Player>()) return false;
    Vector3 toHero = hero->GetTransform().Position() - GetTransform().Position();
    // The angle is to either side of the facing: a sightAngle of 90 sees up to 45 degrees left or
    // right. Height differences count too, as nothing is flattened.
    return Vector3::Angle(GetTransform().Forward(), toHero) < sightAngle * 0.5f;
}

void PatrolGuard::Patrol(float dt) {
    if (_isStopped || _isWaiting) return;
    // Turning comes before the walking test because the end wait relies on it to turn the guard in
    // place.
    TurnToward(_waypointPos, dt * rotationSpeed);
    if (!_isWalking) return;
    Play("Walk");
    engine::Transform& t = GetTransform();
    // Movement follows the facing, not the line to the target, so the guard curves while it is
    // still turning.
    t.SetPosition(t.Position() + t.Forward() * (patrolSpeed * dt));
    if (Vector3::Distance(t.Position(), _waypointPos) < waypointDistanceTreshold) ChooseNextWaypoint();
}

// _player must be set when there is no paired object, as it is used without a test.
bool PatrolGuard::Chase(float dt) {
    VisionCone* cone = _visionCone.Get();
    if (PairedObject) {
        Play("Idle");
        if (cone) cone->SetChaseMaterial(false);
        return false;
    }
    Play("Run");
    TurnToward(_player->GetTransform().Position(), dt * rotationSpeed * kChaseTurnFactor);
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (chaseSpeed * dt));
    if (cone) cone->SetChaseMaterial(true);
    return true;
}

// The factor is the share of the remaining angle turned in this call: 90 degrees at 0.1 turns 9,
// the next call 8.1.
void PatrolGuard::TurnToward(const Vector3& point, float factor) {
    engine::Transform& t = GetTransform();
    Vector3 to = Flat(point - t.Position());
    if (to.SqrMagnitude() == 0.0f) return;
    // A turn about the vertical: a target straight behind still turns the guard (one way round), where an
    // interpolation between opposite directions would leave it facing away for good.
    Vector3 facing = Flat(t.Forward());
    // A guard looking straight up or down has no level facing, so the turn starts from the
    // target's direction and ends on it.
    if (facing.SqrMagnitude() == 0.0f) facing = to;
    float angle = Vector3::SignedAngle(facing, to, Vector3::up);
    // Near a half turn the sign can flip from frame to frame and the guard would waver; a fixed
    // +180 commits it to one side.
    if (std::fabs(angle) > 179.9f) angle = 180.0f;
    t.SetForward(engine::Quaternion::AngleAxis(angle * engine::Mathf::Clamp01(factor), Vector3::up) * facing);
}

void PatrolGuard::FaceAtOnce(const Vector3& point) {
    Vector3 to = Flat(point - GetTransform().Position());
    if (to.SqrMagnitude() > 0.0f) GetTransform().SetForward(to);
}

void PatrolGuard::Play(const char* state) {
    if (engine::Animator* anim = _anim.Get()) anim->Play(state);
}
