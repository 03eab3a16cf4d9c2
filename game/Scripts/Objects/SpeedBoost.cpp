/*
 * Hands its two field values to the Player on the touching object; other objects are ignored.
 */
#include "game/Scripts/Objects/SpeedBoost.h"

#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/Player.h"

void SpeedBoost::OnTriggerEnter(engine::Collider& other) {
    if (Player* player = other.GetGameObject().GetComponent<Player>())
        player->SpeedBoost(speedBoost, boostDuration);
}
