/*
 * Works out ballistic throws and repeats them on a timer. Start makes the hidden marker and begins
 * ThrowCycle, which shows it, waits and calls ThrowGrenade. That asks CalculateLaunch for a
 * velocity, creates the grenade and hands it over through Init. The marker is hidden again by the
 * grenade, which calls HideTargetFX when it explodes.
 */
#include "game/Scripts/Objects/GrenadeSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Physics.h"
#include "game/Scripts/Objects/Grenade.h"

#include <cmath>

using engine::Vector3;

namespace {

constexpr float kDegToRad = 0.017453292f;

// The speed for elevation `a` (radians), or NaN when that elevation cannot reach.
float SpeedFor(float a, float d, float h, float g) {
    // From d = v cos(a) t and -h = v sin(a) t - g t² / 2, removing t gives v = sqrt(g d² / 2 / (d
    // tan(a) + h)) / cos(a). Here h is how far the target lies below the start. At 45 degrees with
    // d = 10, h = 0 and g = 9.81, v is about 9.9.
    float denominator = d * std::tan(a) + h;
    // A denominator of zero or less means the target lies on or above the straight line of the
    // throw, which gravity only bends down from. Writing the test as a negation also catches NaN.
    if (!(denominator > 0.0f) && !(d == 0.0f && h >= 0.0f)) return std::nanf("");
    if (d == 0.0f) return 0.0f;  // straight below: let it fall
    return (1.0f / std::cos(a)) * std::sqrt((0.5f * g * d * d) / denominator);
}

}  // namespace

void GrenadeSpawner::Describe(engine::Fields<GrenadeSpawner>& f) {
    f.Field("grenadeThrowDelay", &GrenadeSpawner::grenadeThrowDelay, 3.0f);
    f.Field("targetFXTimeBeforeAnim", &GrenadeSpawner::targetFXTimeBeforeAnim, 1.0f);
    f.Field("grenadeAngle", &GrenadeSpawner::grenadeAngle, 45.0f);
    f.Field("targetLocation", &GrenadeSpawner::targetLocation);
    f.Field("grenadePrefab", &GrenadeSpawner::grenadePrefab);
    f.Field("targetFX", &GrenadeSpawner::targetFX);
}

// The limits are strict: with grenadeAngle 45, a climb of 5 keeps 45, a climb of 7 gives 55 and a
// climb of 12 gives 65.
float GrenadeSpawner::ElevationFor(const Vector3& start, const Vector3& target, float grenadeAngle) {
    float climb = target.y - start.y;
    if (climb > 10.0f) return grenadeAngle + 20.0f;
    if (climb > 5.0f) return grenadeAngle + 10.0f;
    return grenadeAngle;
}

GrenadeSpawner::Launch GrenadeSpawner::CalculateLaunch(const Vector3& start, const Vector3& target, float grenadeAngle,
                                                       float gravity, const std::string& thrower) {
    Launch out;
    out.elevation = ElevationFor(start, target, grenadeAngle);
    Vector3 flat{target.x - start.x, 0.0f, target.z - start.z};
    float d = flat.Magnitude();
    // Positive when the target is lower than the start, the opposite sign to the climb in
    // ElevationFor.
    float h = start.y - target.y;
    float heading = Vector3::SignedAngle(Vector3::forward, flat, Vector3::up);
    float v = SpeedFor(out.elevation * kDegToRad, d, h, gravity);
    if (!std::isfinite(v)) {
        // A target 3 away and 4 up fails at 45 degrees, since 3 * 1 - 4 is negative, but works at
        // 80, where 3 * 5.67 - 4 is about 13. The max keeps an elevation that is already steeper
        // than 80.
        float steep = std::max(out.elevation, kSteepestThrow);
        float vSteep = SpeedFor(steep * kDegToRad, d, h, gravity);
        if (std::isfinite(vSteep)) {
            engine::Log::Warning("Grenade thrower '{}': its target is out of reach at {} degrees; thrown at {}",
                                 thrower, out.elevation, steep);
            out.elevation = steep;
            v = vSteep;
        } else {
            engine::Log::Warning("Grenade thrower '{}': no throw reaches its target; the grenade is dropped there",
                                 thrower);
            out.dropAtTarget = true;
            out.velocity = Vector3::zero;
            return out;
        }
    }
    float a = out.elevation * kDegToRad;
    // The throw is first built in the plane of forward and up, then turned about the vertical axis
    // toward the target, so the turn leaves its height and speed unchanged.
    out.velocity = engine::Quaternion::AngleAxis(heading, Vector3::up) * Vector3{0.0f, v * std::sin(a), v * std::cos(a)};
    return out;
}

