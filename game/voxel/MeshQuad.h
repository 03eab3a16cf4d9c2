#pragma once
// One merged rectangle of faces, corners in the mesh's own space (cell (x, y, z) is the unit cube centred
// there).

#include "game/voxel/TempBlock.h"

#include "engine/core/math/Vector3.h"

namespace Shardwell {

struct MeshQuad {
    engine::Vector3 bottomLeft;
    engine::Vector3 topLeft;
    engine::Vector3 topRight;
    engine::Vector3 bottomRight;
    TempBlock mask;  // the face's colour and normal

    MeshQuad() = default;
    MeshQuad(const engine::Vector3& bl, const engine::Vector3& tl, const engine::Vector3& tr,
             const engine::Vector3& br, const TempBlock& m)
        : bottomLeft(bl), topLeft(tl), topRight(tr), bottomRight(br), mask(m) {}

    // The w by h rectangle at cell (a, b) of slice s of axis d (u = d + 1, v = d + 2, mod 3): it lies on
    // the plane between layers s and s + 1, along u from a to a + w and along v from b to b + h.
    static MeshQuad OnSlice(int d, int s, int a, int b, int w, int h, const TempBlock& face) {
        const int u = (d + 1) % 3, v = (d + 2) % 3;
        engine::Vector3 c{};
        c[d] = float(s + 1);
        c[u] = float(a);
        c[v] = float(b);
        const engine::Vector3 bl = c - engine::Vector3{0.5f, 0.5f, 0.5f};
        engine::Vector3 du{}, dv{};
        du[u] = float(w);
        dv[v] = float(h);
        return MeshQuad(bl, bl + du, bl + du + dv, bl + dv, face);
    }
};

}  // namespace Shardwell
