#pragma once
// The animation module's component types and asset kinds, for the engine's registry: Animator,
// TwoBoneIK, SkinnedMeshRenderer and Ragdoll; animator controllers (anim/*.json) and body meshes
// (meshes/**/*.json) named by content path.

namespace engine {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
