/*
 * Stores grid cells as pages of 16-bit palette ids and keeps the filled bits, the filled count and
 * the change list in step with them. Constructors run Init and then, if given cells, Fill, which
 * writes through Set just as SetActive and SetColor do. Set turns a colour into an id with IdOf,
 * gets a page from WritablePage, which copies it when someone else holds it, and reports the index
 * to Changed. A reader drains that list with TakeChanges; while the overflow flag is up nothing is
 * listed.
 */
#include "game/voxel/VoxelBlocks.h"

#include "game/voxel/MeshCache.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Shardwell {

namespace {

// Unbounded change lists cost more than looking at every cell again.
size_t ChangeLimit(size_t count) {
    // A grid of 32768 cells lists up to 4096 + 1024 = 5120 changes before it gives up.
    return count / 8 + 1024;
}

// Every page that has only ever held empty cells is this one; a write copies it first.
const std::shared_ptr<uint16_t[]>& ZeroPage() {
    // The static keeps a reference of its own, so a page slot pointing here sees a use count of at
    // least 2, and WritablePage copies instead of writing into zeros that other grids read.
    static const std::shared_ptr<uint16_t[]> page = std::make_shared<uint16_t[]>(size_t(VoxelBlocks::kPageCells));
    return page;
}

const engine::Color kEmptyColor = Voxel::Empty().color;

}  // namespace

size_t VoxelBlocks::ColorKeyHash::operator()(const ColorKey& k) const {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (uint32_t b : k.bits) h = (h ^ b) * 0x100000001b3ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

// Colours are matched by their bits, not by a tolerant compare: 0.0 and -0.0 get separate ids, and
// a NaN is found again if its bits are the same.
VoxelBlocks::ColorKey VoxelBlocks::KeyOf(const engine::Color& color) {
    static_assert(sizeof(engine::Color) == sizeof(ColorKey::bits));
    ColorKey key;
    std::memcpy(key.bits, &color, sizeof(key.bits));
    return key;
}

VoxelBlocks::VoxelBlocks(int count) { Init(Int3{std::max(0, count), 1, 1}); }

VoxelBlocks::VoxelBlocks(Int3 size) {
    Init(size.x > 0 && size.y > 0 && size.z > 0 ? size : Int3{});
}

VoxelBlocks::VoxelBlocks(std::vector<Voxel> cells) {
    Init(Int3{int(cells.size()), 1, 1});
    Fill(cells);
}

VoxelBlocks::VoxelBlocks(Int3 size, std::span<const Voxel> cells) {
    // A size that does not match the list, such as 2 x 3 x 4 with 20 cells, becomes one row of 20,
    // so Fill has a place for each cell.
    if (size.x > 0 && size.y > 0 && size.z > 0 && int64_t(size.x) * size.y * size.z == int64_t(cells.size()))
        Init(size);
    else
        Init(Int3{int(cells.size()), 1, 1});
    Fill(cells);
}

// Id pages are shared, but side pages are copied because SetHiddenId writes them in place. The
// change list, last colour and mesh cache keep their defaults, so the clone's first TakeChanges
// reports overflow.
VoxelBlocks::VoxelBlocks(const VoxelBlocks& from, CloneTag)
    : _count(from._count),
      _shape(from._shape),
      _rowWords(from._rowWords),
      _pages(from._pages),
      _filled(from._filled),
      _palette(from._palette),
      _lookup(from._lookup),
      _redBuckets(from._redBuckets),
      _paletteFullLogged(from._paletteFullLogged),
      _exactColorsNeeded(from._exactColorsNeeded),
      _activeCount(from._activeCount) {
    _hidden.resize(from._hidden.size());
    for (size_t p = 0; p < _hidden.size(); ++p)
        if (from._hidden[p]) {
            _hidden[p].reset(new uint16_t[kPageCells]);
            std::memcpy(_hidden[p].get(), from._hidden[p].get(), kPageCells * sizeof(uint16_t));
        }
}

VoxelBlocks::~VoxelBlocks() = default;

std::shared_ptr<VoxelBlocks> VoxelBlocks::Clone() const {
    return std::shared_ptr<VoxelBlocks>(new VoxelBlocks(*this, CloneTag{}));
}

void VoxelBlocks::Init(Int3 shape) {
    _shape = shape;
    _count = shape.x * shape.y * shape.z;
    // Each row starts on a fresh word: 65 cells along x take 2 words.
    _rowWords = (shape.x + 63) / 64;
    // Rounded up: 20000 cells take 2 pages, the second only partly used.
    _pages.assign((size_t(_count) + kPageCells - 1) >> kPageShift, ZeroPage());
    _hidden.clear();
    _hidden.resize(_pages.size());
    _filled.assign(size_t(_rowWords) * size_t(shape.y) * size_t(shape.z), 0);
    _activeCount = 0;
    _changed.clear();
    _changedOverflow = true;
}

void VoxelBlocks::Fill(std::span<const Voxel> cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
        const Voxel& v = cells[i];
        // Init left the cells empty and black, so only those that differ are written. An inactive
        // cell with its own colour must still go through Set, or that colour is lost.
        if (v.active || !(KeyOf(v.color) == KeyOf(kEmptyColor))) Set(int(i), v);
    }
}

