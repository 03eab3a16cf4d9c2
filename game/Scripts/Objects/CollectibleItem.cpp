/*
 * Spins a cash item until TweenToPlayer starts its flight, a routine that follows the hero, pays
 * the value on landing and then destroys the item.
 */
#include "game/Scripts/Objects/CollectibleItem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Objects/PickupFlight.h"
#include "game/Scripts/UI/CoinFlight.h"
#include "game/foundation/Currencies/CurrencyManager.h"

void CollectibleItem::Describe(engine::Fields<CollectibleItem>& f) {
    f.Field("value", &CollectibleItem::value);
    f.Field("rotationSpeed", &CollectibleItem::rotationSpeed);
    f.Field("tweenSpeed", &CollectibleItem::tweenSpeed);
    f.Field("tweenHeightPeak", &CollectibleItem::tweenHeightPeak);
}

void CollectibleItem::Awake() {
    _collider = GetComponent<engine::Collider>();
    // Written as a negated test so that NaN is reported too, along with 0 and negative speeds.
    if (!(tweenSpeed > 0.0f))
        engine::Log::Error("CollectibleItem on '{}': field 'tweenSpeed' is {}, not above 0; it lands at once",
                           GetGameObject().Name(), tweenSpeed);
}

void CollectibleItem::Update() {
    GetTransform().Rotate(engine::Vector3::up, rotationSpeed * engine::Time::deltaTime);
}

void CollectibleItem::TweenToPlayer(Player* player) {
    if (_movingToPlayer || !player) return;
    StartRoutine(FlyToPlayer(player));
}

// Takes a Ref, not a raw pointer, because the hero may vanish while the routine is suspended.
engine::Routine CollectibleItem::FlyToPlayer(engine::Ref<Player> player) {
    _movingToPlayer = true;
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
    if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayCashHaptic();
    // A hero gone mid-flight leaves the last point it was seen at.
    engine::Vector3 last = player->GetTransform().Position();
    // Asked again during the flight, so the target moves with the hero. Capturing last by
    // reference works because it lives in the routine's frame until the flight is over.
    auto hero = [player, &last] {
        if (Player* p = player.Get()) last = p->GetTransform().Position();
        return last;
    };
    co_await PickupFlight::Leg(&GetTransform(), tweenSpeed, tweenHeightPeak, hero,
                               [&] { return hero() + engine::Vector3::up * kAboveHero; });
    // Only the effect needs a living hero; the coins are paid either way.
    if (Player* p = player.Get()) p->TriggerCashFX();
    Vantora::CurrencyManager::AddCoins(value);
    // Reads the item's position, so it must run before the item is destroyed.
    if (CoinFlight* flight = CoinFlight::instance.Get()) flight->FromWorld(GetTransform().Position());
    engine::Destroy(&GetGameObject());
}
