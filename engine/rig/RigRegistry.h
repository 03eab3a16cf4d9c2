#pragma once
// The rig module's component types and asset kinds, for the engine's registry: SkinnedMeshRenderer and
// Ragdoll; body meshes (meshes/**/*.json) named by content path.

namespace engine {

class ComponentRegistry;

void RegisterRigComponents(ComponentRegistry& registry);

}  // namespace engine
