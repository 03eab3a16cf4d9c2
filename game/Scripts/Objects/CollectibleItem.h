#pragma once
// Cash lying in the level. It spins in place until the hero touches it, then flies in an arc to just
// above the hero, following it, and pays its value as it is (no upgrade multiplier). Its collider goes
// off at take-off, and a second touch during the flight changes nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
template <typename T>
class Fields;
class Collider;
}
class Player;

class CollectibleItem : public engine::Behaviour {
  public:
    static constexpr float kAboveHero = 1.0f;

    std::int32_t value = 0;
    float rotationSpeed = 0.0f;    // degrees per second
    float tweenSpeed = 1.0f;       // flight progress per second
    float tweenHeightPeak = 0.0f;  // added to the middle of the arc

    static void Describe(engine::Fields<CollectibleItem>& f);

    void Awake() override;
    void Update() override;

    void TweenToPlayer(Player* player);
    bool IsMovingToPlayer() const { return _movingToPlayer; }

  private:
    engine::Routine FlyToPlayer(engine::Ref<Player> player);

    engine::Ref<engine::Collider> _collider;
    bool _movingToPlayer = false;
};
