#pragma once
// A finished voxel mesh as plain buffers, ready for a run-time mesh: four vertices per quad (bottom-left,
// bottom-right, top-left, top-right), two triangles per quad, one colour, texture coordinate and outward
// normal per vertex. The buffers are native arrays so that workers can fill them in place and the result
// moves to its owner without a copy.

#include "game/voxel/MeshQuad.h"
#include "game/voxel/PackedQuad.h"

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/jobs/NativeArray.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace Shardwell {

enum class IndexFormat { UInt16, UInt32 };

struct VoxelMeshData {
    engine::NativeArray<engine::Vector3> vertices;
    engine::NativeArray<engine::Vector3> normals;
    engine::NativeArray<uint32_t> triangles;
    engine::NativeArray<engine::Color> colors;
    engine::NativeArray<engine::Vector2> uvs;
    // UInt16 unless asked for 32-bit, or when there are more vertices than 16-bit indices can address.
    IndexFormat indexFormat = IndexFormat::UInt16;
    engine::Bounds bounds;

    int VertexCount() const { return vertices.Length(); }
    bool IsEmpty() const { return vertices.Length() == 0 || triangles.Length() == 0; }

    // Index 65535 is left unused in 16-bit buffers (it is the primitive-restart index of GL ES).
    static constexpr int kMax16BitVertices = 65535;

    // Buffers for quadCount quads, their contents not yet written.
    static VoxelMeshData Allocate(int quadCount);
    static VoxelMeshData FromQuads(std::span<const MeshQuad> quads, bool use32BitInt);

    // Quad q's two triangles (with this order a quad's front faces away from its filled cell) and its
    // texture coordinates.
    static void WriteIndicesAndUVs(uint32_t q, int n, uint32_t* triangles, engine::Vector2* uvs) {
        const uint32_t base = 4 * q;
        uint32_t* t = triangles + 6 * size_t(q);
        t[0] = base;
        t[1] = base + uint32_t(2 - n);
        t[2] = base + uint32_t(2 + n);
        t[3] = base + 3;
        t[4] = base + uint32_t(1 + n);
        t[5] = base + uint32_t(1 - n);
        uvs[base + 0] = {0.0f, 0.0f};
        uvs[base + 1] = {0.0f, 1.0f};
        uvs[base + 2] = {1.0f, 0.0f};
        uvs[base + 3] = {1.0f, 1.0f};
    }

    // Writes quad number q: 4 vertices, normals, colours and uvs at [4q, 4q + 4), 6 indices at [6q, 6q + 6).
    static void WriteQuad(const MeshQuad& quad, uint32_t q, engine::Vector3* vertices,
                          engine::Vector3* normals, uint32_t* triangles, engine::Color* colors,
                          engine::Vector2* uvs) {
        const int n = quad.mask.normal;
        const uint32_t base = 4 * q;
        engine::Vector3* v = vertices + base;
        v[0] = quad.bottomLeft;
        v[1] = quad.bottomRight;
        v[2] = quad.topLeft;
        v[3] = quad.topRight;
        WriteIndicesAndUVs(q, n, triangles, uvs);
        // The face plane is the axis on which opposite corners agree; normal -1 faces toward +axis.
        const float out = float(-n);
        engine::Vector3 normal{quad.bottomLeft.x == quad.topRight.x ? out : 0.0f,
                               quad.bottomLeft.y == quad.topRight.y ? out : 0.0f,
                               quad.bottomLeft.z == quad.topRight.z ? out : 0.0f};
        for (int k = 0; k < 4; ++k) {
            normals[base + k] = normal;
            colors[base + k] = quad.mask.color;
        }
    }
    // The same for count packed quads of slice s of axis d, written as quads q, q + 1, ...; colours looked
    // up in palette (id k is palette[k - 1]). Corners, normals and order come out bit for bit as from the
    // MeshQuads the slice would have made. Widens lo and hi to the quads.
    static void WritePacked(const PackedQuad* quads, int count, int d, int s, const engine::Color* palette,
                            uint32_t q, engine::Vector3* vertices, engine::Vector3* normals, uint32_t* triangles,
                            engine::Color* colors, engine::Vector2* uvs, engine::Vector3& lo,
                            engine::Vector3& hi) {
        switch (d) {
        case 0:
            WritePackedOnAxis<0>(quads, count, s, palette, q, vertices, normals, triangles, colors, uvs, lo, hi);
            break;
        case 1:
            WritePackedOnAxis<1>(quads, count, s, palette, q, vertices, normals, triangles, colors, uvs, lo, hi);
            break;
        default:
            WritePackedOnAxis<2>(quads, count, s, palette, q, vertices, normals, triangles, colors, uvs, lo, hi);
            break;
        }
    }

    void WriteQuad(const MeshQuad& quad, uint32_t q) {
        WriteQuad(quad, q, vertices.Data(), normals.Data(), triangles.Data(), colors.Data(), uvs.Data());
    }

    // The axis known when compiling: every coordinate stays in a register.
    template <int D>
    static void WritePackedOnAxis(const PackedQuad* quads, int count, int s, const engine::Color* palette,
                                  uint32_t q, engine::Vector3* vertices, engine::Vector3* normals,
                                  uint32_t* triangles, engine::Color* colors, engine::Vector2* uvs,
                                  engine::Vector3& lo, engine::Vector3& hi) {
        constexpr int U = (D + 1) % 3, V = (D + 2) % 3;
        const float plane = float(s + 1) - 0.5f;
        float minU = lo[U], minV = lo[V], maxU = hi[U], maxV = hi[V];
        for (int i = 0; i < count; ++i, ++q) {
            const PackedQuad& quad = quads[i];
            float bl[3], br[3], tl[3], tr[3];
            bl[D] = br[D] = tl[D] = tr[D] = plane;
            const float a = float(quad.a) - 0.5f, b = float(quad.b) - 0.5f;
            const float a1 = a + float(quad.w), b1 = b + float(quad.h);
            bl[U] = a, bl[V] = b;
            br[U] = a, br[V] = b1;
            tl[U] = a1, tl[V] = b;
            tr[U] = a1, tr[V] = b1;
            const uint32_t base = 4 * q;
            engine::Vector3* vtx = vertices + base;
            vtx[0] = {bl[0], bl[1], bl[2]};
            vtx[1] = {br[0], br[1], br[2]};
            vtx[2] = {tl[0], tl[1], tl[2]};
            vtx[3] = {tr[0], tr[1], tr[2]};
            minU = std::min(minU, a), minV = std::min(minV, b);
            maxU = std::max(maxU, a1), maxV = std::max(maxV, b1);
            const int n = quad.normal;
            WriteIndicesAndUVs(q, n, triangles, uvs);
            float out[3] = {0.0f, 0.0f, 0.0f};
            out[D] = float(-n);
            const engine::Vector3 normal{out[0], out[1], out[2]};
            const engine::Color colour = palette[quad.id - 1];
            for (int k = 0; k < 4; ++k) {
                normals[base + k] = normal;
                colors[base + k] = colour;
            }
        }
        if (count > 0) {
            lo[D] = std::min(lo[D], plane), hi[D] = std::max(hi[D], plane);
            lo[U] = minU, lo[V] = minV, hi[U] = maxU, hi[V] = maxV;
        }
    }

    // Sets the index format and the bounds: those given (the writer knew them), else from the buffers.
    void Finish(bool use32BitInt, const engine::Bounds* known = nullptr);
};

}  // namespace Shardwell
