#pragma once
// The duel's component types and records, as data files name them.

namespace engine {
class ComponentRegistry;
}

namespace Duel {

void RegisterDuelComponents(engine::ComponentRegistry& r);

}  // namespace Duel
