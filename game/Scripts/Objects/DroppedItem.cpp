/*
 * Plays the life of a dropped item from spawn to payment while Update keeps it spinning. Init must
 * be called once the item stands at its drop position: it picks the landing point and starts Fly.
 * Fly runs two flight legs in turn, pays the coins, starts the coin effect and destroys the
 * object.
 */
#include "game/Scripts/Objects/DroppedItem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/Objects/PickupFlight.h"
#include "game/Scripts/UI/CoinFlight.h"
#include "game/foundation/Currencies/CurrencyManager.h"

void DroppedItem::Describe(engine::Fields<DroppedItem>& f) {
    f.Field("value", &DroppedItem::value);
    f.Field("rotationSpeed", &DroppedItem::rotationSpeed);
    f.Field("spawnHeight", &DroppedItem::spawnHeight);
    f.Field("tweenSpeed", &DroppedItem::tweenSpeed);
    f.Field("tweenHeightPeak", &DroppedItem::tweenHeightPeak);
}

int DroppedItem::Payment(std::int32_t value, float multiplier) {
    // For example a value of 3 at 1.5 gives 4.5 and pays 4, while 5 at 1.5 gives 7.5 and pays 8.
    return engine::Mathf::RoundToInt(multiplier * static_cast<float>(value));
}

engine::Vector3 DroppedItem::HopDirection(float forwardDraw, float rightDraw) {
    return (engine::Vector3::forward * forwardDraw + engine::Vector3::right * rightDraw).Normalized();
}

void DroppedItem::Update() {
    GetTransform().Rotate(engine::Vector3::up, rotationSpeed * engine::Time::deltaTime);
}

void DroppedItem::Awake() {
    // Written as a negated comparison so that NaN is reported as well as zero and negative speeds.
    if (!(tweenSpeed > 0.0f))
        engine::Log::Error("DroppedItem on '{}': field 'tweenSpeed' is {}, not above 0; it lands at once",
                           GetGameObject().Name(), tweenSpeed);
}

void DroppedItem::Init(Player* player) {
    float r1 = engine::Random::Range(-1.0f, 1.0f);
    float r2 = engine::Random::Range(-1.0f, 1.0f);
    engine::Vector3 hop = HopDirection(r1, r2);
    engine::Transform& transform = GetTransform();
    // The lift comes before the hop point is computed, so the item hops at the raised height
    // instead of down to the floor.
    transform.SetPosition(transform.Position() + engine::Vector3::up * spawnHeight);
    _hopPoint = transform.Position() + hop;
    StartRoutine(Fly(player));
}

engine::Routine DroppedItem::Fly(engine::Ref<Player> player) {
    // A local copy for the lambda, so the first leg's target does not depend on the member while
    // the routine is suspended.
    const engine::Vector3 hop = _hopPoint;
    auto hopPoint = [hop] { return hop; };
    co_await PickupFlight::Leg(&GetTransform(), tweenSpeed, tweenHeightPeak, hopPoint, hopPoint);
    // A hero gone mid-flight leaves the last point it was seen at; the drop still pays.
    engine::Vector3 last = GetTransform().Position();
    if (Player* p = player.Get()) last = p->GetTransform().Position() + engine::Vector3::up * kAboveHero;
    // Captures last by reference, which is sound because the local lives in the routine's frame
    // for as long as the leg is awaited. Each call refreshes it while the hero exists and
    // otherwise returns the stored point.
    auto aboveHero = [player, &last] {
        if (Player* p = player.Get()) last = p->GetTransform().Position() + engine::Vector3::up * kAboveHero;
        return last;
    };
    co_await PickupFlight::Leg(&GetTransform(), tweenSpeed, tweenHeightPeak, aboveHero, aboveHero);
    if (Player* p = player.Get()) p->TriggerCashFX();
    // Without an upgrade manager the plain value is paid.
    float multiplier = 1.0f;
    if (UpgradeManager* upgrades = UpgradeManager::instance.Get()) multiplier = upgrades->MoneyMultiplier();
    Vantora::CurrencyManager::AddCoins(Payment(value, multiplier));
    if (CoinFlight* flight = CoinFlight::instance.Get()) flight->FromWorld(GetTransform().Position());
    // Destruction comes last because the coin effect above still needs this object's position.
    engine::Destroy(&GetGameObject());
}
