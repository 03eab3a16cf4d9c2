#include "game/voxel/MeshCache.h"

#include "game/voxel/VoxelBlocks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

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

// Packs "id != 0" of one row of ids into words, four ids per step: the high bit of each 16-bit lane is set
// when the lane is not zero, and one multiply gathers the four high bits into a nibble.
void PackRow(const uint16_t* ids, int count, uint64_t* out, int words) {
    for (int wi = 0; wi < words; ++wi) {
        int n = std::min(64, count - wi * 64);
        const uint16_t* p = ids + wi * 64;
        uint64_t w = 0;
        int k = 0;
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

// std::popcount becomes a library call where the target lacks the instruction; this stays inline.
inline int BitCount(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return int((x * 0x0101010101010101ull) >> 56);
}

// How many of ids[0 .. n) equal key, counting from the start; four ids per comparison.
inline int MatchRun(const uint16_t* ids, int n, uint16_t key) {
    const uint64_t pattern = uint64_t(key) * 0x0001000100010001ull;
    int i = 0;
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

// dst[c * dstStride + r] = src[r * srcStride + c] for r < rows, c < cols: in tiles that stay in cache,
// 4 x 4 ids at a time through 64-bit words.
void TransposeIds(const uint16_t* src, size_t srcStride, uint16_t* dst, size_t dstStride, int rows,
                  int cols) {
    constexpr int T = 64;
    constexpr uint64_t lo16 = 0x0000ffff0000ffffull, hi16 = 0xffff0000ffff0000ull,
                       lo32 = 0x00000000ffffffffull;
    for (int r0 = 0; r0 < rows; r0 += T)
        for (int c0 = 0; c0 < cols; c0 += T) {
            int r1 = std::min(rows, r0 + T), c1 = std::min(cols, c0 + T);
            int r4 = r0 + (r1 - r0) / 4 * 4, c4 = c0 + (c1 - c0) / 4 * 4;
            for (int r = r0; r < r4; r += 4)
                for (int c = c0; c < c4; c += 4) {
                    uint64_t w[4];
                    for (int k = 0; k < 4; ++k) std::memcpy(&w[k], src + size_t(r + k) * srcStride + c, 8);
                    if constexpr (std::endian::native == std::endian::little) {
                        uint64_t t0 = (w[0] & lo16) | ((w[1] & lo16) << 16);
                        uint64_t t1 = ((w[0] >> 16) & lo16) | (w[1] & hi16);
                        uint64_t t2 = (w[2] & lo16) | ((w[3] & lo16) << 16);
                        uint64_t t3 = ((w[2] >> 16) & lo16) | (w[3] & hi16);
                        uint64_t col[4] = {(t0 & lo32) | (t2 << 32), (t1 & lo32) | (t3 << 32),
                                           (t0 >> 32) | (t2 & ~lo32), (t1 >> 32) | (t3 & ~lo32)};
                        for (int k = 0; k < 4; ++k)
                            std::memcpy(dst + size_t(c + k) * dstStride + r, &col[k], 8);
                    } else {
                        for (int i = 0; i < 4; ++i)
                            for (int k = 0; k < 4; ++k)
                                dst[size_t(c + k) * dstStride + r + i] =
                                    src[size_t(r + i) * srcStride + c + k];
                    }
                }
            // Edges of the tile that do not fill a 4 x 4 block.
            for (int r = r0; r < r1; ++r)
                for (int c = (r < r4 ? c4 : c0); c < c1; ++c)
                    dst[size_t(c) * dstStride + r] = src[size_t(r) * srcStride + c];
        }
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

struct Scratch {
    std::vector<uint64_t> neg, pos;
};

}  // namespace

MeshCache::MeshCache(Int3 size) : _size(size) {
    const size_t cells =
        size_t(std::max(0, size.x)) * size_t(std::max(0, size.y)) * size_t(std::max(0, size.z));
    for (int d = 0; d < 3; ++d) {
        int u = (d + 1) % 3, v = (d + 2) % 3;
        _words[d] = (std::max(0, size[u]) + 63) / 64;
        _bits[d].assign(size_t(std::max(0, size[d])) * size_t(std::max(0, size[v])) * size_t(_words[d]), 0);
        _quads[d].resize(size_t(std::max(0, size[d]) + 1));
        _dirty[d].assign(size_t(std::max(0, size[d]) + 1), 1);
    }
    for (auto& ids : _ids) ids.reset(new uint16_t[cells]);
}

void MeshCache::SetCell(int flat, uint16_t id) {
    const int X = _size.x, Y = _size.y;
    Int3 p{flat % X, (flat / X) % Y, flat / (X * Y)};
    for (int d = 0; d < 3; ++d) {
        int u = (d + 1) % 3, v = (d + 2) % 3;
        size_t row = size_t(p[d]) * size_t(_size[v]) + size_t(p[v]);
        _ids[d][row * size_t(_size[u]) + size_t(p[u])] = id;
        uint64_t& word = _bits[d][row * size_t(_words[d]) + size_t(p[u] >> 6)];
        uint64_t bit = 1ull << (p[u] & 63);
        word = id ? (word | bit) : (word & ~bit);
        // Layer L is read by slice L - 1 (as the far side) and slice L (as the near side): entries L and L
        // + 1.
        _dirty[d][size_t(p[d])] = 1;
        _dirty[d][size_t(p[d]) + 1] = 1;
    }
}

void MeshCache::FullCopy(const VoxelBlocks& blocks) {
    const int X = _size.x, Y = _size.y, Z = _size.z;
    std::span<const uint16_t> flat = blocks.ColorIds();
    std::memcpy(_ids[2].get(), flat.data(), flat.size_bytes());
    // Axis 0: for each z, the plane of rows y (along x) becomes rows x (along y) at stride Z * Y.
    // Axis 1: for each y, rows z (along x, X * Y apart) become rows x (along z) at stride Z.
    for (int z = 0; z < Z; ++z)
        TransposeIds(flat.data() + size_t(z) * Y * X, size_t(X), _ids[0].get() + size_t(z) * Y, size_t(Z) * Y,
                     Y, X);
    for (int y = 0; y < Y; ++y)
        TransposeIds(flat.data() + size_t(y) * X, size_t(X) * Y, _ids[1].get() + size_t(y) * X * Z, size_t(Z),
                     Z, X);
    // Axis 2 (rows along x) packs straight from the flat order; axes 0 and 1 are its bit transposes, one
    // 64 x 64 block at a time: for each z the plane of rows y, bits x becomes rows x, bits y (axis 0), and
    // for each y the rows z, bits x become rows x, bits z (axis 1).
    const int W2 = _words[2], W0 = _words[0], W1 = _words[1];
    for (size_t r = 0; r < size_t(Y) * size_t(Z); ++r)
        PackRow(_ids[2].get() + r * size_t(X), X, _bits[2].data() + r * size_t(W2), W2);
    uint64_t block[64];
    for (int z = 0; z < Z; ++z)
        for (int yb = 0; yb < W0; ++yb)
            for (int xb = 0; xb < W2; ++xb) {
                for (int i = 0; i < 64; ++i) {
                    int y = yb * 64 + i;
                    block[i] = y < Y ? _bits[2][(size_t(z) * Y + size_t(y)) * W2 + size_t(xb)] : 0;
                }
                Transpose64(block);
                for (int j = 0; j < 64 && xb * 64 + j < X; ++j)
                    _bits[0][(size_t(xb * 64 + j) * Z + size_t(z)) * W0 + size_t(yb)] = block[j];
            }
    for (int y = 0; y < Y; ++y)
        for (int zb = 0; zb < W1; ++zb)
            for (int xb = 0; xb < W2; ++xb) {
                for (int i = 0; i < 64; ++i) {
                    int z = zb * 64 + i;
                    block[i] = z < Z ? _bits[2][(size_t(z) * Y + size_t(y)) * W2 + size_t(xb)] : 0;
                }
                Transpose64(block);
                for (int j = 0; j < 64 && xb * 64 + j < X; ++j)
                    _bits[1][(size_t(y) * X + size_t(xb * 64 + j)) * W1 + size_t(zb)] = block[j];
            }
    for (auto& dirty : _dirty) std::fill(dirty.begin(), dirty.end(), 1);
    _copied = true;
}

int MeshCache::QuadBound() const {
    int64_t bound = 0;
    for (int d = 0; d < 3; ++d) {
        const int v = (d + 2) % 3, D = _size[d];
        const size_t layerWords = size_t(std::max(0, _size[v])) * size_t(_words[d]);
        for (int s = -1; s < D; ++s) {
            if (!_dirty[d][size_t(s + 1)]) {
                bound += int64_t(_quads[d][size_t(s + 1)].size());
                continue;
            }
            const uint64_t* near = s >= 0 ? _bits[d].data() + size_t(s) * layerWords : nullptr;
            const uint64_t* far = s + 1 < D ? _bits[d].data() + size_t(s + 1) * layerWords : nullptr;
            for (size_t i = 0; i < layerWords; ++i)
                bound += BitCount((near ? near[i] : 0) ^ (far ? far[i] : 0));
        }
    }
    return int(std::min<int64_t>(bound, std::numeric_limits<int>::max()));
}

void MeshCache::Invalidate() {
    for (auto& dirty : _dirty) std::fill(dirty.begin(), dirty.end(), 1);
}

void MeshCache::Sync(VoxelBlocks& blocks, bool takeChanges) {
    _meshed.store(0, std::memory_order_relaxed);
    std::span<const engine::Color> palette = blocks.Palette();
    _palette.assign(palette.begin(), palette.end());
    if (!takeChanges) {
        FullCopy(blocks);
        return;
    }
    VoxelBlocks::Changes changes = blocks.TakeChanges();
    if (changes.overflowed || !_copied) {
        FullCopy(blocks);
        return;
    }
    for (int flat : changes.cells) SetCell(flat, blocks.ColorId(flat));
}

// Greedy meshing of one slice, after the method of Mikola Lysenko, "Meshing in a Minecraft Game" (2012):
// walk the slice's face mask row by row; at each face not yet covered grow a rectangle first along u while
// the next face matches, then along v while a whole row of that width matches; emit it and mark it covered.
// Here the mask is two bit sets per row (faces of cells below the plane, normal -1, and above it, +1) and
// "matches" is "same bit set, same colour id". A face's colour and normal meet no other in a merge, so the
// two sets never interact, and walking set bits in increasing index order visits starts exactly as the
// cell-by-cell walk does.
void MeshCache::MeshSlice(int d, int s) {
    std::vector<MeshQuad>& out = _quads[d][size_t(s + 1)];
    uint8_t& dirty = _dirty[d][size_t(s + 1)];
    if (!dirty) return;
    dirty = 0;
    _meshed.fetch_add(1, std::memory_order_relaxed);
    out.clear();

    const int u = (d + 1) % 3, v = (d + 2) % 3;
    const int U = _size[u], V = _size[v], D = _size[d], W = _words[d];
    if (U <= 0 || V <= 0 || D <= 0) return;
    const size_t layerWords = size_t(V) * size_t(W);
    const uint64_t* near = s >= 0 ? _bits[d].data() + size_t(s) * layerWords : nullptr;
    const uint64_t* far = s + 1 < D ? _bits[d].data() + size_t(s + 1) * layerWords : nullptr;
    const size_t layerIds = size_t(V) * size_t(U);
    const uint16_t* nearIds = s >= 0 ? _ids[d].get() + size_t(s) * layerIds : nullptr;
    const uint16_t* farIds = s + 1 < D ? _ids[d].get() + size_t(s + 1) * layerIds : nullptr;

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
                const uint16_t* ids = isNeg ? nearIds : farIds;
                const uint16_t* start = ids + size_t(b) * U + size_t(a);
                const uint16_t key = *start;

                // Width: along the run of set bits, while the colour stays the same.
                int run = RunLength(mask + size_t(b) * W, a, W);
                int w = run > 1 ? 1 + MatchRun(start + 1, run - 1, key) : 1;

                // Height: whole rows of that width, all set and all the same colour.
                int h = 1;
                while (b + h < V) {
                    if (!TestRange(mask + size_t(b + h) * W, a, w)) break;
                    if (MatchRun(start + size_t(h) * U, w, key) < w) break;
                    ++h;
                }
                for (int l = 0; l < h; ++l) ClearRange(mask + size_t(b + l) * W, a, w);

                engine::Vector3 c{};
                c[d] = float(s + 1);
                c[u] = float(a);
                c[v] = float(b);
                engine::Vector3 bl = c - engine::Vector3{0.5f, 0.5f, 0.5f};
                engine::Vector3 du{}, dv{};
                du[u] = float(w);
                dv[v] = float(h);
                TempBlock face;
                face.color = _palette[size_t(key) - 1];
                face.normal = isNeg ? -1 : 1;
                out.emplace_back(bl, bl + du, bl + du + dv, bl + dv, face);
            }
        }
    }
}

}  // namespace Shardwell