Voxel VoxelBlocks::operator[](int index) const {
    Voxel v;
    const uint16_t id = ColorId(index);
    v.active = id != 0;
    const uint16_t colour = id != 0 ? id : HiddenId(index);
    if (colour != 0) v.color = _palette[size_t(colour) - 1];
    return v;
}

uint16_t VoxelBlocks::HiddenId(int index) const {
    const uint16_t* page = _hidden[size_t(index) >> kPageShift].get();
    return page ? page[size_t(index) & (kPageCells - 1)] : 0;
}

void VoxelBlocks::SetHiddenId(int index, uint16_t id) {
    std::unique_ptr<uint16_t[]>& page = _hidden[size_t(index) >> kPageShift];
    if (!page) {
        // A missing page already reads as 0, so storing 0 needs none. A page that is made starts
        // zeroed, so its other cells still read as black.
        if (id == 0) return;
        page.reset(new uint16_t[kPageCells]());
    }
    page[size_t(index) & (kPageCells - 1)] = id;
}

void VoxelBlocks::SetFilledBit(int index, bool filled) {
    const int X = _shape.x;
    // With 70 cells along x, index 135 is row 1, x 65: word 1 * 2 + 1 = 3, bit 1.
    const size_t row = size_t(index / X), x = size_t(index % X);
    uint64_t& word = _filled[row * size_t(_rowWords) + (x >> 6)];
    const uint64_t bit = 1ull << (x & 63);
    word = filled ? (word | bit) : (word & ~bit);
}

uint16_t VoxelBlocks::IdOf(const engine::Color& color) {
    const ColorKey key = KeyOf(color);
    if (_haveLast && key == _lastKey) return _lastId;
    uint16_t id = 0;
    auto it = _lookup.find(key);
    if (it != _lookup.end()) {
        id = it->second;
    } else if (static_cast<int>(_palette.size()) >= kMaxPalette) {
        // No id left: the nearest colour of the palette stands in.
        if (!_paletteFullLogged)
            engine::Log::Error("Voxel grid holds more than {} distinct colours; further colours take the "
                               "nearest one already held",
                               kMaxPalette);
        _paletteFullLogged = true;
        float best = std::numeric_limits<float>::infinity();
        for (size_t k = 0; k < _palette.size(); ++k) {
            const engine::Color d = _palette[k] - color;
            const float dist = d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a;
            // The id == 0 test takes the first entry even when its distance is not finite, so 0,
            // which means empty, is never returned for a filled cell.
            if (dist < best || id == 0) {
                best = dist;
                id = uint16_t(k + 1);
            }
        }
        return id;  // not remembered: the colour itself is not in the palette
    } else {
        if (!std::isfinite(color.r) || !std::isfinite(color.g) || !std::isfinite(color.b) ||
            !std::isfinite(color.a))
            _exactColorsNeeded = true;
        // Must run before the colour joins the palette, or it would find itself as its twin.
        if (!_exactColorsNeeded && HasNearTwin(color))
            _exactColorsNeeded = true;  // distinct bits, yet equal within tolerance
        _palette.push_back(color);
        id = static_cast<uint16_t>(_palette.size());
        _lookup.emplace(key, id);
        // Only HasNearTwin reads the buckets, and it is not asked again once the flag is up. The
        // test also keeps NaN out of the integer cast in RedBucket.
        if (!_exactColorsNeeded) _redBuckets[RedBucket(color.r)].push_back(id);
    }
    _lastKey = key;
    _lastId = id;
    _haveLast = true;
    return id;
}

// Colours within the tolerance differ by less than 1e-5 in red: only the neighbouring buckets of red can
// hold a twin, so a new colour is not compared with the whole palette.
int64_t VoxelBlocks::RedBucket(float r) {
    constexpr float kBucket = 1e-5f;
    // The clamp holds the quotient near 1e14 at most, which fits the 64-bit result.
    const float clamped = std::clamp(r, -1e9f, 1e9f);
    return int64_t(std::floor(clamped / kBucket));
}

