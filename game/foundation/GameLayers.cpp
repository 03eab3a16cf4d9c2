/*
 * Hands the engine the layer names and collision exceptions in one call.
 */
#include "game/foundation/GameLayers.h"

#include "engine/core/Layers.h"

namespace Vantora {

void GameLayers::Install() {
    // The first list names layers; the second holds pairs that do not collide, such as two swords.
    engine::Layers::SetProjectLayers(
        {{{kPlayer, "Player"}, {kUICamera, "UICamera"}, {kGround, "Ground"}, {kFighter, "Fighter"}, {kSword, "Sword"},
          {kShootoutEnemy, "Shootout Enemy"}, {kDebris, "Debris"},
          {kDroppedWeapon, "Dropped Weapon"}},
         {{kFighter, engine::Layers::kDefault}, {kSword, engine::Layers::kDefault}, {kSword, kSword}, {kSword, kGround},
          {kDroppedWeapon, kPlayer}}});
}

}  // namespace Vantora
