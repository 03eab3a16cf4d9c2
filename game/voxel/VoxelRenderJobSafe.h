#pragma once
// Mesh job of the Safe variant: one worker meshes axes 0, 1, 2 in order and appends each quad's vertices,
// indices, colours and texture coordinates to growable lists as it goes; no fixed-size buffer. (When the
// quads stay in the grid's mesh cache, the lists are sized once after meshing instead of growing.)

#include "game/voxel/Int3.h"
#include "game/voxel/MeshInput.h"

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/jobs/NativeList.h"

#include <cstdint>
#include <memory>

namespace Shardwell {

struct VoxelRenderJobSafe {
    engine::NativeList<engine::Vector3> vertices;
    engine::NativeList<uint32_t> triangles;
    engine::NativeList<engine::Vector2> uvs;
    engine::NativeList<engine::Color> colors;
    engine::NativeList<engine::Vector3> normals;
    std::unique_ptr<MeshInput> blocks;
    Int3 modelSize;

    void Execute();
};

}  // namespace Shardwell
