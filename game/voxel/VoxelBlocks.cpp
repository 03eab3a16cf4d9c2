#include "game/voxel/VoxelBlocks.h"

#include "game/voxel/MeshCache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Shardwell {

namespace {

// Unbounded change lists cost more than looking at every cell again.
size_t ChangeLimit(size_t count) {
    return count / 8 + 1024;
}

}  // namespace

size_t VoxelBlocks::ColorKeyHash::operator()(const ColorKey& k) const {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (uint32_t b : k.bits) h = (h ^ b) * 0x100000001b3ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

VoxelBlocks::VoxelBlocks(int count) : _cells(static_cast<size_t>(count < 0 ? 0 : count)) {
    Rebuild();
}

VoxelBlocks::VoxelBlocks(std::vector<Voxel> cells) : _cells(std::move(cells)) {
    Rebuild();
}

VoxelBlocks::~VoxelBlocks() = default;

void VoxelBlocks::Rebuild() {
    _pages.clear();
    for (size_t first = 0; first < _cells.size(); first += kPageCells)
        _pages.push_back(std::make_shared<uint16_t[]>(std::min<size_t>(kPageCells, _cells.size() - first)));
    _activeCount = 0;
    // Runs of one colour are the rule in models: remember the last colour to skip most lookups.
    ColorKey last{};
    uint16_t lastId = 0;
    bool haveLast = false;
    for (size_t i = 0; i < _cells.size(); ++i) {
        const Voxel& v = _cells[i];
        if (!v.active) continue;
        ++_activeCount;
        ColorKey key;
        std::memcpy(key.bits, &v.color, sizeof(key.bits));
        if (!haveLast || !(key == last)) {
            last = key;
            lastId = IdOf(v.color);
            haveLast = true;
        }
        _pages[i >> kPageShift][i & (kPageCells - 1)] = lastId;
    }
    _changed.clear();
    _changedOverflow = true;
}

uint16_t VoxelBlocks::IdOf(const engine::Color& color) {
    static_assert(sizeof(engine::Color) == sizeof(ColorKey::bits));
    ColorKey key;
    std::memcpy(key.bits, &color, sizeof(key.bits));
    auto it = _lookup.find(key);
    if (it != _lookup.end()) return it->second;
    if (static_cast<int>(_palette.size()) >= kMaxPalette) {
        // Out of ids: the plain mesher takes over, which compares colours cell by cell; any non-zero id will
        // do.
        _exactColorsNeeded = true;
        return uint16_t(kMaxPalette + 1);
    }
    if (!std::isfinite(color.r) || !std::isfinite(color.g) || !std::isfinite(color.b) ||
        !std::isfinite(color.a))
        _exactColorsNeeded = true;
    for (const engine::Color& other : _palette)
        if (other == color) _exactColorsNeeded = true;  // distinct bits, yet equal within tolerance
    _palette.push_back(color);
    uint16_t id = static_cast<uint16_t>(_palette.size());
    _lookup.emplace(key, id);
    return id;
}

void VoxelBlocks::Changed(int index) {
    if (_changedOverflow) return;
    if (_changed.size() >= ChangeLimit(_cells.size())) {
        _changed.clear();
        _changedOverflow = true;
        return;
    }
    _changed.push_back(index);
}

void VoxelBlocks::Set(int index, const Voxel& voxel) {
    Voxel& cell = _cells[static_cast<size_t>(index)];
    uint16_t before = ColorId(index);
    _activeCount += int(voxel.active) - int(cell.active);
    cell = voxel;
    uint16_t after = voxel.active ? IdOf(voxel.color) : 0;
    if (after == before) return;
    WritablePage(size_t(index) >> kPageShift)[size_t(index) & (kPageCells - 1)] = after;
    Changed(index);
}

uint16_t* VoxelBlocks::WritablePage(size_t page) {
    std::shared_ptr<uint16_t[]>& ids = _pages[page];
    // Held by a snapshot too (a mesh job reading it): write to a copy. Snapshots are taken and dropped on
    // the main thread, so the count is exact here.
    if (ids.use_count() > 1) {
        const size_t n = std::min<size_t>(kPageCells, _cells.size() - page * kPageCells);
        std::shared_ptr<uint16_t[]> copy(new uint16_t[n]);
        std::memcpy(copy.get(), ids.get(), n * sizeof(uint16_t));
        ids = std::move(copy);
    }
    return ids.get();
}

void VoxelBlocks::SetActive(int index, bool active) {
    Voxel v = _cells[static_cast<size_t>(index)];
    v.active = active;
    Set(index, v);
}

void VoxelBlocks::SetColor(int index, const engine::Color& color) {
    Voxel v = _cells[static_cast<size_t>(index)];
    v.color = color;
    Set(index, v);
}

VoxelBlocks::Changes VoxelBlocks::TakeChanges() {
    Changes out;
    out.cells.swap(_changed);
    out.overflowed = _changedOverflow;
    _changedOverflow = false;
    return out;
}

std::shared_ptr<MeshCache> VoxelBlocks::SharedMeshCache(int sizeX, int sizeY, int sizeZ) {
    if (!_meshCache || !_meshCache->Fits(sizeX, sizeY, sizeZ)) {
        _meshCache = std::make_shared<MeshCache>(Int3{sizeX, sizeY, sizeZ});
        // A new cache starts from every cell.
        _changed.clear();
        _changedOverflow = true;
    }
    return _meshCache;
}

}  // namespace Shardwell
