#pragma once
// The engine meshes of a building's mesh parts, kept from one build to the next: a part the mesher hands
// back as the same object keeps its mesh, and so its GPU copy; only parts made anew get new meshes.

#include "game/voxel/VoxelMeshParts.h"

#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Shardwell {

class VoxelPartMeshes {
public:
    // One mesh per part, in the parts' order; null for an empty part.
    const std::vector<std::shared_ptr<engine::Mesh>>& Update(const VoxelMeshParts& parts, const std::string& name);
    const std::vector<std::shared_ptr<engine::Mesh>>& Meshes() const { return _meshes; }
    // Meshes the last Update made (the others it kept).
    int LastMade() const { return _made; }
    int VertexCount() const;
    int IndexCount() const;
    void Clear();

private:
    std::vector<std::shared_ptr<const VoxelMeshData>> _sources;  // what each mesh was made from
    std::vector<std::shared_ptr<engine::Mesh>> _meshes;
    int _made = 0;
};

}  // namespace Shardwell
