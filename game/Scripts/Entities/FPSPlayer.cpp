/*
 * Runs a first-person gunner: it turns the view by dragging, colours the crosshair and fires while
 * the pointer is held. Awake prepares the HUD, turn speed, fire timer, ammunition and starting
 * angles, and Update does nothing until the intro wait is over or once the game is finished.
 * Update calls Fire when the timer is full; Fire spends a round, sets the recoil that Update then
 * lets decay, and damages what the camera's ray strikes. The ammunition count lives here, and the
 * on-screen counter is told of each change.
 */
#include "game/Scripts/Entities/FPSPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/Hittable.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/UI/AmmoDisplay.h"
#include "game/Scripts/UI/Crosshair.h"
#include "game/Scripts/Utilities/MoveToTarget.h"

#include <cmath>

namespace {

// Keeps the density warning to one per run; the ProcessReset below puts it back to false.
bool g_reportedNoDensity = false;
const engine::ProcessReset kReset([] { g_reportedNoDensity = false; });

constexpr engine::Color kOnTarget{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kOffTarget{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

void FPSPlayer::Describe(engine::Fields<FPSPlayer>& f) {
    f.Field("cam", &FPSPlayer::cam);
    f.Field("arms", &FPSPlayer::arms);
    f.Field("rotationSpeed", &FPSPlayer::rotationSpeed, 1.0f);
    f.Field("minRotX", &FPSPlayer::minRotX, -60.0f);
    f.Field("maxRotX", &FPSPlayer::maxRotX, 60.0f);
    f.Field("minRotY", &FPSPlayer::minRotY, -30.0f);
    f.Field("maxRotY", &FPSPlayer::maxRotY, 30.0f);
    f.Field("invertVerticalRotation", &FPSPlayer::invertVerticalRotation, false);
    f.Field("introDelay", &FPSPlayer::introDelay, 0.0f);
    f.Field("weaponType", &FPSPlayer::weaponType, WeaponType::ASSAULT_RIFLE);
    f.Field("bulletIcon", &FPSPlayer::bulletIcon);
    f.Field("startingAmmo", &FPSPlayer::startingAmmo, 0);
    f.Field("ammoBonusPerKill", &FPSPlayer::ammoBonusPerKill, 0);
    f.Field("gunFireRate", &FPSPlayer::gunFireRate, 1.0f);
    f.Field("gunCameraShake", &FPSPlayer::gunCameraShake, 0.0f);
    f.Field("shakeAmountOnHit", &FPSPlayer::shakeAmountOnHit, 0.0f);
    f.Field("muzzleFlash", &FPSPlayer::muzzleFlash);
    f.Field("enemyLM", &FPSPlayer::enemyLM);
}

float FPSPlayer::TurnSpeed(float rotationSpeed, float dpi) {
    // Written as a negated comparison so that NaN is caught along with zero and negative values;
    // isfinite handles infinity.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        if (!g_reportedNoDensity)
            engine::Log::Warning("FPSPlayer: the display reports no density ({}); turning as at {} dpi", dpi,
                                 engine::Screen::kFallbackDpi);
        g_reportedNoDensity = true;
        dpi = engine::Screen::kFallbackDpi;
    }
    // Denser displays turn more slowly per unit of axis: a rotationSpeed of 1 gives 5 at 200 dpi
    // and 2.5 at 400 dpi.
    return rotationSpeed / dpi * 1000.0f;
}

void FPSPlayer::Awake() {
    const std::string& name = GetGameObject().Name();
    _anim = GetComponentInChildren<engine::Animator>();
    GameManager* game = GameManager::instance.Get();
    if (game) {
        if (engine::GameObject* crosshair = game->Crosshair.Get()) {
            crosshair->SetActive(true);
            _crosshair = crosshair->GetComponent<Crosshair>();
        }
        if (engine::GameObject* counter = game->AmmoDisplay.Get()) {
            counter->SetActive(true);
            _ammoDisplay = counter->GetComponent<AmmoDisplay>();
        }
    }
    if (!cam || !arms) engine::Log::Error("FPSPlayer on '{}': fields 'cam' and 'arms' must be set", name);
    // Must run before the fire delay is computed, which divides by this rate.
    if (gunFireRate <= 0.0f) {
        engine::Log::Error("FPSPlayer on '{}': field 'gunFireRate' must be above 0, got {}; using 1", name,
                           gunFireRate);
        gunFireRate = 1.0f;
    }
    _rotSpeed = TurnSpeed(rotationSpeed, engine::Screen::Dpi());
    // A full timer, so the first shot leaves on the first frame of firing.
    _fireDelay = _fireTimer = 1.0f / gunFireRate;
    const UpgradeManager* upgrades = UpgradeManager::instance.Get();
    // The upgrade counts towards the section stock too, so Revived gives back the same total.
    _sectionStock = _ammo = startingAmmo + (upgrades ? upgrades->AmmoIncrease() : 0);
    if (AmmoDisplay* counter = Display()) counter->SetStartingAmmo(_ammo, bulletIcon);
    // The names are crossed on purpose of use: _rotX holds yaw, the angle about the y axis, and
    // _rotY holds pitch, the angle about x.
    _rotX = GetTransform().LocalEulerAngles().y;
    if (engine::Transform* a = arms.Get()) _rotY = a->LocalEulerAngles().x;
    // Euler angles read back in [0, 360); the limits are signed.
    if (_rotX > 180.0f) _rotX -= 360.0f;
    // For example, 330 becomes -30, which fits the default limits; unconverted, it would be
    // clamped to the upper limit.
    if (_rotY > 180.0f) _rotY -= 360.0f;
    // Without a wait it aims from its first frame.
    if (introDelay > 0.0f)
        StartRoutine(IntroWait());
    else
        _introFinished = true;
}

void FPSPlayer::Start() {
    // The view glides in from behind the hero's head while the intro runs (once every child is awake).
    for (MoveToTarget* glide : GetComponentsInChildren<MoveToTarget>()) glide->Move();
}

engine::Routine FPSPlayer::IntroWait() {
    co_await engine::Seconds(introDelay);
    _introFinished = true;
}

// Does not clamp: angles outside the limits are pulled in by the first Update that gets past the
// intro.
void FPSPlayer::SetStartingRotation(float yaw, float pitch) {
    _rotX = yaw;
    _rotY = pitch;
    GetTransform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    if (engine::Transform* a = arms.Get()) a->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
}

// Replaces the current recoil instead of adding to it, so rapid hits do not pile up.
void FPSPlayer::OnHit() { _recoilAngle = shakeAmountOnHit; }

void FPSPlayer::EnemyKilled() {
    _ammo += ammoBonusPerKill;
    if (AmmoDisplay* counter = Display()) counter->AddAmmo(ammoBonusPerKill);
}

void FPSPlayer::Revived() {
    // Only a gunner that ran dry is at -1; one with 0 or more rounds keeps what it has.
    if (_ammo >= 0) return;
    _ammo = _sectionStock;
    // The counter takes a difference, not a total: with a stock of 30 and a counter at 0, it is
    // given 30.
    if (AmmoDisplay* counter = Display()) counter->AddAmmo(_sectionStock - counter->Ammo());
}

AmmoDisplay* FPSPlayer::Display() const { return _ammoDisplay.Get(); }

void FPSPlayer::Update() {
    GameManager* game = GameManager::instance.Get();
    // Returning here also freezes recoil decay, the crosshair and the fire timer.
    if ((game && game->Finished) || !_introFinished) return;
    const float dt = engine::Time::deltaTime;
    const bool held = engine::Input::GetMouseButton(0);
    if (held) {
        _rotX += engine::Input::GetAxis("Mouse X") * _rotSpeed * dt;
        const float vertical = engine::Input::GetAxis("Mouse Y") * _rotSpeed;
        // A smaller pitch looks up, so without inversion an upward drag is subtracted.
        _rotY += (invertVerticalRotation ? vertical : -vertical) * dt;
    }
    // Clamped on the stored angles every frame, so dragging past a limit builds up no excess that
    // would have to be dragged back.
    _rotX = engine::Mathf::Clamp(_rotX, minRotX, maxRotX);
    _rotY = engine::Mathf::Clamp(_rotY, minRotY, maxRotY);
    GetTransform().SetLocalEulerAngles({0.0f, _rotX, 0.0f});
    // Recoil is taken off only the applied angle. _rotY stays untouched, so the aim settles back
    // by itself, and a kick may pass the pitch limit.
    if (engine::Transform* a = arms.Get()) a->SetLocalEulerAngles({_rotY - _recoilAngle, 0.0f, 0.0f});
    // At 10 degrees per second, a 5 degree kick fades in about half a second, even if game time is
    // slowed.
    if (_recoilAngle > 0.0f) _recoilAngle -= kRecoilDecay * engine::Time::unscaledDeltaTime;

    engine::Transform* view = cam.Get();
    if (view) {
        engine::RaycastHit hit;
        // Tests the same ray and layers as Fire but over 100 units instead of 1000, so a target
        // beyond 100 can be hit without turning the crosshair red.
        const bool onTarget = engine::Physics::Get().Raycast(view->Position(), view->Forward(), hit,
                                                             kCrosshairRange, enemyLM,
                                                             engine::QueryTriggerInteraction::Ignore);
        if (Crosshair* crosshair = _crosshair.Get()) crosshair->SetColor(onTarget ? kOnTarget : kOffTarget);
    }

    // StopShooting blocks only the trigger; turning and the crosshair go on.
    if (StopShooting || !held) return;
    // Counts only while held, and releasing does not reset it, so quick taps cannot beat the fire
    // rate.
    _fireTimer += dt;
    // At most one shot leaves per frame, and Fire resets the timer to zero. At 4 shots per second
    // the delay is 0.25, so with 0.1 second frames shots come 0.3 apart.
    if (_fireTimer >= _fireDelay) Fire();
}

void FPSPlayer::Fire() {
    _fireTimer = 0.0f;
    // Held at -1: one failure per run dry (the level flow ignores a second one anyway).
    if (_ammo >= 0) --_ammo;
    // With one round left, this shot takes the count to 0 and still fires; the next attempt
    // reaches -1 and fails the level before any effect plays.
    if (_ammo < 0) {
        if (GameManager* game = GameManager::instance.Get()) game->LevelFailed(true);
        return;
    }
    if (AmmoDisplay* counter = Display()) counter->ShotFired();
    _recoilAngle = gunCameraShake;
    if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayShotHaptic();
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayShotSFX(weaponType);
    if (engine::ParticleSystem* flash = muzzleFlash.Get()) flash->Play();
    // Starting at time 0 restarts the animation for each shot, even if the last one is still
    // running.
    if (engine::Animator* anim = _anim.Get()) anim->Play("Fire", 0, 0.0f);

    engine::Transform* view = cam.Get();
    // Without a camera the round is spent and the effects play, but nothing can be hit.
    if (!view) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Get().Raycast(view->Position(), view->Forward(), hit, kShotRange, enemyLM,
                                        engine::QueryTriggerInteraction::Ignore))
        return;
    // Scenery put on the enemy layers by mistake takes the shot and nothing happens.
    engine::GameObject* struck = hit.GetGameObject();
    // Hittable is looked for on the struck object itself, and each hit deals 1 damage along the
    // view direction.
    if (Hittable* target = struck ? struck->GetComponent<Hittable>() : nullptr)
        target->TakeDamage(view->Forward(), 1);
}
