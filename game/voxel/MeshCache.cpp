#include "game/voxel/MeshCache.h"

#include "game/voxel/VoxelBlocks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(Shardwell::MeshCache::PageShift() == Shardwell::VoxelBlocks::kPageShift);

namespace Shardwell {

namespace {

inline uint64_t RangeMask(int lo, int hi) {  // bits [lo, hi) of one word, 0 <= lo < hi <= 64
    uint64_t upper = hi == 64 ? ~0ull : ((1ull << hi) - 1);
    return upper & ~((1ull << lo) - 1);
}

inline bool TestRange(const uint64_t* row, int a, int w) {
    int end = a + w;
    while (a < end) {
        int wi = a >> 6;
        int hi = std::min(end - (wi << 6), 64);
        uint64_t m = RangeMask(a & 63, hi);
        if ((row[wi] & m) != m) return false;
        a = (wi << 6) + hi;
    }
    return true;
}

inline void ClearRange(uint64_t* row, int a, int w) {
    int end = a + w;
    while (a < end) {
        int wi = a >> 6;
        int hi = std::min(end - (wi << 6), 64);
        row[wi] &= ~RangeMask(a & 63, hi);
        a = (wi << 6) + hi;
    }
}

// Consecutive set bits from a (set) onward. Bits past the row's end are never set.
inline int RunLength(const uint64_t* row, int a, int words) {
    int wi = a >> 6;
    int avail = 64 - (a & 63);
    uint64_t w = row[wi] >> (a & 63);
    int n = 0;
    for (;;) {
        int ones = std::countr_one(w);
        if (ones < avail) return n + ones;
        n += avail;
        if (++wi >= words) return n;
        w = row[wi];
        avail = 64;
    }
}

// Packs "id != 0" of one row of ids into words. With SSE2, sixteen ids per step (compare with zero, narrow
// to bytes, gather the byte signs); otherwise four: the high bit of each 16-bit lane is set when the lane is
// not zero, and one multiply gathers the four high bits into a nibble.
void PackRow(const uint16_t* ids, int count, uint64_t* out, int words) {
    for (int wi = 0; wi < words; ++wi) {
        int n = std::min(64, count - wi * 64);
        const uint16_t* p = ids + wi * 64;
        uint64_t w = 0;
        int k = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; k + 16 <= n; k += 16) {
            __m128i lo = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), zero);
            __m128i hi = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 8)), zero);
            uint32_t empty = uint32_t(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)));
            w |= uint64_t(~empty & 0xffffu) << k;
        }
#endif
        for (; k + 4 <= n; k += 4) {
            uint64_t x;
            std::memcpy(&x, p + k, sizeof(x));
            if constexpr (std::endian::native != std::endian::little) {
                x = uint64_t(p[k]) | uint64_t(p[k + 1]) << 16 | uint64_t(p[k + 2]) << 32 |
                    uint64_t(p[k + 3]) << 48;
            }
            uint64_t nz = (((x & 0x7fff7fff7fff7fffull) + 0x7fff7fff7fff7fffull) | x) & 0x8000800080008000ull;
            w |= (((nz >> 15) * 0x0000200040008001ull) >> 45 & 0xf) << k;
        }
        for (; k < n; ++k) w |= uint64_t(p[k] != 0) << k;
        out[wi] = w;
    }
}

// How many of ids[0 .. n) equal key, counting from the start; sixteen ids per step with SSE2, else four.
inline int MatchRun(const uint16_t* ids, int n, uint16_t key) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(key));
    for (; i + 16 <= n; i += 16) {
        const __m128i lo = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ids + i)), wanted);
        const __m128i hi = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ids + i + 8)), wanted);
        const uint32_t same = uint32_t(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)));
        if (same != 0xffffu) return i + std::countr_one(same);
    }
#endif
    const uint64_t pattern = uint64_t(key) * 0x0001000100010001ull;
    for (; i + 4 <= n; i += 4) {
        uint64_t word;
        std::memcpy(&word, ids + i, sizeof(word));
        if (uint64_t diff = word ^ pattern) {
            if constexpr (std::endian::native == std::endian::little) return i + std::countr_zero(diff) / 16;
            while (ids[i] == key) ++i;
            return i;
        }
    }
    while (i < n && ids[i] == key) ++i;
    return i;
}

// In place: bit c of word r becomes bit r of word c (bit 0 the lowest).
void Transpose64(uint64_t* a) {
    uint64_t m = 0x00000000ffffffffull;
    for (int j = 32; j != 0; j >>= 1, m ^= m << j)
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            uint64_t t = ((a[k] >> j) ^ a[k | j]) & m;
            a[k | j] ^= t;
            a[k] ^= t << j;
        }
}

