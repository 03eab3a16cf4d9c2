#pragma once
// Coins that fly across the screen into the coin counter this sits on, from where coins were won (a
// pickup in the world, a reward on a screen); the counter's pulse marks their arrival. They fly in real
// time, so they still land while the game is slowed or stopped.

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
class Text;
class ScaleTween;
}  // namespace engine

class CoinFlight : public engine::Behaviour {
  public:
    // The counter shown in play, the one pickups fly to; none before the scene has one.
    static inline engine::Ref<CoinFlight> instance;

    engine::AssetRef<engine::Sprite> coin;
    int coins = 5;
    // Off for a counter of its own screen (the win screen's), which only its screen sends coins to.
    bool pickups = true;
    // Played from its start as each coin lands; none: the counter's own display pulses (or not).
    engine::Ref<engine::ScaleTween> arrival;
    // The counter's amount: set, a flight that brings a known sum counts it up coin by coin as they
    // land, from the balance before the payment, so the number grows where the coins arrive.
    engine::Ref<engine::Text> amount;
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
    // From a point on the screen, in pixels from the bottom left; `count` coins (below 1: `coins`) that
    // bring `paid` coins already added to `balance` (shown coming in when `amount` is set). Returns the
    // seconds of real time until the last one lands, 0 when none flies.
    float FromScreen(engine::Vector2 screen, int count = 0, int paid = 0, int balance = 0);
    int InFlight() const { return _inFlight; }

  private:
    engine::Routine Fly(engine::GameObject* coin, engine::Vector3 from, float delay);
    void Land();
    void ShowCounted();

    int _inFlight = 0;
    // The sum the coins still in flight carry and how many of them carry it, for the counted amount.
    int _owed = 0;
    int _owedCoins = 0;
    int _balance = 0;
    std::vector<engine::Ref<engine::GameObject>> _flying;
};
