#pragma once
// The animation module's component types and asset kinds, for the engine's registry: Animator,
// TwoBoneIK and TimelinePlayer; animator controllers (anim/*.json) and timelines named by content path.

namespace engine {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
