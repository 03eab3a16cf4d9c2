/*
 * Creates coin images at a screen point and runs one routine per coin, which moves it to this
 * object's position and lands it. A payment is held as a debt: the label shows the balance minus
 * what is still owed, and each landing pays off a share. Disabling the object destroys the coins
 * in flight and settles the debt at once.
 */
#include "game/Scripts/UI/CoinFlight.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/tween/Easing.h"
#include "engine/ui/tween/ScaleTween.h"

#include <string>

namespace {

const engine::ProcessReset kReset([] { CoinFlight::instance = nullptr; });

}  // namespace

void CoinFlight::Describe(engine::Fields<CoinFlight>& f) {
    f.Field("coin", &CoinFlight::coin);
    f.Field("coins", &CoinFlight::coins);
    f.Field("duration", &CoinFlight::duration);
    f.Field("stagger", &CoinFlight::stagger);
    f.Field("size", &CoinFlight::size);
    f.Field("pickups", &CoinFlight::pickups);
    f.Field("arrival", &CoinFlight::arrival);
    f.Field("amount", &CoinFlight::amount);
}

void CoinFlight::Awake() {
    if (pickups) instance = this;
}

void CoinFlight::OnDisable() {
    for (const auto& ref : _flying)
        if (engine::GameObject* flying = ref.Get()) engine::Destroy(flying);
    _flying.clear();
    _inFlight = 0;
    // What was still on the way is shown as paid: the balance already holds it.
    if (_owedCoins > 0) {
        _owed = 0;
        _owedCoins = 0;
        ShowCounted();
    }
}

void CoinFlight::OnDestroy() {
    // A counter destroyed after another has taken over the instance must leave that newer one in
    // place.
    if (instance.Get() == this) instance = nullptr;
}

void CoinFlight::FromWorld(const engine::Vector3& world) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::Vector3 point = camera->WorldToScreenPoint(world);
    if (point.z <= 0.0f) return;
    FromScreen({point.x, point.y});
}

float CoinFlight::FromScreen(engine::Vector2 screen, int count, int paid, int balance) {
    // Tested before the payment is recorded, so a hidden counter does not owe a sum that no coin
    // will bring.
    if (!GetGameObject().ActiveInHierarchy()) return 0.0f;
    if (count < 1) count = coins;
    if (count < 1) return 0.0f;
    if (paid > 0) {
        // Added, not replaced, so overlapping flights share one debt: 100 owed by 5 coins plus 50
        // by another 5 becomes 150 over 10, or 15 a coin.
        _owed += paid;
        _owedCoins += count;
        _balance = balance;
        // Drops the label to the sum before the payment: a balance of 150 with 50 paid shows 100
        // until coins land.
        ShowCounted();
    }
    engine::Transform* parent = GetTransform().Parent();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* flying = engine::GameObject::Create("Flying Coin", parent);
        flying->SetLayer(GetGameObject().Layer());
        auto* image = flying->AddComponent<engine::UiImage>();
        image->sprite = coin;
        image->preserveAspect = true;
        // Otherwise a coin could take the touches meant for whatever it passes over.
        image->raycastTarget = false;
        image->color = {1.0f, 0.82f, 0.25f, 1.0f};
        image->GetUiRect().sizeDelta = {size, size};
        engine::Vector3 from{screen.x, screen.y, 0.0f};
        flying->GetTransform().SetPosition(from);
        // Raised before the routine starts, since Fly reads the count for its bow and lowers it at
        // the end.
        ++_inFlight;
        _flying.emplace_back(flying);
        StartRoutine(Fly(flying, from, stagger * static_cast<float>(i)));
    }
    // The last coin starts after count - 1 gaps: 5 coins at the default times give 0.06 * 4 + 0.5
    // = 0.74 seconds.
    return stagger * static_cast<float>(count - 1) + engine::Mathf::Max(duration, 0.0f);
}

void CoinFlight::Land() {
    if (engine::ScaleTween* tween = arrival.Get()) tween->Restart();
    if (_owedCoins > 0) {
        // Each coin brings its share; the last one the remainder, so the sum ends exact.
        int share = _owed / _owedCoins;
        // Dividing what is left by the coins left spreads the rounding: 10 over 3 coins pays 3, 3
        // and 4.
        _owed -= share;
        --_owedCoins;
        if (_owedCoins == 0) _owed = 0;
        ShowCounted();
    }
}

void CoinFlight::ShowCounted() {
    if (engine::Text* text = amount.Get()) text->SetText(std::to_string(_balance - _owed));
}

// Waits out the coin's delay, then eases it to the counter with a sideways bow. The bow depends on
// the count in flight: 1, 2 and 3 give 0, 60 and -60.
engine::Routine CoinFlight::Fly(engine::GameObject* flyingObject, engine::Vector3 from, float delay) {
    engine::Ref<engine::GameObject> flying(flyingObject);
    // Each coin bows out to its own side, so a handful reads as a spray rather than a line.
    float bow = (static_cast<float>(_inFlight % 3) - 1.0f) * 60.0f;
    float waited = 0.0f;
    float t = 0.0f;
    while (flying && t < 1.0f) {
        co_await engine::NextFrame();
        // The coin may have been destroyed while the routine waited for the frame.
        if (!flying) break;
        if (waited < delay) {
            waited += engine::Time::unscaledDeltaTime;
            continue;
        }
        // A duration of 0 or less lands the coin on its first frame after the delay.
        t = duration > 0.0f ? engine::Mathf::Min(1.0f, t + engine::Time::unscaledDeltaTime / duration) : 1.0f;
        // Read every frame: the counter may move with the layout.
        engine::Vector3 to = GetTransform().Position();
        float eased = engine::Easing::Evaluate(engine::Ease::EaseIn, t);
        engine::Vector3 p = engine::Vector3::LerpUnclamped(from, to, eased);
        // The sine is 0 at both ends of the flight, so the bow moves neither the start nor the
        // landing point.
        p.x += bow * engine::Mathf::Sin(t * engine::Mathf::PI);
        flying->GetTransform().SetPosition(p);
    }
    if (!flying) {
        // Removed with its screen, which settled the count.
        if (_inFlight > 0) --_inFlight;
        co_return;
    }
    engine::Destroy(flying.Get());
    Land();
    --_inFlight;
    // Landed coins stay listed until none is in flight; OnDisable skips the references that no
    // longer resolve.
    if (_inFlight == 0) _flying.clear();
}