// Transpose64 for a block whose rows [0, rows) hold bits [0, bits) and whose other rows are zero: an empty
// block stays as it is and a full one (the inside of a solid model) turns without the shuffle.
void TurnBlock(uint64_t* block, int rows, int bits) {
    uint64_t any = 0, all = ~0ull;
    for (int i = 0; i < rows; ++i) {
        any |= block[i];
        all &= block[i];
    }
    if (!any) return;
    const uint64_t fullRow = bits == 64 ? ~0ull : (1ull << bits) - 1;
    if ((all & fullRow) != fullRow) {
        Transpose64(block);
        return;
    }
    const uint64_t fullColumn = rows == 64 ? ~0ull : (1ull << rows) - 1;
    for (int j = 0; j < 64; ++j) block[j] = j < bits ? fullColumn : 0;
}

struct Scratch {
    std::vector<uint64_t> neg, pos;
};

}  // namespace

MeshCache::MeshCache(Int3 size) : _size(size) {
    _stride[0] = 1;
    _stride[1] = size_t(std::max(0, size.x));
    _stride[2] = _stride[1] * size_t(std::max(0, size.y));
    for (int d = 0; d < 3; ++d) {
        int u = (d + 1) % 3, v = (d + 2) % 3;
        _words[d] = (std::max(0, size[u]) + 63) / 64;
        _bits[d].assign(size_t(std::max(0, size[d])) * size_t(std::max(0, size[v])) * size_t(_words[d]), 0);
        _quads[d].resize(size_t(std::max(0, size[d]) + 1));
        _dirty[d].assign(size_t(std::max(0, size[d]) + 1), 1);
        _sinceParts[d].assign(size_t(std::max(0, size[d]) + 1), 1);
    }
}

void MeshCache::SetCell(int flat, bool filled) {
    const int X = _size.x, Y = _size.y;
    Int3 p{flat % X, (flat / X) % Y, flat / (X * Y)};
    for (int d = 0; d < 3; ++d) {
        int u = (d + 1) % 3, v = (d + 2) % 3;
        size_t row = size_t(p[d]) * size_t(_size[v]) + size_t(p[v]);
        uint64_t& word = _bits[d][row * size_t(_words[d]) + size_t(p[u] >> 6)];
        uint64_t bit = 1ull << (p[u] & 63);
        word = filled ? (word | bit) : (word & ~bit);
        // Layer L is read by slice L - 1 (as the far side) and slice L (as the near side): entries L and L
        // + 1. Marked even when only the colour changed.
        _dirty[d][size_t(p[d])] = 1;
        _dirty[d][size_t(p[d]) + 1] = 1;
    }
}

// Axis 2 (rows along x) packs straight from the flat order; axes 0 and 1 are its bit transposes, one
// 64 x 64 block at a time: for each z the plane of rows y, bits x becomes rows x, bits y (axis 0), and for
// each y the rows z, bits x become rows x, bits z (axis 1). So every plane z is packed and turned for axis 0
// on its own, and each y is turned for axis 1 once every plane is packed.
void MeshCache::CopyPlane(int z) {
    const int X = _size.x, Y = _size.y, Z = _size.z;
    const int W2 = _words[2], W0 = _words[0];
    thread_local std::vector<uint16_t> across;  // a row that crosses a page border, gathered
    for (size_t r = size_t(z) * size_t(Y); !_bitsCopied && r < size_t(z + 1) * size_t(Y); ++r) {
        const size_t flat = r * size_t(X);
        const uint16_t* ids;
        if ((flat >> kPageShift) == ((flat + size_t(X) - 1) >> kPageShift)) {
            ids = _pages[flat >> kPageShift] + (flat & (kPageCells - 1));
        } else {
            across.resize(size_t(X));
            for (int x = 0; x < X; ++x) across[size_t(x)] = Id(flat + size_t(x));
            ids = across.data();
        }
        PackRow(ids, X, _bits[2].data() + r * size_t(W2), W2);
    }
    uint64_t block[64];
    for (int yb = 0; yb < W0; ++yb)
        for (int xb = 0; xb < W2; ++xb) {
            for (int i = 0; i < 64; ++i) {
                int y = yb * 64 + i;
                block[i] = y < Y ? _bits[2][(size_t(z) * Y + size_t(y)) * W2 + size_t(xb)] : 0;
            }
            TurnBlock(block, std::min(64, Y - yb * 64), std::min(64, X - xb * 64));
            for (int j = 0; j < 64 && xb * 64 + j < X; ++j)
                _bits[0][(size_t(xb * 64 + j) * Z + size_t(z)) * W0 + size_t(yb)] = block[j];
        }
}