bool VoxelBlocks::HasNearTwin(const engine::Color& color) const {
    if (std::fabs(color.r) >= 1e8f) {  // buckets too coarse out there: compare with all
        for (const engine::Color& other : _palette)
            if (other == color) return true;
        return false;
    }
    const int64_t bucket = RedBucket(color.r);
    for (int64_t b = bucket - 2; b <= bucket + 2; ++b) {
        auto it = _redBuckets.find(b);
        if (it == _redBuckets.end()) continue;
        for (uint16_t id : it->second)
            if (_palette[size_t(id) - 1] == color) return true;
    }
    return false;
}

// Set calls this for each change of id, so a cell changed twice is listed twice.
void VoxelBlocks::Changed(int index) {
    if (_changedOverflow) return;
    if (_changed.size() >= ChangeLimit(size_t(_count))) {
        _changed.clear();
        _changedOverflow = true;
        return;
    }
    _changed.push_back(index);
}

// The old id decides the bookkeeping: the count and the filled bit move only when the cell goes
// from empty to filled or back, so writing the same state twice does not count it twice.
void VoxelBlocks::Set(int index, const Voxel& voxel) {
    const uint16_t before = ColorId(index);
    if (voxel.active) {
        const uint16_t after = IdOf(voxel.color);
        if (before == 0) {
            ++_activeCount;
            SetFilledBit(index, true);
            SetHiddenId(index, 0);
        }
        // Stopping here avoids copying a shared page and listing a change for nothing. A cell that
        // was empty never stops here, as its new id is at least 1.
        if (after == before) return;
        WritablePage(size_t(index) >> kPageShift)[size_t(index) & (kPageCells - 1)] = after;
        Changed(index);
        return;
    }
    // An empty cell's colour goes to the side page only. Recolouring a cell that was already empty
    // is therefore not listed as a change.
    const uint16_t hidden = KeyOf(voxel.color) == KeyOf(kEmptyColor) ? 0 : IdOf(voxel.color);
    SetHiddenId(index, hidden);
    if (before == 0) return;
    --_activeCount;
    SetFilledBit(index, false);
    WritablePage(size_t(index) >> kPageShift)[size_t(index) & (kPageCells - 1)] = 0;
    Changed(index);
}

uint16_t* VoxelBlocks::WritablePage(size_t page) {
    std::shared_ptr<uint16_t[]>& ids = _pages[page];
    // Held by a snapshot or another grid too (or the shared page of zeros): write to a copy. Snapshots are
    // taken and dropped on the main thread, so the count is exact here.
    if (ids.use_count() > 1) {
        // The last page may be short: with 20000 cells, page 1 holds 3616 ids. The rest of the
        // copy stays unset, as no cell index reaches it.
        const size_t n = std::min<size_t>(kPageCells, size_t(_count) - page * kPageCells);
        std::shared_ptr<uint16_t[]> copy(new uint16_t[kPageCells]);
        std::memcpy(copy.get(), ids.get(), n * sizeof(uint16_t));
        ids = std::move(copy);
    }
    return ids.get();
}

void VoxelBlocks::SetActive(int index, bool active) {
    // Reading the whole cell first carries its colour through Set, so a cell emptied and filled
    // again gets the same colour back.
    Voxel v = (*this)[index];
    v.active = active;
    Set(index, v);
}

void VoxelBlocks::SetColor(int index, const engine::Color& color) {
    Voxel v = (*this)[index];
    v.color = color;
    Set(index, v);
}

size_t VoxelBlocks::MemoryBytes() const {
    size_t bytes = sizeof(*this) + _filled.size() * sizeof(uint64_t) +
                   _palette.size() * (sizeof(engine::Color) + sizeof(ColorKey) + sizeof(uint16_t) + 16);
    for (size_t p = 0; p < _pages.size(); ++p) {
        bytes += sizeof(_pages[p]) + sizeof(_hidden[p]);
        if (_pages[p] != ZeroPage()) bytes += kPageCells * sizeof(uint16_t);
        if (_hidden[p]) bytes += kPageCells * sizeof(uint16_t);
    }
    return bytes;
}

// Lowering the flag starts the recording of single changes. When overflowed is true the list is
// empty, so it cannot be used as a partial answer.
VoxelBlocks::Changes VoxelBlocks::TakeChanges() {
    Changes out;
    out.cells.swap(_changed);
    out.overflowed = _changedOverflow;
    _changedOverflow = false;
    return out;
}

std::shared_ptr<MeshCache> VoxelBlocks::SharedMeshCache(int sizeX, int sizeY, int sizeZ) {
    if (!_meshCache || !_meshCache->Fits(sizeX, sizeY, sizeZ)) {
        // The old cache lives on for whoever still holds its pointer.
        _meshCache = std::make_shared<MeshCache>(Int3{sizeX, sizeY, sizeZ});
        // A new cache starts from every cell.
        _changed.clear();
        _changedOverflow = true;
    }
    return _meshCache;
}

}  // namespace Shardwell
