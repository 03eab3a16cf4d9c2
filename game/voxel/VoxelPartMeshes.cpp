/*
 * Matches the new part list against the previous one by index and pointer, so a rebuild makes
 * meshes only where the part object at an index has changed.
 */
#include "game/voxel/VoxelPartMeshes.h"

#include "game/voxel/RuntimeMesh.h"

namespace Shardwell {

const std::vector<std::shared_ptr<engine::Mesh>>& VoxelPartMeshes::Update(const VoxelMeshParts& parts,
                                                                          const std::string& name) {
    const size_t n = parts.parts.size();
    std::vector<std::shared_ptr<engine::Mesh>> meshes(n);
    _made = 0;
    for (size_t k = 0; k < n; ++k) {
        const auto& part = parts.parts[k];
        // Position counts as well as identity: a part that moved to another index is made again.
        // Each old slot is read at most once, so its mesh can be moved out.
        if (k < _sources.size() && _sources[k] == part) {
            meshes[k] = std::move(_meshes[k]);
        } else if (!part->IsEmpty()) {
            meshes[k] = RuntimeMesh::ToMesh(*part, name);
            ++_made;
        }
    }
    // Holding the parts here keeps their addresses from being reused, so equal pointers in the
    // next Update do mean the same part.
    _sources = parts.parts;
    _meshes = std::move(meshes);
    return _meshes;
}

int VoxelPartMeshes::VertexCount() const {
    int n = 0;
    for (const auto& mesh : _meshes)
        if (mesh) n += mesh->VertexCount();
    return n;
}

int VoxelPartMeshes::IndexCount() const {
    int n = 0;
    for (const auto& mesh : _meshes)
        if (mesh) n += static_cast<int>(mesh->Triangles().size());
    return n;
}

void VoxelPartMeshes::Clear() {
    _sources.clear();
    _meshes.clear();
    _made = 0;
}

}  // namespace Shardwell
