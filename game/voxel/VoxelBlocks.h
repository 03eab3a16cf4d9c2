#pragma once
// The cell array of a voxel grid, shared by every copy of its VoxelData.
//
// Cells are stored compactly: a 16-bit colour id per cell (0 for an empty cell, else 1 + the index of its
// exact colour in the grid's palette) and, per row along x, the filled bits. A cell's colour is looked up
// in the palette, so a cell costs a little over 2 bytes, and a page of ids that only ever held empty cells
// costs nothing (it is one shared page of zeros). An empty cell that still has a colour of its own (a
// released fragment keeps its colour) keeps it in a side page, made only where such cells are.
//
// Beside the cells it keeps the count of filled cells and the list of cells changed since the mesher last
// looked. All writes go through Set and its siblings so these stay true. Main thread only.
//
// The ids live in pages shared with the mesher: a mesh job reads a snapshot of the pages (one pointer per
// page, no copy of the cells), and a page a snapshot (or a copy of the grid) still holds is copied before it
// is written, so the grid may change while a job runs.

#include "game/voxel/Int3.h"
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
    // Distinct exact colours one grid can hold (ids are 16-bit, 0 is the empty cell).
    static constexpr int kMaxPalette = 65535;

    // count cells in one row (no shape: the mesher packs its own filled bits then).
    explicit VoxelBlocks(int count);
    // The cells of a grid of this size, all empty; the filled bits are kept by rows along x.
    explicit VoxelBlocks(Int3 size);
    explicit VoxelBlocks(std::vector<Voxel> cells);
    VoxelBlocks(Int3 size, std::span<const Voxel> cells);
    ~VoxelBlocks();
    VoxelBlocks(const VoxelBlocks&) = delete;
    VoxelBlocks& operator=(const VoxelBlocks&) = delete;

    // A new, independent grid with the same cells. Pages are shared until either side writes them.
    std::shared_ptr<VoxelBlocks> Clone() const;

    int Count() const { return _count; }
    Voxel operator[](int index) const;
    bool IsActive(int index) const { return ColorId(index) != 0; }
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
    // Colour of id k (k >= 1) is Palette()[k - 1]. The palette only grows.
    std::span<const engine::Color> Palette() const { return _palette; }
    // True when ids cannot stand for colour equality: two palette colours within the colour tolerance of
    // each other, or a colour that is not finite (never equal even to itself).
    bool ExactColorsNeeded() const { return _exactColorsNeeded; }

    // The size the filled bits are kept for (Int3{Count(), 1, 1} for a grid made from a count or a list).
    Int3 Shape() const { return _shape; }
    // Filled bits: row y + Y * z of RowWords() words, bit x of the row set when cell (x, y, z) is filled.
    int RowWords() const { return _rowWords; }
    std::span<const uint64_t> FilledBits() const { return _filled; }

    // Bytes the cells take (ids, filled bits, side colours, palette); pages shared with others count fully.
    size_t MemoryBytes() const;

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
    struct CloneTag {};
    VoxelBlocks(const VoxelBlocks& from, CloneTag);

    void Init(Int3 shape);
    void Fill(std::span<const Voxel> cells);
    uint16_t IdOf(const engine::Color& color);
    void Changed(int index);
    // Page `page` of the ids, copied first when a snapshot or another grid still holds it.
    uint16_t* WritablePage(size_t page);
    // The colour id an empty cell keeps (0: the empty cell's own black).
    uint16_t HiddenId(int index) const;
    void SetHiddenId(int index, uint16_t id);
    void SetFilledBit(int index, bool filled);

    struct ColorKey {
        uint32_t bits[4];
        bool operator==(const ColorKey&) const = default;
    };
    struct ColorKeyHash {
        size_t operator()(const ColorKey& k) const;
    };
    static ColorKey KeyOf(const engine::Color& color);
    static int64_t RedBucket(float r);
    bool HasNearTwin(const engine::Color& color) const;

    int _count = 0;
    Int3 _shape;
    int _rowWords = 0;
    std::vector<std::shared_ptr<uint16_t[]>> _pages;
    std::vector<std::unique_ptr<uint16_t[]>> _hidden;  // per page; null while every empty cell there is black
    std::vector<uint64_t> _filled;
    std::vector<engine::Color> _palette;
    std::unordered_map<ColorKey, uint16_t, ColorKeyHash> _lookup;
    std::unordered_map<int64_t, std::vector<uint16_t>> _redBuckets;  // palette ids by RedBucket
    // The last colour looked up: runs of one colour are the rule in models.
    ColorKey _lastKey{};
    uint16_t _lastId = 0;
    bool _haveLast = false;
    bool _paletteFullLogged = false;
    bool _exactColorsNeeded = false;
    int _activeCount = 0;
    std::vector<int> _changed;
    bool _changedOverflow = true;  // nothing has looked yet: the first reader takes everything
    std::shared_ptr<MeshCache> _meshCache;
};

}  // namespace Shardwell
