#pragma once
// Cash dropped by a killed enemy. Init hops it one unit aside from a raised spawn point, then flies it
// to just above the hero, following it, and pays its value times the money upgrade multiplier (rounded
// half to even) once it arrives, whatever the hero is doing by then.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

#include <cstdint>

namespace engine {
template <typename T>
class Fields;
}

class Player;

class DroppedItem : public engine::Behaviour {
  public:
    static constexpr float kAboveHero = 1.2f;

    std::int32_t value = 0;      // before the upgrade multiplier
    float rotationSpeed = 0.0f;  // degrees per second
    float spawnHeight = 0.0f;
    float tweenSpeed = 1.0f;       // progress per second of each leg
    float tweenHeightPeak = 0.0f;  // added to the middle of each arc

    static void Describe(engine::Fields<DroppedItem>& f);

    void Awake() override;
    void Update() override;

    void Init(Player* player);

    // The payment for `value` at `multiplier`.
    static int Payment(std::int32_t value, float multiplier);
    // The sideways hop from the two draws in [-1, 1]: unit length, or zero when the draws nearly cancel.
    static engine::Vector3 HopDirection(float forwardDraw, float rightDraw);

  private:
    engine::Routine Fly(engine::Ref<Player> player);

    engine::Vector3 _hopPoint;
};
