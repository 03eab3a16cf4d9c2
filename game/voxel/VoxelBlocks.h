#pragma once
// The cell array of a voxel grid, shared by every copy of its VoxelData.
//
// Beside the cells it keeps what the mesher needs to be fast: a colour id per cell (0 for an empty cell, else
// 1 + the index of its exact colour in a small palette), the count of filled cells, and the list of cells
// changed since the mesher last looked. All writes go through Set and its siblings so these stay true.
// Main thread only.
//
// The ids live in pages shared with the mesher: a mesh job reads a snapshot of the pages (one pointer per
// page, no copy of the cells), and a page a snapshot still holds is copied before it is written, so the
// grid may change while a job runs.

#include "game/voxel/Voxel.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace Shardwell {

class MeshCache;

class VoxelBlocks {
public:
    // Distinct exact colours the fast mesher tracks; a grid with more is meshed by the plain path.
    static constexpr int kMaxPalette = 4096;

    explicit VoxelBlocks(int count);
    explicit VoxelBlocks(std::vector<Voxel> cells);
    ~VoxelBlocks();
    VoxelBlocks(const VoxelBlocks&) = delete;
    VoxelBlocks& operator=(const VoxelBlocks&) = delete;

    int Count() const { return static_cast<int>(_cells.size()); }
    const Voxel& operator[](int index) const { return _cells[static_cast<size_t>(index)]; }
    std::span<const Voxel> Cells() const { return _cells; }
    int ActiveCount() const { return _activeCount; }

    void Set(int index, const Voxel& voxel);
    // Writes the empty cell.
    void Clear(int index) { Set(index, Voxel::Empty()); }
    // Changes only the filled flag; the colour stays (released fragments keep theirs).
    void SetActive(int index, bool active);
    void SetColor(int index, const engine::Color& color);

    // The fast mesher's view. ColorId is 0 for an empty cell.
    static constexpr int kPageShift = 14;
    static constexpr int kPageCells = 1 << kPageShift;
    using IdPage = std::shared_ptr<const uint16_t[]>;
    uint16_t ColorId(int index) const {
        return _pages[size_t(index) >> kPageShift][size_t(index) & (kPageCells - 1)];
    }
    // The ids as they are now, cells [k * kPageCells, (k + 1) * kPageCells) in page k; later writes to the
    // grid leave the snapshot as it was.
    std::vector<IdPage> IdSnapshot() const { return {_pages.begin(), _pages.end()}; }
    // Colour of id k (k >= 1) is Palette()[k - 1].
    std::span<const engine::Color> Palette() const { return _palette; }
    // True when ids cannot stand for colour equality: two palette colours within the colour tolerance of
    // each other, a colour that is not finite (never equal even to itself), or more than kMaxPalette colours.
    bool ExactColorsNeeded() const { return _exactColorsNeeded; }

    // Cells changed since the last TakeChanges; overflowed when there were too many to list, and the
    // reader must then look at every cell.
    struct Changes {
        std::vector<int> cells;
        bool overflowed = false;
    };
    Changes TakeChanges();

    // The mesher's private copy of this grid, kept between meshings (created on first use).
    std::shared_ptr<MeshCache> SharedMeshCache(int sizeX, int sizeY, int sizeZ);

private:
    uint16_t IdOf(const engine::Color& color);
    void Changed(int index);
    void Rebuild();
    // Page `page` of the ids, copied first when a snapshot still holds it.
    uint16_t* WritablePage(size_t page);

    struct ColorKey {
        uint32_t bits[4];
        bool operator==(const ColorKey&) const = default;
    };
    struct ColorKeyHash {
        size_t operator()(const ColorKey& k) const;
    };

    std::vector<Voxel> _cells;
    std::vector<std::shared_ptr<uint16_t[]>> _pages;
    std::vector<engine::Color> _palette;
    std::unordered_map<ColorKey, uint16_t, ColorKeyHash> _lookup;
    bool _exactColorsNeeded = false;
    int _activeCount = 0;
    std::vector<int> _changed;
    bool _changedOverflow = true;  // nothing has looked yet: the first reader takes everything
    std::shared_ptr<MeshCache> _meshCache;
};

}  // namespace Shardwell
