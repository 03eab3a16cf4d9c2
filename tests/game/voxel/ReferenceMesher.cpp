/*
 * Computes the expected mesh of a voxel grid by greedy merging. ReferenceQuads visits each plane
 * between neighbouring cell layers, the two outer ones included, and fills a mask with the faces
 * visible there. It then covers the mask with rectangles, each grown first in width and then in
 * height, and emits one quad per rectangle. ReferenceMesh turns that list into vertex, index,
 * colour and uv arrays, keeping the order of the quads.
 */
#include "ReferenceMesher.h"

namespace ShardwellTest {

using engine::Vector3;
using Shardwell::Int3;
using Shardwell::MeshQuad;
using Shardwell::TempBlock;

std::vector<MeshQuad> ReferenceQuads(const Shardwell::VoxelData& grid) {
    const Int3 size = grid.Size;
    std::vector<TempBlock> blocks(size_t(grid.CellCount()));
    for (size_t i = 0; i < blocks.size(); ++i)
        if ((*grid.Blocks)[int(i)].active) {
            blocks[i].active = 1;
            blocks[i].color = (*grid.Blocks)[int(i)].color;
        }
    // The x axis runs fastest. Bounds are not checked here, so the callers below replace layers
    // outside the grid with an empty block.
    auto at = [&](int x, int y, int z) { return blocks[size_t(x + size.x * (y + size.y * z))]; };

    std::vector<MeshQuad> quads;
    for (int d = 0; d < 3; ++d) {
        // The cyclic choice gives (u, v) = (1, 2), (2, 0), (0, 1), which keeps the same handedness
        // on all three axes.
        int u = (d + 1) % 3, v = (d + 2) % 3;
        std::vector<TempBlock> mask(size_t(size[u] * size[v]));
        // Slice s is the plane between layers s and s + 1, so an axis of length 4 has 5 slices,
        // from -1 to 3.
        for (int s = -1; s < size[d]; ++s) {
            int n = 0;
            for (int b = 0; b < size[v]; ++b)
                for (int a = 0; a < size[u]; ++a, ++n) {
                    int p[3];
                    p[d] = s;
                    p[u] = a;
                    p[v] = b;
                    TempBlock current = s < 0 ? TempBlock{} : at(p[0], p[1], p[2]);
                    p[d] = s + 1;
                    TempBlock compare = s == size[d] - 1 ? TempBlock{} : at(p[0], p[1], p[2]);
                    TempBlock m{};
                    // Two filled or two empty neighbours have no visible face between them,
                    // whatever their colours.
                    if (current.active == compare.active) {
                        m = TempBlock{};
                    } else if (current.active == 1) {
                        m.color = current.color;
                        m.normal = -1;
                    } else {
                        m.color = compare.color;
                        m.normal = 1;
                    }
                    mask[size_t(n)] = m;
                }
            n = 0;
            for (int b = 0; b < size[v]; ++b) {
                for (int a = 0; a < size[u];) {
                    if (mask[size_t(n)].normal == 0) {
                        ++a;
                        ++n;
                        continue;
                    }
                    // Width and height are both tested against the first cell, not the previous
                    // one. Equality has a tolerance, so a chain of near colours could otherwise
                    // drift away from the colour the quad gets.
                    int w = 1;
                    while (a + w < size[u] && mask[size_t(n + w)].Equals(mask[size_t(n)])) ++w;
                    int h = 1;
                    bool done = false;
                    for (; b + h < size[v]; ++h) {
                        for (int k = 0; k < w; ++k)
                            if (!mask[size_t(n + k + h * size[u])].Equals(mask[size_t(n)])) {
                                // One mismatch rejects the whole row: with w = 3 and only two
                                // matching cells in the next row, h stays as it was.
                                done = true;
                                break;
                            }
                        if (done) break;
                    }
                    Vector3 c{};
                    c[d] = float(s + 1);
                    c[u] = float(a);
                    c[v] = float(b);
                    // Cells are centred on whole coordinates, so cell 0 spans -0.5 to 0.5 and its
                    // two faces come from slices -1 and 0.
                    Vector3 bottomLeft = c - Vector3{0.5f, 0.5f, 0.5f};
                    Vector3 du{}, dv{};
                    du[u] = float(w);
                    dv[v] = float(h);
                    quads.emplace_back(bottomLeft, bottomLeft + du, bottomLeft + du + dv, bottomLeft + dv,
                                       mask[size_t(n)]);
                    // Clears the covered cells, or the rows below would emit them again.
                    for (int l = 0; l < h; ++l)
                        for (int k = 0; k < w; ++k) mask[size_t(n + k + l * size[u])] = TempBlock{};
                    a += w;
                    n += w;
                }
            }
        }
    }
    return quads;
}

Shardwell::VoxelMeshData ReferenceMesh(const std::vector<MeshQuad>& quads) {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    for (size_t q = 0; q < quads.size(); ++q) {
        const MeshQuad& quad = quads[q];
        int n = quad.mask.normal;
        uint32_t i = uint32_t(4 * q);
        vertices.insert(vertices.end(), {quad.bottomLeft, quad.bottomRight, quad.topLeft, quad.topRight});
        // The sign of n flips the winding: 1 gives offsets 0, 1, 3, 3, 2, 0 and -1 gives 0, 3, 1,
        // 3, 0, 2.
        triangles.insert(triangles.end(), {i, i + 2 - n, i + 2 + n, i + 3, i + 1 + n, i + 1 - n});
        for (int k = 0; k < 4; ++k) colors.push_back(quad.mask.color);
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    }
    // Normals stay unset; CompareMeshes checks only the length of those in the actual mesh.
    Shardwell::VoxelMeshData mesh;
    mesh.vertices =
        engine::NativeArray<Vector3>(std::span<const Vector3>(vertices), engine::Allocator::Persistent);
    mesh.triangles =
        engine::NativeArray<uint32_t>(std::span<const uint32_t>(triangles), engine::Allocator::Persistent);
    mesh.colors = engine::NativeArray<engine::Color>(std::span<const engine::Color>(colors),
                                                     engine::Allocator::Persistent);
    mesh.uvs = engine::NativeArray<engine::Vector2>(std::span<const engine::Vector2>(uvs),
                                                    engine::Allocator::Persistent);
    return mesh;
}

}  // namespace ShardwellTest
