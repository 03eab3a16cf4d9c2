#pragma once
// The mesher's list job (Safe variant; used by Mesher only): one worker meshes axes 0, 1, 2 in order and
// appends each quad's vertices, indices, colours and texture coordinates to growable lists as it goes; no
// fixed-size buffer. (When the quads stay in the grid's mesh cache, the lists are sized once after meshing
// instead of growing.)

#include "game/voxel/Int3.h"
#include "game/voxel/MeshInput.h"

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/jobs/NativeList.h"

#include <cstdint>

namespace Shardwell {

struct VoxelRenderJobSafe {
    engine::NativeList<engine::Vector3> vertices;
    engine::NativeList<uint32_t> triangles;
    engine::NativeList<engine::Vector2> uvs;
    engine::NativeList<engine::Color> colors;
    engine::NativeList<engine::Vector3> normals;
    MeshInput* blocks = nullptr;  // the mesher's
    Int3 modelSize;
    engine::Bounds bounds;  // of the quads written, when boundsKnown
    bool boundsKnown = false;

    void Execute();
};

}  // namespace Shardwell
