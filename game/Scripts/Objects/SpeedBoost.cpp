/*
 * Hands its two values to the Player on the touching collider's own object and ignores other
 * colliders.
 */
#include "game/Scripts/Objects/SpeedBoost.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/Player.h"

void SpeedBoost::Describe(engine::Fields<SpeedBoost>& f) {
    f.Field("speedBoost", &SpeedBoost::speedBoost);
    f.Field("boostDuration", &SpeedBoost::boostDuration);
}

// Nothing here is switched off afterwards, so a later entry boosts again.
void SpeedBoost::OnTriggerEnter(engine::Collider& other) {
    if (Player* player = other.GetGameObject().GetComponent<Player>())
        player->SpeedBoost(speedBoost, boostDuration);
}
