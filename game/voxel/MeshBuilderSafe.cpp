/*
 * Meshes a grid in a single job that writes vertices, triangles and the other attributes straight
 * into lists, with no quad array and no separate assembly. StartMeshDrawing prepares the input and
 * the lists, then schedules the input's copy and the meshing after it. GetVoxelObject waits,
 * copies the lists into a mesh and finishes it.
 */
#include "game/voxel/MeshBuilderSafe.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

#include <exception>

namespace Shardwell {

MeshBuilderSafe::~MeshBuilderSafe() {
    Dispose();
}

void MeshBuilderSafe::StartMeshDrawing(const VoxelData& chunk, engine::Allocator allocator) {
    try {
        greedyJob.blocks = std::make_unique<MeshInput>(chunk, allocator, MeshInput::Path::Fast, true);
        if (!greedyJob.blocks->IsValid()) {
            _error = greedyJob.blocks->Error();
            greedyJob.blocks.reset();
            return;
        }
        greedyJob.modelSize = greedyJob.blocks->Size();
        // The lists are created without a size, so no bound on the quads has to be worked out
        // first.
        greedyJob.vertices = engine::NativeList<engine::Vector3>(allocator);
        greedyJob.triangles = engine::NativeList<uint32_t>(allocator);
        greedyJob.uvs = engine::NativeList<engine::Vector2>(allocator);
        greedyJob.colors = engine::NativeList<engine::Color>(allocator);
        greedyJob.normals = engine::NativeList<engine::Vector3>(allocator);
    } catch (const std::exception& e) {
        _error = e.what();
        greedyJob.blocks.reset();
        return;
    }
    // The job refers to this member, so the builder must live until handle completes.
    VoxelRenderJobSafe* job = &greedyJob;
    // The cache's copy (when one is due) runs on the worker before the meshing, not on the main thread.
    engine::JobHandle copied = greedyJob.blocks->ScheduleCopy(false);
    handle = engine::JobSystem::Schedule([job] { job->Execute(); }, copied);
}

std::optional<VoxelMeshData> MeshBuilderSafe::GetVoxelObject(bool use32BitInt) {
    handle.Complete();
    // Discard has to run while the input exists, so it precedes the reset below.
    if (greedyJob.blocks && handle.Failed()) greedyJob.blocks->Discard();
    if (greedyJob.blocks) _slicesMeshed = greedyJob.blocks->SlicesMeshed();
    greedyJob.blocks.reset();
    std::string error = _error;
    if (error.empty() && _taken) error = "the mesh was already taken";
    if (error.empty() && handle.Failed()) error = "the mesh job failed";
    // Testing one list is enough: if creating a later one threw, _error is already set.
    if (error.empty() && !greedyJob.vertices.IsCreated()) error = "no mesh was started";
    if (error.empty()) {
        // The copies allocate memory and can throw; that ends as a logged error and an empty
        // result, like the other failures.
        try {
            VoxelMeshData mesh;
            mesh.vertices = greedyJob.vertices.ToArray();
            mesh.triangles = greedyJob.triangles.ToArray();
            mesh.colors = greedyJob.colors.ToArray();
            mesh.uvs = greedyJob.uvs.ToArray();
            mesh.normals = greedyJob.normals.ToArray();
            mesh.Finish(use32BitInt);
            // Set after Finish, so an exception on the way does not mark the mesh as taken.
            _taken = true;
            return mesh;
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    // Frees the lists on failure at once. After success they stay until Dispose or the destructor.
    Dispose();
    engine::Log::Error("ERROR BUILDING MESH! \n{}", error);
    return std::nullopt;
}

void MeshBuilderSafe::Dispose() {
    handle.Complete();
    // The null test lets Dispose run again after GetVoxelObject or an earlier Dispose has released
    // the input.
    if (greedyJob.blocks && handle.Failed()) greedyJob.blocks->Discard();
    greedyJob.blocks.reset();
    greedyJob.vertices.Dispose();
    greedyJob.triangles.Dispose();
    greedyJob.uvs.Dispose();
    greedyJob.colors.Dispose();
    greedyJob.normals.Dispose();
}

}  // namespace Shardwell
