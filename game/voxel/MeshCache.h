#pragma once
// The fast mesher's view of one grid (filled bits, and a snapshot of the colour ids while it meshes), and the
// quads of every slice from its last meshing.
//
// Per axis d (u = d + 1, v = d + 2, mod 3) it keeps one bit per cell saying "filled", layer by layer in rows
// of 64-bit words along u. A slice's faces are then a few word operations per row (filled here XOR filled in
// the next layer), and the greedy merge reads colour ids only where there is a face. The ids are not copied:
// each meshing reads a snapshot of the grid's id pages (VoxelBlocks::IdSnapshot), held from Sync to Release.
// Slices whose two layers did not change since the last meshing keep their quads; a change updates only the
// changed cells' bits.
//
// Output is exactly the plain cell-by-cell greedy algorithm's, quad for quad and in the same order, as long
// as equal colours have equal ids (VoxelBlocks::ExactColorsNeeded is false); the builders check that.
// Sync runs on the main thread while no job uses the cache; MeshSlice runs on workers, distinct slices at
// once.

#include "game/voxel/Int3.h"
#include "game/voxel/MeshQuad.h"
#include "game/voxel/PackedQuad.h"
#include "game/voxel/VoxelMeshData.h"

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
    static constexpr int PageShift() { return kPageShift; }
    bool Fits(int x, int y, int z) const { return _size == Int3{x, y, z}; }

    // Claimed by one builder from its start until its job has finished.
    bool TryAcquire() { return !_busy.exchange(true, std::memory_order_acq_rel); }
    // Main thread, once no job reads the cache: lets go of the id snapshot.
    void Release();

    // Brings the copy up to date. takeChanges: read the grid's change list (the grid's own shared cache);
    // otherwise copy every cell (a private cache). A copy of every cell is left to do (CopyPending), for the
    // caller to run before any meshing: CopyAll, or on workers every CopyPlane (any order, at once) before
    // every CopyColumn. TakeCopy (main thread) says the caller has taken it on.
    void Sync(VoxelBlocks& blocks, bool takeChanges);
    bool CopyPending() const { return _copyPending; }
    void TakeCopy() { _copyPending = false; }
    void CopyAll();
    void CopyPlane(int z);   // z < Size().z
    void CopyColumn(int y);  // y < Size().y

    // Marks every slice for meshing again (the copy itself stays).
    void Invalidate();
    // After a failed job: nothing in the cache is trusted; the next Sync copies every cell again.
    void Forget() { _copied = false; }

    // Slices of axis d are s = -1 .. Size[d] - 1; the face plane of slice s lies at s + 0.5.
    void MeshSlice(int d, int s);
    std::span<const PackedQuad> SliceQuads(int d, int s) const { return _quads[d][static_cast<size_t>(s + 1)]; }
    // Colour of id k (k >= 1) is Palette()[k - 1], as the grid had it at the last Sync.
    std::span<const engine::Color> Palette() const { return _palette; }
    // The mesh parts of the last parts build (VoxelMeshParts: bands of `band` slices per axis). A band's
    // part is stale once any of its slices was meshed anew since the part was made, by any build.
    using Part = std::shared_ptr<const VoxelMeshData>;
    // Worker: whether band `band` of axis d needs making again; clears the marks of its slices.
    bool TakeBandChanges(int d, int band, int bandSlices);
    Part& BandPart(int d, int band) { return _parts[d][size_t(band)]; }
    // Main thread, before a parts build: room for every band's part.
    void PrepareParts(int bandSlices);

    // Slices re-meshed by MeshSlice since the last Sync; tells what a rebuild really cost.
    int SlicesMeshedSinceSync() const { return _meshed.load(std::memory_order_relaxed); }

private:
    void StartFullCopy();
    void SetCell(int flat, bool filled);
    uint16_t Id(size_t flat) const { return _pages[flat >> kPageShift][flat & (kPageCells - 1)]; }
    // How many of the n cells from flat on, stepping step, have id key.
    int MatchIds(size_t flat, size_t step, int n, uint16_t key) const;

    static constexpr int kPageShift = 14;  // VoxelBlocks::kPageShift (checked where both are seen)
    static constexpr size_t kPageCells = size_t(1) << kPageShift;

    Int3 _size;
    size_t _stride[3] = {0, 0, 0};  // flat index step along x, y, z
    int _words[3] = {0, 0, 0};      // 64-bit words per row of axis d
    std::vector<std::shared_ptr<const uint16_t[]>> _snapshot;
    std::vector<const uint16_t*> _pages;  // the snapshot's pages
    bool _copied = false;
    bool _copyPending = false;
    bool _bitsCopied = false;  // axis 2's bits came from the grid: the pending copy only turns them
    std::vector<uint64_t> _bits[3];
    std::vector<engine::Color> _palette;
    std::vector<std::vector<PackedQuad>> _quads[3];
    std::vector<uint8_t> _dirty[3];  // bytes, not vector<bool>: workers write neighbouring slices at once
    std::vector<uint8_t> _sinceParts[3];  // slice meshed anew since its band's part was made
    std::vector<Part> _parts[3];
    std::atomic<int> _meshed{0};
    std::atomic<bool> _busy{false};
};

}  // namespace Shardwell
