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
};

}  // namespace Shardwell
