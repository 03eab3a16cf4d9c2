#pragma once
// What a mesh job reads: its own copy of the grid taken when the job starts, so the main thread may change
// the grid while the job runs. Two kinds of copy:
// - fast: the grid's shared MeshCache brought up to date (only the cells changed since the last meshing
//   are copied, and only slices they touch are meshed again); a second builder started on the same grid while
//   the first still runs gets a private cache filled from every cell;
// - plain: the TempBlock array (one per cell, colour of each filled cell), meshed cell by cell
//   with full colour comparisons; used when ids cannot stand for colour equality.
// Both give the same quads in the same order.

#include "game/voxel/Int3.h"
#include "game/voxel/MeshCache.h"
#include "game/voxel/MeshQuad.h"
#include "game/voxel/TempBlock.h"
#include "game/voxel/VoxelData.h"

#include "engine/jobs/Allocator.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/NativeArray.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Shardwell {

class MeshInput {
public:
    enum class Path { Fast, Plain };

    // Main thread. Check IsValid before scheduling work on it. copyLater: a copy of every cell the fast
    // path needs is left for ScheduleCopy, so it can run on workers; otherwise it is made here.
    MeshInput(const VoxelData& chunk, engine::Allocator allocator, Path path = Path::Fast,
              bool copyLater = false);
    ~MeshInput();
    MeshInput(const MeshInput&) = delete;
    MeshInput& operator=(const MeshInput&) = delete;

    bool IsValid() const { return _error.empty(); }
    // Main thread: schedules the copy left by copyLater (spread over workers, or one job on one worker);
    // meshing must wait for the handle. An empty handle when there is nothing to copy.
    engine::JobHandle ScheduleCopy(bool spread);
    const std::string& Error() const { return _error; }
    Int3 Size() const { return _size; }
    int ActiveCells() const { return _active; }
    // Room a fixed quad array needs: 6 per filled cell bounds every grid.
    int QuadCapacity() const;
    // The fast path's quads stay valid in the cache until its next meshing, so jobs may read them in place.
    bool QuadsStay() const { return _cache != nullptr; }
    Path UsedPath() const { return _cache ? Path::Fast : Path::Plain; }
    // Slices of axis 0, 1, 2: X + 1, Y + 1, Z + 1; all together X + Y + Z + 3.
    int SliceCount() const { return _size.x + _size.y + _size.z + 3; }
    // Which axis and slice a flat slice number k stands for (k < X + 1: axis 0, slice k - 1; and so on).
    void SliceOf(int k, int& d, int& s) const;
    int SliceIndex(int d, int s) const {
        return s + 1 + (d > 0 ? _size.x + 1 : 0) + (d > 1 ? _size.y + 1 : 0);
    }

    // Worker. Quads of slice s (-1 .. Size[d] - 1) of axis d in emission order; valid until the same slice is
    // meshed again. scratch is the caller's buffer for the plain path (and for the unpacked quads of the
    // fast one). Distinct slices may run at once.
    std::span<const MeshQuad> MeshSlice(int d, int s, std::vector<MeshQuad>& scratch);
    // Worker, fast path only (QuadsStay): the slice's quads as the cache keeps them, packed; colours by
    // Palette().
    std::span<const PackedQuad> MeshPackedSlice(int d, int s) {
        _cache->MeshSlice(d, s);
        return _cache->SliceQuads(d, s);
    }
    std::span<const engine::Color> Palette() const { return _cache->Palette(); }
    // The fast path's cache (null on the plain path).
    MeshCache* Cache() const { return _cache.get(); }

    // Main thread, after a job on this input failed: the grid's cache starts over at its next use.
    void Discard() {
        if (_cache) _cache->Forget();
    }

    // Slices meshed anew (fast path); the rest came from the cache.
    int SlicesMeshed() const { return _cache ? _cache->SlicesMeshedSinceSync() : SliceCount(); }

private:
    static constexpr int kCopyBatch = 8;

    Int3 _size;
    int _active = 0;
    std::string _error;
    std::shared_ptr<MeshCache> _cache;
    bool _sharedCache = false;
    engine::NativeArray<TempBlock> _blocks;
};

}  // namespace Shardwell
