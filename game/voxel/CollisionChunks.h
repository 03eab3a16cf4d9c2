#pragma once
// Cuts a voxel mesh into cubes of chunk × chunk × chunk cells for a chunked mesh collider, so that after a
// hit the physics world rebuilds the triangle trees of the few chunks that changed instead of one tree over
// the whole building.
//
// Every quad is split at chunk borders and each piece goes to the chunk of the filled cell it belongs to;
// the pieces keep the quad's winding, so the surface is the mesh's. A chunk's pieces are kept in a fixed
// order whatever order the mesher gave the quads in, and a chunk whose pieces are the same as at the last
// Update keeps its mesh pointer (the collider then keeps its tree). Main thread.

#include "game/voxel/Int3.h"
#include "game/voxel/VoxelMeshData.h"
#include "game/voxel/VoxelMeshParts.h"

#include "engine/physics/PhysicsMesh.h"

#include <cstdint>
#include <vector>

namespace Shardwell {

class CollisionChunks {
  public:
    // chunk is clamped to 1 .. 255 cells.
    CollisionChunks(Int3 gridSize, int chunk);

    // Chunks in x-fastest order, ceil(gridSize / chunk) along each axis; nullptr for a chunk with no faces.
    const std::vector<engine::SharedPhysicsMesh>& Update(const VoxelMeshData& mesh);
    // The same from a mesh held as parts.
    const std::vector<engine::SharedPhysicsMesh>& Update(const VoxelMeshParts& parts);
    const std::vector<engine::SharedPhysicsMesh>& Chunks() const { return _meshes; }
    // Chunks whose mesh the last Update replaced.
    int Changed() const { return _changed; }

  private:
    void StartPieces();
    void Collect(const VoxelMeshData& mesh);
    const std::vector<engine::SharedPhysicsMesh>& Commit();

    Int3 _size;
    int _chunk;
    Int3 _counts;
    std::vector<std::vector<uint64_t>> _pieces;  // per chunk, sorted
    std::vector<std::vector<uint64_t>> _next;    // the next Update's, kept for their room
    std::vector<engine::SharedPhysicsMesh> _meshes;
    int _changed = 0;
};

}  // namespace Shardwell
