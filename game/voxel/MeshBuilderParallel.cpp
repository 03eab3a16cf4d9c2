/*
 * Chains up to four stages on greedyJob: the input's copy, the meshing of slices, the sizing of
 * the mesh and its filling in chunks. Quads travel in one of two ways, chosen at the start: they
 * stay with the input and are found through runs, or they go into the quads array. GetVoxelObject
 * waits for the chain, lets go of the input and moves the finished mesh out.
 */
#include "game/voxel/MeshBuilderParallel.h"

#include "game/voxel/VoxelRenderJob.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

#include <exception>

namespace Shardwell {

MeshBuilderParallel::~MeshBuilderParallel() {
    Dispose();
}

void MeshBuilderParallel::StartMeshDrawing(const VoxelData& chunk, const std::array<int, 4>& meshIndexes,
                                           engine::Allocator allocator, bool parallel) {
    (void)meshIndexes;
    try {
        greedyJob.blocks = std::make_unique<MeshInput>(chunk, allocator, MeshInput::Path::Fast, true);
        if (!greedyJob.blocks->IsValid()) {
            _error = greedyJob.blocks->Error();
            greedyJob.blocks.reset();
            return;
        }
        greedyJob.chunkSize = greedyJob.blocks->Size();
        // Quads that stay in the cache are read in place; others are copied into the array. Only slots
        // below the counter are ever read, so the array is not cleared.
        const bool inPlace = greedyJob.blocks->QuadsStay();
        greedyJob.quads =
            engine::NativeArray<MeshQuad>(inPlace ? 0 : greedyJob.blocks->QuadCapacity(), allocator,
                                          engine::NativeArrayOptions::UninitializedMemory);
        greedyJob.quadIndex = engine::NativeArray<int>(1, allocator);
        // One run per slice when quads are read in place, none otherwise; GetVoxelObject uses the
        // empty list to tell the two ways apart.
        greedyJob.runs.assign(inPlace ? size_t(greedyJob.blocks->SliceCount()) : 0, SliceRun{});
        // The array's length cannot set the number of chunks here, as it is 0 when quads are read
        // in place. The filled cells give the estimate: 4000 of them pass 500 to ChunksFor.
        greedyJob.assemblyChunks = VoxelRenderJob::ChunksFor(greedyJob.blocks->ActiveCells() / 8);
        greedyJob.mesh = VoxelMeshData();
    } catch (const std::exception& e) {
        // Nothing has been scheduled yet, so dropping the input is enough; the message waits for
        // GetVoxelObject.
        _error = e.what();
        greedyJob.blocks.reset();
        return;
    }
    VoxelRenderJobParallel* job = &greedyJob;
    auto body = [job](int index) { job->Execute(index); };
    int count = greedyJob.blocks->SliceCount();
    // The cache's copy (when one is due) runs on workers first, not on the main thread.
    engine::JobHandle copied = greedyJob.blocks->ScheduleCopy(parallel);
    // A grid of 32 x 32 x 32 has 99 slices, which is more than one batch of 64. Meshing waits for
    // copied, since it reads the input that the copy prepares.
    engine::JobHandle meshed = parallel
                                   ? engine::JobSystem::ScheduleParallelFor(count, kBatchSize, body, copied)
                                   : engine::JobSystem::ScheduleSequential(count, body, copied);
    // Then the mesh from the quads: sized by one job, filled in chunks by the next.
    engine::JobHandle sized = engine::JobSystem::Schedule([job] { job->PrepareMesh(); }, meshed);
    auto fill = [job](int chunk) { job->AssembleChunk(chunk); };
    handle = parallel ? engine::JobSystem::ScheduleParallelFor(job->assemblyChunks, 1, fill, sized)
                      : engine::JobSystem::ScheduleSequential(job->assemblyChunks, fill, sized);
}

std::optional<VoxelMeshData> MeshBuilderParallel::GetVoxelObject(bool use32BitInt) {
    handle.Complete();
    // Failed is asked after Complete, when the outcome is settled, and Discard must come before
    // the reset that destroys the input.
    if (greedyJob.blocks && handle.Failed()) greedyJob.blocks->Discard();
    if (greedyJob.blocks) _slicesMeshed = greedyJob.blocks->SlicesMeshed();
    greedyJob.blocks.reset();
    std::string error = _error;
    if (error.empty() && _taken) error = "the mesh was already taken";
    if (error.empty() && handle.Failed()) error = "the mesh job failed";
    if (error.empty() && !greedyJob.quadIndex.IsCreated()) error = "no mesh was started";
    // The limit matters only for copied quads. In place the array has length 0, so without the
    // test on runs every mesh with quads would be refused.
    if (error.empty() && greedyJob.runs.empty() && greedyJob.quadIndex[0] > greedyJob.quads.Length())
        error = fmt::format("{} quads do not fit the quad array of {}", greedyJob.quadIndex[0],
                            greedyJob.quads.Length());
    if (error.empty()) {
        VoxelMeshData mesh = std::move(greedyJob.mesh);
        mesh.Finish(use32BitInt);
        // The arrays are still there after success, so this flag is what stops a second call from
        // handing out the emptied mesh.
        _taken = true;
        return mesh;
    }
    greedyJob.quads.Dispose();
    greedyJob.quadIndex.Dispose();
    engine::Log::Error("ERROR BUILDING MESH! \n{}", error);
    return std::nullopt;
}

void MeshBuilderParallel::Dispose() {
    handle.Complete();
    // Repeats the step from GetVoxelObject for a builder that is dropped without its mesh being
    // fetched; if it was fetched, blocks is already null.
    if (greedyJob.blocks && handle.Failed()) greedyJob.blocks->Discard();
    greedyJob.blocks.reset();
    greedyJob.quads.Dispose();
    greedyJob.quadIndex.Dispose();
    greedyJob.runs.clear();
    greedyJob.mesh = VoxelMeshData();
}

}  // namespace Shardwell
