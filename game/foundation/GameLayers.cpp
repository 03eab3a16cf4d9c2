#include "game/foundation/GameLayers.h"

#include "engine/core/Layers.h"

namespace Vantora {

void GameLayers::Install() {
    engine::Layers::SetProjectLayers(
        {{{kPlayer, "Player"}, {kUICamera, "UICamera"}, {kGround, "Ground"}, {kShootoutEnemy, "Shootout Enemy"}}, {}});
}

}  // namespace Vantora
