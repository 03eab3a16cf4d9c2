/*
 * Update swings the arrow by a sine and PlaceArrow turns its position into a zone, a multiplier
 * and the reward on show. A rewarded ad freezes that reward as the new base, and CollectReward
 * then pays the base and ends the level. Two flags keep the steps apart: `_rewardCollected` stops
 * the arrow and further ads, while `_paid` guards the payment itself.
 */
#include "game/Scripts/Managers/MultiplierManager.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/transition/ScaleTransition.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/CoinFlight.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include <cmath>
#include <cstdio>

void MultiplierManager::Describe(engine::Fields<MultiplierManager>& f) {
    f.Field("lowMultiplier", &MultiplierManager::lowMultiplier, 1.0f);
    f.Field("midMultiplier", &MultiplierManager::midMultiplier, 1.0f);
    f.Field("highMultiplier", &MultiplierManager::highMultiplier, 1.0f);
    f.Field("arrowSpeed", &MultiplierManager::arrowSpeed, 0.0f);
    f.Field("multiplierComponents", &MultiplierManager::multiplierComponents);
    f.Field("lowMultiplierDisplays", &MultiplierManager::lowMultiplierDisplays);
    f.Field("midMultiplierDisplays", &MultiplierManager::midMultiplierDisplays);
    f.Field("highMultiplierDisplay", &MultiplierManager::highMultiplierDisplay);
    f.Field("multiplierRewardDisplay", &MultiplierManager::multiplierRewardDisplay);
    f.Field("baseRewardDisplay", &MultiplierManager::baseRewardDisplay);
    f.Field("arrow", &MultiplierManager::arrow);
    f.Field("rewardFlight", &MultiplierManager::rewardFlight);
    // The two methods exposed by name are the ad and the collect actions.
    f.Method("WatchAdThenCollectReward", &MultiplierManager::WatchAdThenCollectReward);
    f.Method("CollectReward", &MultiplierManager::CollectReward);
}

namespace {
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}
}  // namespace

std::string MultiplierManager::Label(float multiplier) {
    char buffer[32];
    // Whole values drop the decimal, so 2 gives "x2" and 1.5 gives "x1.5"; finer fractions are
    // rounded, 1.26 to "x1.3".
    if (multiplier == std::floor(multiplier))
        std::snprintf(buffer, sizeof buffer, "x%.0f", static_cast<double>(multiplier));
    else
        std::snprintf(buffer, sizeof buffer, "x%.1f", static_cast<double>(multiplier));
    return buffer;
}

float MultiplierManager::MultiplierAt(float centreDistance) const {
    // Both limits are exclusive: a distance of exactly 0.2 already counts as the middle zone.
    if (centreDistance < kHighZoneEnd) return highMultiplier;
    if (centreDistance < kMidZoneEnd) return midMultiplier;
    return lowMultiplier;
}

int MultiplierManager::MultipliedReward(float multiplier, int baseReward) {
    // The fraction is dropped: 1.5 times 25 is 37.5 and pays 37.
    return static_cast<int>(std::floor(multiplier * static_cast<float>(baseReward)));
}

void MultiplierManager::Awake() {
    if (engine::UiRect* a = arrow.Get()) {
        engine::UiRect* bar = a->ParentUiRect();
        // Despite its name this is half the bar's width, the arrow's reach to either side of the
        // centre.
        _barLength = (bar ? bar->Width() : 0.0f) / 2.0f;
    }
    if (GameManager* game = GameManager::instance.Get()) _baseReward = game->CashReward();
    Write(baseRewardDisplay, std::to_string(_baseReward));
    for (auto& text : lowMultiplierDisplays) Write(text, Label(lowMultiplier));
    for (auto& text : midMultiplierDisplays) Write(text, Label(midMultiplier));
    Write(highMultiplierDisplay, Label(highMultiplier));
    _currentReward = _baseReward;
    // Stays at the unmultiplied amount, so CollectReward can tell later how far the base was
    // raised.
    _levelReward = _baseReward;
    PlaceArrow();
}

void MultiplierManager::Update() {
    if (_rewardCollected) return;
    _timer += engine::Time::deltaTime * arrowSpeed;
    PlaceArrow();
}

void MultiplierManager::PlaceArrow() {
    engine::UiRect* a = arrow.Get();
    // Without an arrow or a bar width the reward stays at the base, and the division below is not
    // reached with 0.
    if (!a || _barLength <= 0.0f) return;
    // The sine is mapped to 0..1, clamped and stretched back to -1..1. With a half width of 300
    // and a sine of 0.5, x is 150, the distance is 0.5, and the middle multiplier applies.
    float x = _barLength * (2.0f * engine::Mathf::Clamp01((std::sin(_timer) + 1.0f) / 2.0f) - 1.0f);
    engine::Vector3 p = a->GetTransform().LocalPosition();
    a->GetTransform().SetLocalPosition({x, p.y, p.z});
    _currentReward = MultipliedReward(MultiplierAt(std::fabs(x) / _barLength), _baseReward);
    Write(multiplierRewardDisplay, "+" + std::to_string(_currentReward));
}

void MultiplierManager::WatchAdThenCollectReward() {
    if (_rewardCollected) return;
    AdManager* ads = AdManager::instance.Get();
    if (!ads) return;
    // The ad may outlast this component, so the callback holds a Ref and checks it rather than
    // using `this`.
    engine::Ref<MultiplierManager> self(this);
    ads->ShowRewardedVideo(
        [self] {
            if (MultiplierManager* m = self.Get()) m->StopOnPaidAd();
        },
        [] {});
}

void MultiplierManager::StopOnPaidAd() {
    // Collect may already have paid while the ad was up; the level is ending then.
    if (_rewardCollected) return;
    _rewardCollected = true;
    for (auto& part : multiplierComponents)
        if (engine::ScaleTransition* t = part.Get()) t->TransitionOut();
    // Only the base changes here; the coins are added when CollectReward runs.
    _baseReward = _currentReward;
    Write(baseRewardDisplay, std::to_string(_baseReward));
}

void MultiplierManager::CollectReward() {
    // Set ahead of the paid check, so a plain collect also stops the arrow and makes a late ad
    // reward do nothing.
    _rewardCollected = true;
    // The level end ignores a second tap; the coins must too.
    if (_paid) return;
    _paid = true;
    int before = Vantora::CurrencyManager::Coins();
    Vantora::CurrencyManager::AddCoins(_baseReward);
    int balance = Vantora::CurrencyManager::Coins();
    float landing = 0.0f;
    CoinFlight* flight = rewardFlight.Get();
    engine::Text* from = baseRewardDisplay.Get();
    // A reward of 0 leaves the balance unchanged, so no coins fly and the level ends with a
    // landing time of 0.
    if (flight && from && balance > before) {
        // A multiplied reward sends more coins, up to three handfuls.
        float times =
            _levelReward > 0 ? static_cast<float>(_baseReward) / static_cast<float>(_levelReward) : 1.0f;
        // A level reward of 100 raised to 250 gives 2.5, so a flight of 10 coins sends 25; a
        // fivefold reward is held at 30.
        int count = static_cast<int>(
            std::lround(static_cast<float>(flight->coins) * engine::Mathf::Clamp(times, 1.0f, 3.0f)));
        engine::Vector3 p = from->GetTransform().Position();
        landing = flight->FromScreen({p.x, p.y}, count, balance - before, balance);
        // A beat after the last coin, for its pulse, before the cover closes over the counter.
        if (landing > 0.0f) landing += 0.2f;
    }
    if (GameManager* game = GameManager::instance.Get()) game->EndLevel(landing);
}
