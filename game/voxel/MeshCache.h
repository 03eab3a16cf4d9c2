#pragma once
// The fast mesher's private copy of one grid, and the quads of every slice from its last meshing.
//
// Per axis d (u = d + 1, v = d + 2, mod 3) it keeps the colour ids layer by layer with u running fastest,
// and one bit per cell saying "filled", in rows of 64-bit words along u. A slice's faces are then a few word
// operations per row (filled here XOR filled in the next layer), and the greedy merge reads ids only where
// there is a face, contiguously. Slices whose two layers did not change since the last meshing keep their
// quads; a change copies only the changed cells.
//
// Output is exactly the plain cell-by-cell greedy algorithm's, quad for quad and in the same order, as long
// as equal colours have equal ids (VoxelBlocks::ExactColorsNeeded is false); the builders check that.
// Sync runs on the main thread while no job uses the cache; MeshSlice runs on workers, distinct slices at
// once.

#include "game/voxel/Int3.h"
#include "game/voxel/MeshQuad.h"

#include "engine/core/math/Color.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Shardwell {

class VoxelBlocks;

class MeshCache {
public:
    explicit MeshCache(Int3 size);

    Int3 Size() const { return _size; }
    bool Fits(int x, int y, int z) const { return _size == Int3{x, y, z}; }

    // Claimed by one builder from its start until its job has finished.
    bool TryAcquire() { return !_busy.exchange(true, std::memory_order_acq_rel); }
    void Release() { _busy.store(false, std::memory_order_release); }

    // Brings the copy up to date. takeChanges: read the grid's change list (the grid's own shared cache);
    // otherwise copy every cell (a private cache).
    void Sync(VoxelBlocks& blocks, bool takeChanges);

    // No more quads than this can come from the next meshing: the quads kept for unchanged slices plus
    // one per face of the changed ones. Main thread, after Sync.
    int QuadBound() const;

    // Marks every slice for meshing again (the copy itself stays).
    void Invalidate();

    // Slices of axis d are s = -1 .. Size[d] - 1; the face plane of slice s lies at s + 0.5.
    void MeshSlice(int d, int s);
    std::span<const MeshQuad> SliceQuads(int d, int s) const { return _quads[d][static_cast<size_t>(s + 1)]; }
    // Slices re-meshed by MeshSlice since the last Sync; tells what a rebuild really cost.
    int SlicesMeshedSinceSync() const { return _meshed.load(std::memory_order_relaxed); }

private:
    void FullCopy(const VoxelBlocks& blocks);
    void SetCell(int flat, uint16_t id);

    Int3 _size;
    int _words[3] = {0, 0, 0};  // 64-bit words per row of axis d
    // Axis d: index (layer * V + b) * U + a; axis 2 is the flat order. Left unset until the first full copy.
    std::unique_ptr<uint16_t[]> _ids[3];
    bool _copied = false;
    std::vector<uint64_t> _bits[3];
    std::vector<engine::Color> _palette;
    std::vector<std::vector<MeshQuad>> _quads[3];
    std::vector<uint8_t> _dirty[3];  // bytes, not vector<bool>: workers write neighbouring slices at once
    std::atomic<int> _meshed{0};
    std::atomic<bool> _busy{false};
};

}  // namespace Shardwell
