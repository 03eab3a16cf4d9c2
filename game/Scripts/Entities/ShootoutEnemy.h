#pragma once
// An enemy of the first-person shoot-out. Idle until activated (the section's start, or reaching a
// waypoint); active, it faces the gunner and fires at weaponFireRate, and each shot only kicks the
// gunner's view. On a route it runs from waypoint to waypoint without firing, stands at each for a
// random while, and stays active after the last. Hits flash it white and alternate two hit reactions;
// its death leaves a ragdoll and reports the kill.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"
#include "game/Scripts/Entities/Hittable.h"

#include <memory>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class Animator;
class Material;
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace engine

class FPSPlayer;

class ShootoutEnemy : public Hittable {
  public:
    static constexpr float kWaypointReach = 0.5f;  // straight-line distance that counts as arrived
    static constexpr float kRagdollForce = 0.35f;

    float movementSpeed = 3.0f;
    float minWaypointDelay = 1.0f;
    float maxWaypointDelay = 2.0f;
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    float weaponFireRate = 1.0f;  // shots per second
    float flashDuration = 0.025f;
    std::shared_ptr<engine::Material> whiteMat;
    engine::TemplateRef ragdollPrefab;

    static void Describe(engine::Fields<ShootoutEnemy>& f);

    void Awake() override;
    void Update() override;

    void Activate();
    // The route along the parent's children, in order.
    void SetWaypoints(engine::Transform* parent);
    void TakeDamage(const engine::Vector3& dir, int dmg) override;
    void Die(const engine::Vector3& dir) override;

    bool IsActive() const { return _active; }
    float WeaponTimer() const { return _weaponTimer; }
    int ShotsFired() const { return _shotsFired; }

  private:
    engine::Routine Route(std::vector<engine::Vector3> waypoints);
    engine::Routine Flash();
    void Face(const engine::Vector3& point);
    void Shoot();

    engine::Ref<engine::SkinnedMeshRenderer> _renderer;
    std::shared_ptr<engine::Material> _originalMat;
    engine::Ref<engine::Animator> _anim;
    bool _animAux = false;
    bool _active = false;
    engine::Ref<FPSPlayer> _player;
    float _weaponDelay = 1.0f;
    float _weaponTimer = 0.0f;
    int _shotsFired = 0;
};