// Only the velocity comes back, so a zero result does not tell a drop at the target from a plain
// fall. Callers that must know use CalculateLaunch and read dropAtTarget.
Vector3 GrenadeSpawner::CalculateProjectileVelocity(const Vector3& start, const Vector3& target) {
    float g = engine::Physics::Get().Gravity().Magnitude();
    return CalculateLaunch(start, target, grenadeAngle, g, GetGameObject().Name()).velocity;
}

engine::GameObject* GrenadeSpawner::MakeTargetMarker(const engine::TemplateRef& grenadePrefab,
                                                     const engine::TemplateRef& targetFX,
                                                     engine::Transform* targetLocation, const std::string& owner) {
    if (!targetLocation || !targetFX || !grenadePrefab) {
        engine::Log::Error("Grenade thrower '{}': fields 'targetLocation', 'targetFX' and 'grenadePrefab' must be set",
                           owner);
        return nullptr;
    }
    // The blast radius is the template's: read it from a copy that never joins play.
    float radius = 0.0f;
    // Kept apart from the radius, so that a Grenade with a radius of 0 is not mistaken for a
    // template without one.
    bool hasGrenade = false;
    if (engine::GameObject* probe = engine::Instantiate(grenadePrefab)) {
        probe->SetActive(false);
        if (Grenade* g = probe->GetComponent<Grenade>()) {
            radius = g->explosionRadius;
            hasGrenade = true;
        }
        engine::Destroy(probe);
    }
    if (!hasGrenade) {
        engine::Log::Error("Grenade thrower '{}': field 'grenadePrefab' carries no Grenade", owner);
        return nullptr;
    }
    engine::GameObject* marker = engine::Instantiate(targetFX, targetLocation);
    if (!marker) return nullptr;
    // The scale is local, so any scale on targetLocation multiplies the size of the marker.
    marker->GetTransform().SetLocalScale(Vector3::one * radius);
    marker->SetActive(false);
    return marker;
}

void GrenadeSpawner::Start() {
    // The marker has to exist before the cycle starts, because showing it is the cycle's first
    // step. If it could not be made, the reference is null and the cycle goes on without it.
    _targetFX = MakeTargetMarker(grenadePrefab, targetFX, targetLocation.Get(), GetGameObject().Name());
    StartRoutine(ThrowCycle());
}

engine::Routine GrenadeSpawner::ThrowCycle() {
    while (true) {
        if (engine::GameObject* marker = _targetFX.Get()) marker->SetActive(true);
        co_await engine::Seconds(targetFXTimeBeforeAnim);
        ThrowGrenade();
        // The warning time counts as part of the period: with 3 and 1, the throw comes at 1 s and
        // the next marker at 3 s. If the warning is longer than the delay, the wait is 0 and the
        // warning alone sets the pace.
        co_await engine::Seconds(std::max(0.0f, grenadeThrowDelay - targetFXTimeBeforeAnim));
    }
}

void GrenadeSpawner::ThrowGrenade() {
    engine::Transform* target = targetLocation.Get();
    if (!target || !grenadePrefab) return;
    Vector3 start = GetTransform().Position();
    float g = engine::Physics::Get().Gravity().Magnitude();
    Launch launch = CalculateLaunch(start, target->Position(), grenadeAngle, g, GetGameObject().Name());
    // A dropped grenade starts half a unit above the target, because with zero velocity it has
    // only its fall to bring it into contact.
    Vector3 at = launch.dropAtTarget ? target->Position() + Vector3::up * 0.5f : start;
    engine::GameObject* copy = engine::Instantiate(grenadePrefab, at, engine::Quaternion::identity);
    if (Grenade* grenade = copy ? copy->GetComponent<Grenade>() : nullptr) grenade->Init(this, launch.velocity);
}

void GrenadeSpawner::HideTargetFX() {
    if (engine::GameObject* marker = _targetFX.Get()) marker->SetActive(false);
}
