#pragma once
// The voxel buildings, their pieces and the enums their fields take.

namespace engine {
class ComponentRegistry;
}

namespace Shardwell {

void RegisterVoxelComponents(engine::ComponentRegistry& registry);

}  // namespace Shardwell
