#pragma once
// A voxel record with its grid position: the element of every voxel list (fragment bodies, collapse groups).

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

namespace Shardwell {

struct PlacedVoxel {
    engine::Vector3 Position;       // grid coordinates, whole numbers
    engine::Color Color;            // 0..255 per channel
    engine::Vector3 ScenePosition;  // the record's place in the file's scene; always zero here, never read
};

}  // namespace Shardwell
