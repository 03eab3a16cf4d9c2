/*
 * Drives a weapon from press to launch. While the press is held, Update moves the aim, casts a ray
 * to find targetPos and, for an automatic weapon, counts towards the next shot; on release it
 * fires and lets the orbit resume. Shoot applies the reload and ammunition gates before any effect
 * or projectile. ArcVelocity serves both the preview and the launch, so the two start from the
 * same velocity. The reload methods share isReloading with Shoot, which refuses to fire while it
 * is set.
 */
#include "game/Scripts/DestructionLevels/Demo_Weapon.h"

#include "game/Scripts/DestructionLevels/CameraController.h"
#include "game/Scripts/DestructionLevels/GameManager.h"
#include "game/Scripts/Entities/WeaponType.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/voxel/VoxelObject.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Vector3;

namespace DestructionLevel {

void Demo_Weapon::Describe(engine::Fields<Demo_Weapon>& f) {
    using W = Demo_Weapon;
    f.Field("mainCamera", &W::mainCamera);
    f.Field("aimSensitivity", &W::aimSensitivity, 1.0f);
    f.Field("rotateCameraOnAim", &W::rotateCameraOnAim, false);
    f.Field("showCrosshairOnAim", &W::showCrosshairOnAim, true);
    f.Field("stopOrbitOnAim", &W::stopOrbitOnAim, true);
    f.Field("minRotX", &W::minRotX, -30.0f);
    f.Field("maxRotX", &W::maxRotX, 30.0f);
    f.Field("minRotY", &W::minRotY, -60.0f);
    f.Field("maxRotY", &W::maxRotY, 60.0f);
    f.Field("spawnProjectileAtTarget", &W::spawnProjectileAtTarget, false);
    f.Field("reloadAfterShot", &W::reloadAfterShot, false);
    f.Field("autoFire", &W::autoFire, false);
    f.Field("fireRate", &W::fireRate, 10.0f);
    f.Field("crosshair", &W::crosshair);
    f.Field("projectile", &W::projectile);
    f.Field("spawnPoint", &W::spawnPoint);
    f.Field("muzzleFlash", &W::muzzleFlash);
    f.Field("disableOnFire", &W::disableOnFire);
    f.Field("throwingAngle", &W::throwingAngle, 0.0f);
    f.Field("throwingForce", &W::throwingForce, 20.0f);
    f.Field("throwingTorque", &W::throwingTorque, 0.0f);
    f.Field("maxVoxelDistance", &W::maxVoxelDistance, 6.0f);
    f.Field("hitLayer", &W::hitLayer);
    f.Method("ReloadStart", &W::ReloadStart);
    f.Method("ReloadComplete", &W::ReloadComplete);
    f.Method("StartReloading", &W::StartReloading);
}

void Demo_Weapon::OnEnable() {
    if (!lineRenderer) {
        // Dividing by the pixel density makes each unit of input count for less on a dense screen:
        // sensitivity 1 gives 0.05 at 200 dpi and 0.025 at 400.
        aimSpeed = aimSensitivity / engine::Screen::Dpi() * 10.0f;
        if (TrajectoryMode()) {
            lineRenderer = GetComponentInParent<engine::LineRenderer>();
            if (lineRenderer) {
                lineRenderer->SetPositionCount(kLinePoints);
                lineRenderer->SetEnabled(false);
            }
        }
        anim = GetComponentInChildren<engine::Animator>();
        if (engine::Camera* cam = mainCamera.Get()) {
            const Vector3 e = cam->GetTransform().LocalEulerAngles();
            rotX = e.x;
            rotY = e.y;
        }
        // A rate of 10 gives 0.1 seconds between shots. A rate of 0 or less gives a delay that is
        // never reached, so the weapon fires only on release.
        if (autoFire) autoFireDelay = fireRate > 0.0f ? 1.0f / fireRate : std::numeric_limits<float>::infinity();
    }
    if (!TrajectoryMode()) screenPos = {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
    if (auto* building = engine::FindObjectOfType<Shardwell::VoxelObject>())
        building->destructionGS->maxVoxelDistance = maxVoxelDistance;
    isDisabled = true;
    StartRoutine(Unlock());
}

// Update ignores input during this first second after enabling. A press still held when it ends
// starts aiming at once, since Update tests for a held button.
engine::Routine Demo_Weapon::Unlock() {
    co_await engine::Seconds(1.0f);
    isDisabled = false;
}

void Demo_Weapon::ShowAimMarker(bool show) {
    if (TrajectoryMode()) {
        if (lineRenderer) lineRenderer->SetEnabled(show);
    } else if (engine::GameObject* c = crosshair.Get()) {
        c->SetActive(show);
    }
}

void Demo_Weapon::Update() {
    if (isDisabled || Vantora::StateManager::currentState != Vantora::State::Game) return;
    CameraController* orbit = CameraController::instance.Get();
    if (!isAiming) {
        if (!engine::Input::GetMouseButton(0)) return;
        isAiming = true;
        if (stopOrbitOnAim && orbit) orbit->StopRotation();
        // The arc's aim point goes back to the middle of the screen on each press, while a
        // crosshair stays where the last aim left it.
        if (TrajectoryMode()) {
            screenPos = {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
            ShowAimMarker(true);
        } else if (!isReloading) {
            ShowAimMarker(true);
        }
    }
    // Returns before the ray cast below, so the shot goes to the targetPos of the last held frame.
    if (engine::Input::GetMouseButtonUp(0)) {
        Shoot();
        isAiming = false;
        if (stopOrbitOnAim && orbit) orbit->ResumeRotation();
        ShowAimMarker(false);
        return;
    }
    const float dx = engine::Input::GetAxis("Mouse X"), dy = engine::Input::GetAxis("Mouse Y");
    if (rotateCameraOnAim) {
        rotX = std::clamp(rotX - dy * aimSpeed, minRotX, maxRotX);
        rotY = std::clamp(rotY + dx * aimSpeed, minRotY, maxRotY);
        if (engine::Camera* cam = mainCamera.Get()) cam->GetTransform().SetLocalEulerAngles({rotX, rotY, 0.0f});
    } else {
        screenPos = screenPos + engine::Vector2{dx, dy} * aimSpeed;
        if (!TrajectoryMode()) {
            if (engine::GameObject* c = crosshair.Get()) c->GetTransform().SetPosition({screenPos.x, screenPos.y, 0.0f});
        }
    }
    if (engine::Camera* view = engine::Camera::Main()) {
        const engine::Ray ray = view->ScreenPointToRay(screenPos);
        engine::RaycastHit hit;
        // When nothing is hit within 100 units, the target becomes a point 50 units from
        // mainCamera along the ray, so a shot at the sky still has a direction.
        if (engine::Physics::Get().Raycast(ray, hit, 100.0f, hitLayer, engine::QueryTriggerInteraction::Include))
            targetPos = hit.point;
        else if (engine::Camera* cam = mainCamera.Get())
            targetPos = cam->GetTransform().Position() + ray.direction * 50.0f;
    }
    if (!rotateCameraOnAim && TrajectoryMode()) DrawTrajectory();
    if (autoFire) {
        autoFireTimer += engine::Time::deltaTime;
        if (autoFireTimer >= autoFireDelay) Shoot();
    }
}

// Solves the launch angle from tan(angle) = (v2 ± root) / (g * x), where x is the horizontal
// distance and y the height difference. For v = 20, g = 10, x = 20 and y = 0, r is 160000 - 40000
// = 120000 and root about 346.4, giving angles of 15 and 75 degrees.
std::pair<Vector3, Vector3> Demo_Weapon::SolveBallisticArc(const Vector3& p, float v, const Vector3& t, float g) {
    Vector3 low = Vector3::zero, high = Vector3::zero;
    const Vector3 d = t - p;
    const float x = std::sqrt(d.x * d.x + d.z * d.z);
    const float y = d.y;
    const float v2 = v * v;
    const float r = v2 * v2 - g * (g * x * x + 2.0f * y * v2);
    // A negative value has no real root: the target is beyond reach at this speed.
    if (r < 0.0f) return {low, high};
    const float root = std::sqrt(r);
    const float lowAngle = std::atan2(v2 - root, g * x);
    const float highAngle = std::atan2(v2 + root, g * x);
    // A target straight above or below has no horizontal direction, and dividing by x would fail,
    // so only the vertical part remains.
    const Vector3 h = x > 0.00001f ? Vector3{d.x / x, 0.0f, d.z / x} : Vector3::zero;
    low = h * (std::cos(lowAngle) * v) + Vector3::up * (std::sin(lowAngle) * v);
    if (lowAngle != highAngle) high = h * (std::cos(highAngle) * v) + Vector3::up * (std::sin(highAngle) * v);
    return {low, high};
}

Vector3 Demo_Weapon::ArcVelocity() const {
    const engine::Transform* spawn = spawnPoint.Get();
    const Vector3 from = spawn ? spawn->Position() : GetTransform().Position();
    auto [low, high] = SolveBallisticArc(from, throwingForce, targetPos, engine::Physics::Get().Gravity().Magnitude());
    // A throwingAngle of 0 takes the low arc and 1 the high one; values between mix the two
    // velocities linearly. For a target out of reach the result is zero, and the projectile simply
    // drops.
    return low + (high - low) * std::clamp(throwingAngle, 0.0f, 1.0f);
}

void Demo_Weapon::DrawTrajectory() {
    if (!lineRenderer) return;
    const engine::Transform* spawn = spawnPoint.Get();
    Vector3 at = spawn ? spawn->Position() : GetTransform().Position();
    Vector3 v = ArcVelocity();
    const Vector3 gravity = engine::Physics::Get().Gravity();
    const float step = engine::Time::fixedDeltaTime;
    lineRenderer->SetPositionCount(kLinePoints);
    // Each point moves by the old velocity before gravity changes it, so point 0 is already one
    // step away from the spawn point. With a step of 0.02 seconds the 100 points cover 2 seconds
    // of flight.
    for (int i = 0; i < kLinePoints; ++i) {
        at = at + v * step;
        lineRenderer->SetPosition(i, at);
        v = v + gravity * step;
    }
}

void Demo_Weapon::Shoot() {
    // Tested before WeaponFired, so a shot refused for reloading never reaches the ammunition
    // gate.
    if (isReloading) return;
    GameManager* game = GameManager::instance.Get();
    if (!game || !game->WeaponFired()) return;
    if (anim) anim->Play("Fire", 0, 0.0f);
    if (reloadAfterShot) isReloading = true;
    // Reset only by an accepted shot. After a refusal the timer stays over its delay, and an
    // automatic weapon tries again on the next held frame.
    autoFireTimer = 0.0f;
    if (engine::Renderer* loaded = disableOnFire.Get()) loaded->SetEnabled(false);
    if (engine::ParticleSystem* flash = muzzleFlash.Get()) flash->Play();
    if (HapticPlayer* haptic = HapticPlayer::instance.Get()) haptic->PlayShotHaptic();
    if (SFXManager* sfx = SFXManager::instance.Get())
        sfx->PlayShotSFX(autoFire ? WeaponType::ASSAULT_RIFLE : WeaponType::OTHERS);

    const engine::Transform* spawn = spawnPoint.Get();
    const Vector3 from = spawn ? spawn->Position() : GetTransform().Position();
    const engine::Quaternion turn = spawn ? spawn->Rotation() : GetTransform().Rotation();
    // From here on only the launch can be skipped: the shot has already passed the gate and played
    // its effects.
    if (!projectile) return;
    engine::GameObject* shot = engine::Instantiate(projectile, from, turn);
    if (!shot) return;
    auto* body = shot->GetComponent<engine::Rigidbody>();
    if (spawnProjectileAtTarget) {
        shot->GetTransform().SetPosition(targetPos);
        // The body is moved along with the transform so that physics also places it at the target.
        if (body) body->SetPosition(targetPos);
        return;
    }
    if (!body) return;
    Vector3 velocity;
    if (body->UseGravity()) {
        velocity = ArcVelocity();
    } else {
        const Vector3 d = targetPos - from;
        const float length = d.Magnitude();
        // A target on top of the spawn point gives no direction, so the projectile starts at rest
        // instead of dividing by zero.
        velocity = length > 0.00001f ? d / length * throwingForce : Vector3::zero;
    }
    body->SetVelocity(velocity);
    // The random vector is at most 1 long, so throwingTorque is the upper limit of the spin.
    body->AddTorque(engine::Random::InsideUnitSphere() * throwingTorque, engine::ForceMode::VelocityChange);
}

// Shows the loaded round that Shoot hid; firing stays blocked until ReloadComplete.
void Demo_Weapon::ReloadStart() {
    if (engine::Renderer* loaded = disableOnFire.Get()) loaded->SetEnabled(true);
}

void Demo_Weapon::ReloadComplete() {
    isReloading = false;
    // Brings back the crosshair for a player who kept aiming through the reload. The arc needs no
    // such step, as it is shown on press even while reloading.
    if (isAiming && !TrajectoryMode()) ShowAimMarker(true);
}

// Blocks firing without a shot having been made, whatever reloadAfterShot says; ReloadComplete has
// to follow to lift the block.
void Demo_Weapon::StartReloading() {
    isReloading = true;
    if (anim) anim->Play("Reload Out Of Ammo", 0, 0.0f);
}

}  // namespace DestructionLevel
