#pragma once
// Coins that fly across the screen into the coin counter this sits on, from where coins were won (a
// pickup in the world); the counter's pulse marks their arrival. They fly in real time, so they still
// land while the game is slowed or stopped.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/AssetRef.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
class Sprite;
}

class CoinFlight : public engine::Behaviour {
  public:
    // The counter shown in play; none before the scene has one.
    static inline engine::Ref<CoinFlight> instance;

    engine::AssetRef<engine::Sprite> coin;
    int coins = 5;
    float duration = 0.5f;  // seconds of real time, each coin
    float stagger = 0.06f;  // between two coins' starts
    float size = 56.0f;     // canvas units

    static void Describe(engine::Fields<CoinFlight>& f);

    void Awake() override;
    // Its routines end with the counter's screen: coins still on the way go with them.
    void OnDisable() override;
    void OnDestroy() override;

    // From a point in the world, as the main camera sees it; nothing while the counter is hidden or the
    // point is behind the camera.
    void FromWorld(const engine::Vector3& world);
    // From a point on the screen, in pixels from the bottom left.
    void FromScreen(engine::Vector2 screen);
    int InFlight() const { return _inFlight; }

  private:
    engine::Routine Fly(engine::GameObject* coin, engine::Vector3 from, float delay);

    int _inFlight = 0;
    std::vector<engine::Ref<engine::GameObject>> _flying;
};
