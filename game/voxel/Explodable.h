#pragma once
// Something a projectile carrying a VoxelCollider sets off when it hits it: the destruction levels'
// explosives derive from this, so the voxel package needs no knowledge of them.

#include "engine/core/Behaviour.h"

namespace Shardwell {

class Explodable : public engine::Behaviour {
public:
    virtual void Explode() = 0;
};

}  // namespace Shardwell
