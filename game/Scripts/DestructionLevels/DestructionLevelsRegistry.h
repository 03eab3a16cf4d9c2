#pragma once
// The destruction levels' flow, weapon, explosives, camera rig, props and the voxel package's sound pool.

namespace engine {
class ComponentRegistry;
}

void RegisterDestructionLevelComponents(engine::ComponentRegistry& registry);