void MeshCache::CopyColumn(int y) {
    const int X = _size.x, Y = _size.y, Z = _size.z;
    const int W2 = _words[2], W1 = _words[1];
    uint64_t block[64];
    for (int zb = 0; zb < W1; ++zb)
        for (int xb = 0; xb < W2; ++xb) {
            for (int i = 0; i < 64; ++i) {
                int z = zb * 64 + i;
                block[i] = z < Z ? _bits[2][(size_t(z) * Y + size_t(y)) * W2 + size_t(xb)] : 0;
            }
            TurnBlock(block, std::min(64, Z - zb * 64), std::min(64, X - xb * 64));
            for (int j = 0; j < 64 && xb * 64 + j < X; ++j)
                _bits[1][(size_t(y) * X + size_t(xb * 64 + j)) * W1 + size_t(zb)] = block[j];
        }
}

void MeshCache::StartFullCopy() {
    _copyPending = _size.x > 0 && _size.y > 0 && _size.z > 0;
    for (auto& dirty : _dirty) std::fill(dirty.begin(), dirty.end(), 1);
    _copied = true;
}

void MeshCache::CopyAll() {
    for (int z = 0; z < _size.z; ++z) CopyPlane(z);
    for (int y = 0; y < _size.y; ++y) CopyColumn(y);
}

void MeshCache::Invalidate() {
    for (auto& dirty : _dirty) std::fill(dirty.begin(), dirty.end(), 1);
}

void MeshCache::Sync(VoxelBlocks& blocks, bool takeChanges) {
    _meshed.store(0, std::memory_order_relaxed);
    // A grid's palette only grows: only its new colours are copied.
    std::span<const engine::Color> palette = blocks.Palette();
    if (_palette.size() > palette.size()) _palette.clear();
    _palette.insert(_palette.end(), palette.begin() + std::ptrdiff_t(_palette.size()), palette.end());
    _snapshot = blocks.IdSnapshot();
    _pages.resize(_snapshot.size());
    for (size_t i = 0; i < _snapshot.size(); ++i) _pages[i] = _snapshot[i].get();
    VoxelBlocks::Changes changes;
    if (takeChanges) changes = blocks.TakeChanges();
    if (!takeChanges || changes.overflowed || !_copied) {
        StartFullCopy();
        // The grid keeps the filled bits of rows along x just as axis 2 wants them: taken as they are,
        // now, since the grid may change once the jobs run.
        std::span<const uint64_t> filled = blocks.FilledBits();
        _bitsCopied = _copyPending && blocks.Shape() == _size && filled.size() == _bits[2].size();
        if (_bitsCopied) std::memcpy(_bits[2].data(), filled.data(), filled.size_bytes());
        return;
    }
    for (int flat : changes.cells) SetCell(flat, Id(size_t(flat)) != 0);
}

bool MeshCache::TakeBandChanges(int d, int band, int bandSlices) {
    std::vector<uint8_t>& marks = _sinceParts[d];
    const size_t first = size_t(band) * size_t(bandSlices), end = std::min(marks.size(), first + size_t(bandSlices));
    bool changed = false;
    for (size_t k = first; k < end; ++k) {
        changed |= marks[k] != 0;
        marks[k] = 0;
    }
    return changed;
}

void MeshCache::PrepareParts(int bandSlices) {
    for (int d = 0; d < 3; ++d) {
        const size_t bands = (_sinceParts[d].size() + size_t(bandSlices) - 1) / size_t(bandSlices);
        if (_parts[d].size() != bands) _parts[d].assign(bands, nullptr);
    }
}

void MeshCache::Release() {
    // A copy nobody ran (the build failed before scheduling it) leaves the bits unset: the next Sync copies.
    if (_copyPending) {
        _copyPending = false;
        _copied = false;
    }
    _pages.clear();
    _snapshot.clear();
    _busy.store(false, std::memory_order_release);
}

int MeshCache::MatchIds(size_t flat, size_t step, int n, uint16_t key) const {
    if (n <= 0) return 0;
    const size_t page = flat >> kPageShift;
    if (((flat + step * size_t(n - 1)) >> kPageShift) == page) {
        // All on one page: no page lookup per id.
        const uint16_t* ids = _pages[page] + (flat & (kPageCells - 1));
        if (step == 1) return MatchRun(ids, n, key);
        for (int i = 0; i < n; ++i, ids += step)
            if (*ids != key) return i;
        return n;
    }
    for (int i = 0; i < n; ++i, flat += step)
        if (Id(flat) != key) return i;
    return n;
}

