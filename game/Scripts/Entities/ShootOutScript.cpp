/*
 * Swaps the hero for a first-person gunner in a single pass through OnTriggerEnter: create, check,
 * aim, show the hint if wanted, hand over, remove the trigger.
 */
#include "game/Scripts/Entities/ShootOutScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/FPSPlayer.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/AmmoDisplay.h"

void ShootOutScript::Describe(engine::Fields<ShootOutScript>& f) {
    f.Field("FPSPlayerPrefab", &ShootOutScript::FPSPlayerPrefab);
    f.Field("startingRotation", &ShootOutScript::startingRotation);
    f.Field("teachesShootout", &ShootOutScript::teachesShootout, false);
}

void ShootOutScript::OnTriggerEnter(engine::Collider& other) {
    // The hero's solid body, not its pickup sphere.
    if (_started || other.IsTrigger() || !other.GetGameObject().GetComponent<Player>()) return;
    // Set before the gunner is made, so another entry before the trigger is gone cannot make a
    // second one. It stays set on failure, so a bad template is tried and logged once.
    _started = true;
    engine::GameObject* created = engine::Instantiate(
        FPSPlayerPrefab, GetTransform().Position() + engine::Vector3::up, engine::Quaternion::identity);
    FPSPlayer* gunner = created ? created->GetComponent<FPSPlayer>() : nullptr;
    if (!gunner) {
        engine::Log::Error("ShootOutScript on '{}': field 'FPSPlayerPrefab' carries no FPSPlayer",
                           GetGameObject().Name());
        if (created) engine::Destroy(created);
        return;
    }
    // The gunner gets its view direction before SwitchToFPSPlayer puts it in charge.
    gunner->SetStartingRotation(startingRotation.x, startingRotation.y);
    GameManager* game = GameManager::instance.Get();
    if (game && teachesShootout)
        if (engine::GameObject* counter = game->AmmoDisplay.Get())
            if (AmmoDisplay* display = counter->GetComponent<AmmoDisplay>()) display->ShowHandHint();
    if (game) game->SwitchToFPSPlayer(gunner);
    // Reached only with a valid gunner; after a failure the trigger stays in the level.
    engine::Destroy(&GetGameObject());
}
