#include "HazardSense.h"

#include "SceneCensus.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/PatrolGuard.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/StationaryEnemy.h"
#include "game/Scripts/Objects/DeathObstacle.h"
#include "game/Scripts/Objects/Flamethrower.h"
#include "game/Scripts/Objects/GrenadeSpawner.h"
#include "game/Scripts/Objects/TrainManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace test {

using engine::Vector3;

namespace {

constexpr float kLookAhead = 1.6f;     // metres of the way read before each step
constexpr float kStrikeDistance = 2.5f;  // an enemy this close is taken, whatever it sees
constexpr float kConeMargin = 15.0f;   // degrees kept clear of a cone's edge
constexpr float kBladeReach = 2.6f;    // metres a sliding blade or train may cover while the hero crosses
constexpr float kTrainCrossingSlack = 1.5f;  // a train's band takes this much longer to cross than straight over
constexpr float kClearance = 0.7f;     // metres kept from anything deadly
constexpr float kDetourGap = 1.0f;     // metres beside a flame's box the way round runs
constexpr float kEndClearance = 0.3f;  // metres kept from a flame's ends
constexpr float kCornerReached = 1.2f;

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

struct FlatBox {
    float minX, maxX, minZ, maxZ;
    bool Contains(const Vector3& p, float grow = 0.0f, float growZ = -1.0f) const {
        if (growZ < 0.0f) growZ = grow;
        return p.x >= minX - grow && p.x <= maxX + grow && p.z >= minZ - growZ && p.z <= maxZ + growZ;
    }
};

// A box collider's extent on the ground, enabled or not.
FlatBox BoxOf(const engine::BoxCollider& box) {
    const engine::Transform& t = box.GetTransform();
    Vector3 c = box.Center(), h = box.Size() * 0.5f;
    FlatBox out{1e9f, -1e9f, 1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        Vector3 corner = t.TransformPoint(c + Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
        out.minX = std::min(out.minX, corner.x);
        out.maxX = std::max(out.maxX, corner.x);
        out.minZ = std::min(out.minZ, corner.z);
        out.maxZ = std::max(out.maxZ, corner.z);
    }
    return out;
}

// Whether the way from `from` to `to` passes through the box grown by `grow` (along z by `growZ`).
bool Crosses(const FlatBox& box, const Vector3& from, const Vector3& to, float grow, float growZ = -1.0f) {
    float length = Flat(to - from).Magnitude();
    int steps = std::max(1, static_cast<int>(length / 0.2f));
    for (int i = 0; i <= steps; ++i)
        if (box.Contains(Vector3::Lerp(from, to, static_cast<float>(i) / steps), grow, growZ)) return true;
    return false;
}

bool InCone(const Vector3& eye, const Vector3& facing, float range, float angle, const Vector3& p) {
    Vector3 to = Flat(p - eye);
    return to.Magnitude() < range + 1.0f && Vector3::Angle(Flat(facing), to) < angle * 0.5f + kConeMargin;
}

}  // namespace

HazardSense::Answer HazardSense::Read(const Player& hero, const Vector3& target, const SceneCensus& scene) {
    Vector3 at = Flat(hero.GetTransform().Position());
    Vector3 goal = Flat(target);
    Vector3 way = goal - at;
    float distance = way.Magnitude();
    Answer answer{false, target};
    if (distance < 1e-3f) return answer;
    Vector3 ahead = at + way.Normalized() * std::min(kLookAhead, distance);
    bool striking = distance < kStrikeDistance;

    // Cones: wait for a patrol to walk on or a sentry to turn away, unless it has the hero already.
    if (!striking) {
        for (PatrolGuard* guard : scene.guards) {
            if (guard->IsDead() || guard->PlayerInSightRange() || !guard->waypointsParent) continue;
            const engine::Transform& g = guard->GetTransform();
            bool turning = !guard->IsWalking() && Flat(g.Position() - at).Magnitude() < guard->sightRange + 1.5f;
            if (turning || InCone(g.Position(), g.Forward(), guard->sightRange, guard->sightAngle, ahead))
                return {true, target};
        }
        for (StationaryEnemy* sentry : scene.sentries) {
            if (sentry->IsDead() || sentry->SeesHero()) continue;
            const engine::Transform& s = sentry->GetTransform();
            if (InCone(s.Position(), s.Forward(), sentry->sightRange, sentry->sightAngle, ahead)) return {true, target};
        }
    }

    // Grenade markers: never step onto a marked spot; off one already, the quickest way is on.
    auto marked = [&](engine::GameObject* marker) {
        if (!marker || !marker->ActiveInHierarchy()) return false;
        Vector3 c = Flat(marker->GetTransform().Position());
        float r = marker->GetTransform().LossyScale().x + kClearance;
        return Flat(at - c).Magnitude() > r && Flat(ahead - c).Magnitude() < r;
    };
    for (GrenadeEnemy* thrower : scene.throwers)
        if (marked(thrower->TargetMarker())) return {true, target};
    for (GrenadeSpawner* launcher : scene.launchers)
        if (marked(launcher->TargetMarker())) return {true, target};

    // Deadly things that move cross the way: hold until the crossing is clear. Standing ones, and
    // flames, are walked round.
    std::vector<FlatBox> walkRound;
    for (DeathObstacle* obstacle : scene.obstacles) {
        auto* box = obstacle->GetComponent<engine::BoxCollider>();
        if (!box || box->IsTrigger()) continue;  // the pits' kill zones lie below the floor
        bool moving = obstacle->endPoint || obstacle->GetComponentInParent<TrainManager>();
        FlatBox b = BoxOf(*box);
        if (!moving) {
            walkRound.push_back(b);
            continue;
        }
        // They run across the lane (along x). Inside their band it is too late to wait: get across.
        float bandMin = b.minZ - kClearance - 0.5f, bandMax = b.maxZ + kClearance + 0.5f;
        if (at.z > bandMin && at.z < bandMax) continue;
        if (!((ahead.z > bandMin && ahead.z < bandMax) || (at.z < bandMin) != (ahead.z < bandMin))) continue;
        float centre = (b.minX + b.maxX) * 0.5f, half = (b.maxX - b.minX) * 0.5f;
        float dx = at.x - centre, heading = obstacle->HitDirection().x, reach = kBladeReach * 2.0f;
        if (const TrainManager* track = obstacle->GetComponentInParent<TrainManager>()) {
            // A train outruns the hero: read as far as it goes while the hero walks across its band (a
            // slant and a stop on the way take longer than straight over). Its manager moves it after its
            // obstacle has noted where it stood, so the way it runs is the track's, not its last move.
            if (const engine::Transform* train = track->train.Get()) heading = train->Forward().x;
            reach = track->trainSpeed * kTrainCrossingSlack * (bandMax - bandMin) / std::max(hero.movementSpeed, 1.0f);
        }
        bool coming = dx * heading >= 0.0f && std::fabs(dx) < half + kClearance + reach;
        bool alongside = std::fabs(dx) < half + kClearance + 0.8f;
        if (coming || alongside) return {true, target};
    }
    for (Flamethrower* flame : scene.flames)
        if (auto* box = flame->GetComponent<engine::BoxCollider>()) walkRound.push_back(BoxOf(*box));
    for (const FlatBox& b : walkRound) {
        // Kept wide of a flame's sides, where the hero walks past it, and close to its ends, so the way
        // round (which runs just past an end) is clear once it is taken.
        if (!Crosses(b, at, goal, kClearance, kEndClearance) || b.Contains(at, kClearance, kEndClearance)) continue;
        // Round the side nearer the hero, to the far edge of the box.
        float left = b.minX - kDetourGap, right = b.maxX + kDetourGap;
        float x = std::fabs(at.x - left) < std::fabs(at.x - right) ? left : right;
        if (std::fabs(x) > 5.0f) x = x == left ? right : left;
        float z = goal.z > b.maxZ ? b.maxZ + kDetourGap : b.minZ - kDetourGap;
        Vector3 corner{x, target.y, z};
        // At the corner already: on to the goal (a hero steered at a point it stands on only circles it).
        if (Flat(corner - at).Magnitude() > kCornerReached) answer.target = corner;
        break;
    }
    return answer;
}

}  // namespace test
