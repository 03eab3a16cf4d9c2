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
#include "engine/jobs/NativeArray.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Shardwell {

class MeshInput {
public:
    enum class Path { Fast, Plain };

    // Main thread. Check IsValid before scheduling work on it.
    MeshInput(const VoxelData& chunk, engine::Allocator allocator, Path path = Path::Fast);
    ~MeshInput();
    MeshInput(const MeshInput&) = delete;
    MeshInput& operator=(const MeshInput&) = delete;

    bool IsValid() const { return _error.empty(); }
    const std::string& Error() const { return _error; }
    Int3 Size() const { return _size; }
    int ActiveCells() const { return _active; }
    // Room a fixed quad array needs: 6 per filled cell bounds every grid; the fast path knows a tighter
    // bound (one per face of a changed slice, plus the quads kept for the others).
    int QuadCapacity() const;
    Path UsedPath() const { return _cache ? Path::Fast : Path::Plain; }
    // Slices of axis 0, 1, 2: X + 1, Y + 1, Z + 1; all together X + Y + Z + 3.
    int SliceCount() const { return _size.x + _size.y + _size.z + 3; }
    // Which axis and slice a flat slice number k stands for (k < X + 1: axis 0, slice k - 1; and so on).
    void SliceOf(int k, int& d, int& s) const;

    // Worker. Quads of slice s (-1 .. Size[d] - 1) of axis d in emission order; valid until the same slice is
    // meshed again. scratch is the caller's buffer for the plain path. Distinct slices may run at once.
    std::span<const MeshQuad> MeshSlice(int d, int s, std::vector<MeshQuad>& scratch);

    // Slices meshed anew (fast path); the rest came from the cache.
    int SlicesMeshed() const { return _cache ? _cache->SlicesMeshedSinceSync() : SliceCount(); }

private:
    Int3 _size;
    int _active = 0;
    std::string _error;
    std::shared_ptr<MeshCache> _cache;
    bool _sharedCache = false;
    engine::NativeArray<TempBlock> _blocks;
};

}  // namespace Shardwell
