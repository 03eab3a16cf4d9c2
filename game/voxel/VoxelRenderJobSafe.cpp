#include "game/voxel/VoxelRenderJobSafe.h"

#include "game/voxel/VoxelMeshData.h"

#include <vector>

namespace Shardwell {

void VoxelRenderJobSafe::Execute() {
    std::vector<MeshQuad> scratch;
    uint32_t q = 0;
    for (int d = 0; d < 3; ++d)
        for (int s = -1; s < modelSize[d]; ++s) {
            std::span<const MeshQuad> quads = blocks->MeshSlice(d, s, scratch);
            if (quads.empty()) continue;
            // Each slice's quads are appended in emission order, written in place.
            const int n = static_cast<int>(quads.size());
            vertices.Resize(vertices.Length() + 4 * n);
            normals.Resize(normals.Length() + 4 * n);
            colors.Resize(colors.Length() + 4 * n);
            uvs.Resize(uvs.Length() + 4 * n);
            triangles.Resize(triangles.Length() + 6 * n);
            for (const MeshQuad& quad : quads)
                VoxelMeshData::WriteQuad(quad, q++, vertices.Data(), normals.Data(), triangles.Data(),
                                         colors.Data(), uvs.Data());
        }
}

}  // namespace Shardwell
