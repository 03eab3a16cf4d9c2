#pragma once
// Raises the hero's runner speed for a while. Every touch counts, the attraction sphere's as well as the
// body's, so one pass usually boosts twice (the second only restarts the same boost).

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class SpeedBoost : public engine::Behaviour {
  public:
    float speedBoost = 0.0f;     // added to the hero's runner speed
    float boostDuration = 0.0f;  // seconds

    static void Describe(engine::Fields<SpeedBoost>& f);

    void OnTriggerEnter(engine::Collider& other) override;
};
