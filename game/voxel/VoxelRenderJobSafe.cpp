/*
 * Meshes the slices one after another on the calling thread and fills the lists with four vertices
 * and six indices a quad. When the input keeps its quads, Execute passes over the slices twice and
 * also works out the bounds. Otherwise it grows the lists slice by slice and leaves bounds and
 * boundsKnown untouched, so a reader of bounds has to check the flag.
 */
#include "game/voxel/VoxelRenderJobSafe.h"

#include "game/voxel/VoxelMeshData.h"

#include <limits>
#include <span>
#include <vector>

namespace Shardwell {

void VoxelRenderJobSafe::Execute() {
    std::vector<MeshQuad> scratch;
    uint32_t q = 0;
    if (blocks->QuadsStay()) {
        // The slices' quads stay in the cache: mesh them all, then size the lists once and write.
        std::vector<std::span<const PackedQuad>> slices;
        size_t total = 0;
        for (int d = 0; d < 3; ++d)
            for (int s = -1; s < modelSize[d]; ++s) {
                slices.push_back(blocks->MeshPackedSlice(d, s));
                total += slices.back().size();
            }
        const int n = static_cast<int>(total);
        vertices.Resize(4 * n);
        normals.Resize(4 * n);
        colors.Resize(4 * n);
        uvs.Resize(4 * n);
        triangles.Resize(6 * n);
        const std::span<const engine::Color> palette = blocks->Palette();
        const float inf = std::numeric_limits<float>::infinity();
        engine::Vector3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
        // Both passes use the same axis and slice order, so slices[k] belongs to d and s. After
        // slices of 3 and 2 quads, the third starts at q = 5, which is vertex 20 and index 30.
        size_t k = 0;
        for (int d = 0; d < 3; ++d)
            for (int s = -1; s < modelSize[d]; ++s, ++k) {
                VoxelMeshData::WritePacked(slices[k].data(), int(slices[k].size()), d, s, palette.data(), q,
                                           vertices.Data(), normals.Data(), triangles.Data(), colors.Data(),
                                           uvs.Data(), lo, hi);
                q += uint32_t(slices[k].size());
            }
        bounds.SetMinMax(lo, hi);
        boundsKnown = true;
        return;
    }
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
            // Data() is fetched after the resizes because growing a list may move its storage.
            for (const MeshQuad& quad : quads)
                VoxelMeshData::WriteQuad(quad, q++, vertices.Data(), normals.Data(), triangles.Data(),
                                         colors.Data(), uvs.Data());
        }
}

}  // namespace Shardwell
