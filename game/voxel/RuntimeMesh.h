#pragma once
// Hands a finished voxel mesh to the renderer and to the physics world.

#include "game/voxel/VoxelMeshData.h"

#include "engine/physics/PhysicsMesh.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace Shardwell {

class RuntimeMesh {
public:
    // 32-bit indices when the mesh data asks for them (asked for, or more vertices than 16 bits reach).
    static std::shared_ptr<engine::Mesh> ToMesh(const VoxelMeshData& data, const std::string& name);
    // findHull, for a convex collider: its hull found now, so entering the physics world later costs little;
    // hullScale is the scale the collider will have.
    static engine::SharedPhysicsMesh ToPhysicsMesh(const engine::Mesh& mesh, bool findHull = false,
                                                   const engine::Vector3& hullScale = engine::Vector3::one);
};

}  // namespace Shardwell
