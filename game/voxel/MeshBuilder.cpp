/*
 * Runs the meshing of one grid as a chain of jobs: three axis passes write quads, one job sizes
 * the mesh, and chunk jobs fill it. All stages work on greedyJob, and handle stands for the end of
 * the chain. A failure before scheduling is stored in _error and reported when GetVoxelObject is
 * called, so the caller has one place to check.
 */
#include "game/voxel/MeshBuilder.h"

#include "game/voxel/VoxelRenderJob.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

#include <exception>

namespace Shardwell {

MeshBuilder::~MeshBuilder() {
    Dispose();
}

void MeshBuilder::StartMeshDrawing(const VoxelData& chunk, const std::array<int, 4>& meshIndexes,
                                   engine::Allocator allocator, bool parallel) {
    (void)meshIndexes;
    try {
        greedyJob.blocks = std::make_unique<MeshInput>(chunk, allocator);
        if (!greedyJob.blocks->IsValid()) {
            _error = greedyJob.blocks->Error();
            greedyJob.blocks.reset();
            return;
        }
        greedyJob.chunkSize = greedyJob.blocks->Size();
        // Only slots below the counter are ever read, so the array is not cleared.
        greedyJob.quads = engine::NativeArray<MeshQuad>(greedyJob.blocks->QuadCapacity(), allocator,
                                                        engine::NativeArrayOptions::UninitializedMemory);
        greedyJob.quadIndex = engine::NativeArray<int>(1, allocator);
        // The number of chunks is needed when the fill job is scheduled, before any quad exists,
        // so it comes from the array's capacity.
        greedyJob.assemblyChunks = VoxelRenderJob::ChunksFor(greedyJob.quads.Length());
        greedyJob.mesh = VoxelMeshData();
    } catch (const std::exception& e) {
        _error = e.what();
        greedyJob.blocks.reset();
        return;
    }
    // The jobs hold this raw pointer, so the builder must not go away before they finish; Dispose
    // waits for them.
    VoxelRenderJob* job = &greedyJob;
    auto body = [job](int axis) { job->Execute(axis); };
    // Batches of one index let the three axes run on different workers.
    engine::JobHandle meshed = parallel ? engine::JobSystem::ScheduleParallelFor(3, 1, body)
                                        : engine::JobSystem::ScheduleSequential(3, body);
    // Then the mesh from the quads: sized by one job, filled in chunks by the next.
    engine::JobHandle sized = engine::JobSystem::Schedule([job] { job->PrepareMesh(); }, meshed);
    auto fill = [job](int chunk) { job->AssembleChunk(chunk); };
    handle = parallel ? engine::JobSystem::ScheduleParallelFor(job->assemblyChunks, 1, fill, sized)
                      : engine::JobSystem::ScheduleSequential(job->assemblyChunks, fill, sized);
}

std::optional<VoxelMeshData> MeshBuilder::GetVoxelObject(bool use32BitInt) {
    handle.Complete();
    // Read the count before the input is released on the next line.
    if (greedyJob.blocks) _slicesMeshed = greedyJob.blocks->SlicesMeshed();
    greedyJob.blocks.reset();
    std::string error = _error;
    // The first error found wins, so a stored start error is not hidden by "no mesh was started".
    if (error.empty() && _taken) error = "the mesh was already taken";
    if (error.empty() && handle.Failed()) error = "the mesh job failed";
    if (error.empty() && !greedyJob.quadIndex.IsCreated()) error = "no mesh was started";
    // The checks before this one guard the read of quadIndex[0], which needs a created array.
    if (error.empty() && greedyJob.quadIndex[0] > greedyJob.quads.Length())
        error = fmt::format("{} quads do not fit the quad array of {}", greedyJob.quadIndex[0],
                            greedyJob.quads.Length());
    if (error.empty()) {
        // Moves the mesh out without copying its data. The quad arrays stay until Dispose, and
        // _taken makes a second call fail instead of returning the emptied mesh.
        VoxelMeshData mesh = std::move(greedyJob.mesh);
        mesh.Finish(use32BitInt);
        _taken = true;
        return mesh;
    }
    greedyJob.quads.Dispose();
    greedyJob.quadIndex.Dispose();
    engine::Log::Error("ERROR BUILDING MESH! \n{}", error);
    return std::nullopt;
}

void MeshBuilder::Dispose() {
    // Wait first, since the jobs may still use everything released below.
    handle.Complete();
    greedyJob.blocks.reset();
    greedyJob.quads.Dispose();
    greedyJob.quadIndex.Dispose();
    greedyJob.mesh = VoxelMeshData();
}

}  // namespace Shardwell
