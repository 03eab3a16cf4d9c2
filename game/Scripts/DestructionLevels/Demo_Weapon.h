#pragma once
// The one weapon of a destruction level (one child of the WeaponManager per weapon type). Press to aim,
// release to fire; an automatic weapon also fires every 1 / fireRate seconds while held. Aiming moves an
// aim point over the screen (a crosshair, or the predicted ballistic arc) or turns the camera. A shot
// passes the level's ammunition gate, then launches a copy of the projectile: on a ballistic arc through
// the aimed point when it obeys gravity, straight at it otherwise, or placed right at it.

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"

#include <utility>

namespace engine {
template <typename T>
class Fields;
class Animator;
class Camera;
class GameObject;
class LineRenderer;
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace engine

namespace DestructionLevel {

class Demo_Weapon : public engine::Behaviour {
public:
    static constexpr int kLinePoints = 100;

    engine::Ref<engine::Camera> mainCamera;
    float aimSensitivity = 1.0f;
    bool rotateCameraOnAim = false;
    bool showCrosshairOnAim = true;
    bool stopOrbitOnAim = true;
    float minRotX = -30.0f, maxRotX = 30.0f, minRotY = -60.0f, maxRotY = 60.0f;
    bool spawnProjectileAtTarget = false;
    bool reloadAfterShot = false;
    bool autoFire = false;
    float fireRate = 10.0f;
    engine::Ref<engine::GameObject> crosshair;
    engine::TemplateRef projectile;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    engine::Ref<engine::Renderer> disableOnFire;
    float throwingAngle = 0.0f;
    float throwingForce = 20.0f;
    float throwingTorque = 0.0f;
    float maxVoxelDistance = 6.0f;
    engine::LayerMask hitLayer = engine::LayerMask::Everything();

    // Run-time.
    engine::Animator* anim = nullptr;
    engine::LineRenderer* lineRenderer = nullptr;
    engine::Vector2 screenPos;
    engine::Vector3 targetPos;
    float aimSpeed = 0.0f;
    bool isAiming = false, isReloading = false, isDisabled = false;
    float autoFireTimer = 0.0f, autoFireDelay = 0.0f;
    float rotX = 0.0f, rotY = 0.0f;

    static void Describe(engine::Fields<Demo_Weapon>& f);

    void OnEnable() override;
    void Update() override;

    void ReloadStart();
    void ReloadComplete();
    void StartReloading();
    void Shoot();

    // The two launch velocities at speed v from p through t under gravity g (> 0): the low then the high
    // arc; both zero when t is out of reach, the high one zero when both angles agree.
    static std::pair<engine::Vector3, engine::Vector3> SolveBallisticArc(const engine::Vector3& p, float v,
                                                                         const engine::Vector3& t, float g);
    // The launch velocity a shot at targetPos would get on the arc (throwingAngle clamped to [0, 1]).
    engine::Vector3 ArcVelocity() const;
    // Redraws the preview arc from the spawn point.
    void DrawTrajectory();

private:
    engine::Routine Unlock();
    bool TrajectoryMode() const { return !showCrosshairOnAim; }
    void ShowAimMarker(bool show);

    bool _setUp = false;
};

}  // namespace DestructionLevel
