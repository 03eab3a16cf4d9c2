#pragma once
// A fixed grenade launcher: every grenadeThrowDelay seconds it marks its target (a marker sized by the
// grenade's blast radius), waits targetFXTimeBeforeAnim, and lobs a grenade there on a ballistic arc.
// The launch maths is shared with the grenade-throwing enemy.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"

#include <string>

namespace engine {
template <typename T>
class Fields;
}

class GrenadeSpawner : public engine::Behaviour {
  public:
    float grenadeThrowDelay = 3.0f;
    float targetFXTimeBeforeAnim = 1.0f;
    float grenadeAngle = 45.0f;
    engine::Ref<engine::Transform> targetLocation;
    engine::TemplateRef grenadePrefab;  // carries a Grenade
    engine::TemplateRef targetFX;

    static void Describe(engine::Fields<GrenadeSpawner>& f);

    // The launch: the elevation for the height to climb, and the speed that carries a body thrown from
    // `start` at that elevation under `gravity` onto `target`.
    struct Launch {
        engine::Vector3 velocity;
        float elevation = 0.0f;  // degrees actually used
        bool dropAtTarget = false;  // no arc reaches: the grenade is let fall at the target instead
    };
    // Elevation: grenadeAngle, +20 above 10 units of climb, else +10 above 5. A target out of reach at
    // that elevation is thrown at the steepest throw angle instead, or dropped at the target when even
    // that cannot reach; either is warned about, naming `thrower`. Never a non-finite velocity.
    static constexpr float kSteepestThrow = 80.0f;
    static float ElevationFor(const engine::Vector3& start, const engine::Vector3& target, float grenadeAngle);
    static Launch CalculateLaunch(const engine::Vector3& start, const engine::Vector3& target, float grenadeAngle,
                                  float gravity, const std::string& thrower);
    engine::Vector3 CalculateProjectileVelocity(const engine::Vector3& start, const engine::Vector3& target);

    // Makes the marker under targetLocation, scaled to the grenade's blast radius, hidden. Null (with an
    // error naming `owner`) when the template carries no Grenade.
    static engine::GameObject* MakeTargetMarker(const engine::TemplateRef& grenadePrefab,
                                                const engine::TemplateRef& targetFX, engine::Transform* targetLocation,
                                                const std::string& owner);
    void Start() override;
    void ThrowGrenade();
    void HideTargetFX();

    engine::GameObject* TargetMarker() const { return _targetFX.Get(); }

  private:
    engine::Routine ThrowCycle();

    engine::Ref<engine::GameObject> _targetFX;
};
