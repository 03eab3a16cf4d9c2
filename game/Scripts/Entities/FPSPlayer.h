#pragma once
// The first-person gunner of a shoot-out, made by the shoot-out trigger where the hero stood; its view
// glides in (MoveToTarget children) during introDelay. Dragging turns the view (yaw on this object,
// pitch on the arms, within limits); holding the finger down fires at gunFireRate. Each own shot and each
// enemy shot kick the arms up by a recoil that decays in real time. The stock starts at startingAmmo plus
// the ammunition upgrade and grows with each kill but the last; the attempt after the last bullet fails
// the level. The level flow stops and removes it when the section's last enemy dies.

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "game/Scripts/Entities/WeaponType.h"

namespace engine {
template <typename T>
class Fields;
class Animator;
class ParticleSystem;
}  // namespace engine

class AmmoDisplay;
class Crosshair;

class FPSPlayer : public engine::Behaviour {
  public:
    static constexpr float kCrosshairRange = 100.0f;
    static constexpr float kShotRange = 1000.0f;
    static constexpr float kRecoilDecay = 10.0f;  // degrees per second of real time

    engine::Ref<engine::Transform> cam;   // shots and the crosshair test run along its forward axis
    engine::Ref<engine::Transform> arms;  // pitched; the camera hangs below them
    float rotationSpeed = 1.0f;           // before the screen-density scaling
    float minRotX = -60.0f;
    float maxRotX = 60.0f;
    float minRotY = -30.0f;
    float maxRotY = 30.0f;
    bool invertVerticalRotation = false;
    float introDelay = 0.0f;
    WeaponType weaponType = WeaponType::ASSAULT_RIFLE;
    engine::TemplateRef bulletIcon;
    int startingAmmo = 0;
    int ammoBonusPerKill = 0;
    float gunFireRate = 1.0f;        // shots per second
    float gunCameraShake = 0.0f;     // degrees of recoil per own shot
    float shakeAmountOnHit = 0.0f;   // degrees of recoil per enemy shot
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    engine::LayerMask enemyLM;
    bool StopShooting = false;

    static void Describe(engine::Fields<FPSPlayer>& f);

    // Degrees per second per unit of pointer axis on a display of `dpi`; a display that reports no
    // density is taken as a phone's baseline (logged once).
    static float TurnSpeed(float rotationSpeed, float dpi);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Yaw and pitch in degrees, applied at once.
    void SetStartingRotation(float yaw, float pitch);
    // An enemy shot: the view kicks, nothing else.
    void OnHit();
    // A shoot-out kill that was not the last.
    void EnemyKilled();
    // The level was revived after this gunner ran dry: the section's starting stock comes back, so the
    // next press does not fail the level again.
    void Revived();

    int Ammo() const { return _ammo; }
    float TurnRate() const { return _rotSpeed; }
    float Yaw() const { return _rotX; }
    float Pitch() const { return _rotY; }
    float RecoilAngle() const { return _recoilAngle; }
    float FireTimer() const { return _fireTimer; }
    float FireDelay() const { return _fireDelay; }
    bool IntroFinished() const { return _introFinished; }

  private:
    engine::Routine IntroWait();
    void Fire();
    AmmoDisplay* Display() const;

    engine::Ref<engine::Animator> _anim;
    engine::Ref<Crosshair> _crosshair;
    engine::Ref<AmmoDisplay> _ammoDisplay;
    float _rotSpeed = 0.0f;
    float _rotX = 0.0f;
    float _rotY = 0.0f;
    float _recoilAngle = 0.0f;
    bool _introFinished = false;
    float _fireTimer = 0.0f;
    float _fireDelay = 0.0f;
    int _ammo = 0;
    int _sectionStock = 0;  // what the section started with, upgrade included
};
