#pragma once
// The voxel mesher: a grid's greedy mesh built on jobs, by one of three variants (MeshMode) that give the
// same faces.
// - Safe: a single job on one worker appending to growable lists, so no capacity can run out. The first
//   build of every voxel object uses it.
// - Normal: a job of three indices, one axis each.
// - Fast: one job index per slice (X + Y + Z + 3), in batches of 64.
// Normal and Fast run on one worker or spread over workers (quad order then follows the workers). Quads the
// grid's mesh cache holds are read in place; otherwise they are copied into an array with room for every
// quad the grid can yield: 6 per filled cell bounds any grid (3 per cell is too small for thin or checkered
// grids). It is reserved, not touched, so only the quads really written cost memory. Their mesh is then
// assembled from the quads on the workers too.
//
// The jobs read the grid as it was at Start. One build per Start: Start, poll IsCompleted, Take once,
// Dispose (the destructor disposes too). Main thread only.

#include "game/voxel/MeshMode.h"
#include "game/voxel/VoxelData.h"
#include "game/voxel/VoxelMeshData.h"
#include "game/voxel/VoxelMeshParts.h"

#include "engine/jobs/Allocator.h"
#include "engine/jobs/JobHandle.h"

#include <memory>
#include <optional>
#include <string>

namespace Shardwell {

class MeshInput;

class Mesher {
public:
    Mesher();
    ~Mesher();
    Mesher(const Mesher&) = delete;
    Mesher& operator=(const Mesher&) = delete;

    // spread: Normal and Fast over the workers; Safe always runs on one.
    void Start(const VoxelData& grid, MeshMode mode, engine::Allocator allocator, bool spread = false);
    bool IsCompleted() const { return _handle.IsCompleted(); }
    // Spread builds: runs the work no worker has claimed yet on the calling thread and returns when none
    // is left (workers may still be finishing theirs). Take and TakeParts do this before they wait, so the
    // main thread works rather than only waits.
    void Help();
    // Waits for the jobs and hands over their mesh. Nothing (after logging "ERROR BUILDING MESH!") when the
    // build failed, none was started or the mesh was taken already.
    std::optional<VoxelMeshData> Take(bool use32BitInt);

    // The same build held as parts (VoxelMeshParts): parts whose slices did not change since the grid's last
    // parts build are kept as they were, so after a hit only a few are made again. Fast path; a grid that
    // needs the plain path comes back as one part. Take the result with TakeParts.
    void StartParts(const VoxelData& grid, engine::Allocator allocator, bool spread, bool use32BitInt);
    std::optional<VoxelMeshParts> TakeParts();
    void Dispose();

    // Slices the jobs meshed anew; the others came unchanged from the grid's cache.
    int SlicesMeshed() const { return _slicesMeshed; }
    // Whether the build still holds its buffers (a failed Take and Dispose release them).
    bool HoldsBuffers() const;

    class Variant;  // in Mesher.cpp

private:
    void StartWith(const VoxelData& grid, MeshMode mode, engine::Allocator allocator, bool spread,
                   std::optional<bool> parts);

    std::unique_ptr<Variant> _variant;
    std::unique_ptr<MeshInput> _input;
    engine::JobHandle _handle;
    std::string _error;
    int _slicesMeshed = 0;
    bool _taken = false;
    bool _parts = false;  // the variant builds parts
    bool _use32BitInt = false;
};

}  // namespace Shardwell