// Greedy meshing of one slice, after the method of Mikola Lysenko, "Meshing in a Minecraft Game" (2012):
// walk the slice's face mask row by row; at each face not yet covered grow a rectangle first along u while
// the next face matches, then along v while a whole row of that width matches; emit it and mark it covered.
// Here the mask is two bit sets per row (faces of cells below the plane, normal -1, and above it, +1) and
// "matches" is "same bit set, same colour id". A face's colour and normal meet no other in a merge, so the
// two sets never interact, and walking set bits in increasing index order visits starts exactly as the
// cell-by-cell walk does.
void MeshCache::MeshSlice(int d, int s) {
    std::vector<PackedQuad>& out = _quads[d][size_t(s + 1)];
    uint8_t& dirty = _dirty[d][size_t(s + 1)];
    if (!dirty) return;
    dirty = 0;
    _sinceParts[d][size_t(s + 1)] = 1;
    _meshed.fetch_add(1, std::memory_order_relaxed);
    out.clear();
    if (out.capacity() == 0) out.reserve(64);  // a first meshing would otherwise grow it step by step

    const int u = (d + 1) % 3, v = (d + 2) % 3;
    const int U = _size[u], V = _size[v], D = _size[d], W = _words[d];
    if (U <= 0 || V <= 0 || D <= 0) return;
    const size_t layerWords = size_t(V) * size_t(W);
    const uint64_t* near = s >= 0 ? _bits[d].data() + size_t(s) * layerWords : nullptr;
    const uint64_t* far = s + 1 < D ? _bits[d].data() + size_t(s + 1) * layerWords : nullptr;
    // Flat index of cell (a, b) of layer L: L * sd + a * su + b * sv.
    const size_t sd = _stride[d], su = _stride[u], sv = _stride[v];
    const size_t nearBase = s >= 0 ? size_t(s) * sd : 0, farBase = size_t(s + 1) * sd;

    thread_local Scratch scratch;
    scratch.neg.resize(layerWords);
    scratch.pos.resize(layerWords);
    uint64_t* neg = scratch.neg.data();
    uint64_t* pos = scratch.pos.data();
    bool any = false;
    for (size_t i = 0; i < layerWords; ++i) {
        uint64_t a = near ? near[i] : 0, b = far ? far[i] : 0;
        neg[i] = a & ~b;  // filled cell below the plane, empty above: faces toward +d
        pos[i] = b & ~a;
        any |= (neg[i] | pos[i]) != 0;
    }
    if (!any) return;

    for (int b = 0; b < V; ++b) {
        for (int wi = 0; wi < W; ++wi) {
            for (;;) {
                uint64_t both = neg[size_t(b) * W + wi] | pos[size_t(b) * W + wi];
                if (!both) break;
                int a = (wi << 6) + std::countr_zero(both);
                bool isNeg = (neg[size_t(b) * W + wi] >> (a & 63)) & 1;
                uint64_t* mask = isNeg ? neg : pos;
                const size_t start = (isNeg ? nearBase : farBase) + size_t(b) * sv + size_t(a) * su;
                const uint16_t key = Id(start);

                // Width: along the run of set bits, while the colour stays the same.
                int run = RunLength(mask + size_t(b) * W, a, W);
                int w = run > 1 ? 1 + MatchIds(start + su, su, run - 1, key) : 1;

                // Height: whole rows of that width, all set and all the same colour.
                int h = 1;
                if (w == 1) {
                    // One cell wide, the common case on rough surfaces: one bit and one id per row.
                    const size_t word = size_t(a >> 6);
                    const uint64_t bit = 1ull << (a & 63);
                    while (b + h < V && (mask[size_t(b + h) * W + word] & bit) && Id(start + size_t(h) * sv) == key)
                        ++h;
                    for (int l = 0; l < h; ++l) mask[size_t(b + l) * W + word] &= ~bit;
                } else {
                    while (b + h < V) {
                        if (!TestRange(mask + size_t(b + h) * W, a, w)) break;
                        if (MatchIds(start + size_t(h) * sv, su, w, key) < w) break;
                        ++h;
                    }
                    for (int l = 0; l < h; ++l) ClearRange(mask + size_t(b + l) * W, a, w);
                }

                out.push_back(PackedQuad{uint16_t(a), uint16_t(b), uint16_t(w), uint16_t(h), key,
                                         int16_t(isNeg ? -1 : 1)});
            }
        }
    }
}

}  // namespace Shardwell
