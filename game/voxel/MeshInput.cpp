/*
 * Turns a voxel grid into input that mesh jobs can read, then serves its merged quads slice by
 * slice. The constructor settles on one of two sources: a MeshCache synced with the grid, or a
 * flat TempBlock array filled here. With a cache, any pending copy has to finish before meshing,
 * either inside the constructor or through the handle from ScheduleCopy. MeshSlice hides the
 * choice: it unpacks the cache's quads or runs the plain greedy pass, in both cases into the
 * caller's scratch buffer.
 */
#include "game/voxel/MeshInput.h"

#include "engine/jobs/JobSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Shardwell {

namespace {

// The plain greedy pass over one slice, cell by cell with TempBlock masks and tolerant colour
// comparison. Used where colour ids cannot decide equality (near-equal, non-finite or too many colours).
void PlainSlice(const TempBlock* blocks, Int3 size, int d, int s, std::vector<MeshQuad>& out) {
    const int u = (d + 1) % 3, v = (d + 2) % 3;
    const int U = size[u], V = size[v];
    // Each worker keeps its own mask, so slices can run at once and reuse the memory; assign
    // resets every entry.
    thread_local std::vector<TempBlock> mask;
    mask.assign(size_t(U) * size_t(V), TempBlock{});
    auto cell = [&](int pd, int a, int b) -> const TempBlock* {
        Int3 p;
        p[d] = pd;
        p[u] = a;
        p[v] = b;
        return &blocks[size_t(p.x) + size_t(size.x) * (size_t(p.y) + size_t(size.y) * size_t(p.z))];
    };
    static const TempBlock kEmpty{};
    size_t n = 0;
    for (int b = 0; b < V; ++b)
        for (int a = 0; a < U; ++a, ++n) {
            // Layers outside the grid count as empty, so slices -1 and size[d] - 1 give the border
            // cells their outer faces.
            const TempBlock& cur = s >= 0 ? *cell(s, a, b) : kEmpty;
            const TempBlock& cmp = s < size[d] - 1 ? *cell(s + 1, a, b) : kEmpty;
            TempBlock m{};
            if (cur.active == cmp.active) {
            } else if (cur.active == 1) {
                m.color = cur.color;
                m.normal = -1;
            } else {
                m.color = cmp.color;
                m.normal = 1;
            }
            mask[n] = m;
        }
    n = 0;
    for (int b = 0; b < V; ++b) {
        for (int a = 0; a < U;) {
            const TempBlock start = mask[n];
            if (start.normal == 0) {
                ++a;
                ++n;
                continue;
            }
            int w = 1;
            while (a + w < U && mask[n + size_t(w)].Equals(start)) ++w;
            int h = 1;
            // Height grows by whole rows only. With rows A A A B and A A B B, w is 3 and the
            // second row fails at k = 2, so h stays 1.
            for (; b + h < V; ++h) {
                bool rowMatches = true;
                for (int k = 0; k < w; ++k)
                    if (!mask[n + size_t(k) + size_t(h) * size_t(U)].Equals(start)) {
                        rowMatches = false;
                        break;
                    }
                if (!rowMatches) break;
            }
            out.push_back(MeshQuad::OnSlice(d, s, a, b, w, h, start));
            // Clearing the rectangle keeps later rows from emitting it again. n must stay equal to
            // a + b * U, so it moves along with a.
            for (int l = 0; l < h; ++l)
                for (int k = 0; k < w; ++k) mask[n + size_t(k) + size_t(l) * size_t(U)] = TempBlock{};
            a += w;
            n += size_t(w);
        }
    }
}

}  // namespace

MeshInput::MeshInput(const VoxelData& chunk, engine::Allocator allocator, Path path, bool copyLater)
    : _size(chunk.Size) {
    if (!chunk.IsValid()) {
        _error = chunk.Blocks ? fmt::format("grid of size {}/{}/{} holds {} cells", _size.x, _size.y, _size.z,
                                            chunk.Blocks->Count())
                              : "grid has no cells";
        _size = Int3{};
        return;
    }
    VoxelBlocks& blocks = *chunk.Blocks;
    _active = blocks.ActiveCount();
    if (chunk.CellCount() == 0) {
        // SliceCount adds the sides up, so a negative one would distort it: {0, -2, 5} becomes {0,
        // 0, 5}.
        _size = Int3{std::max(0, _size.x), std::max(0, _size.y), std::max(0, _size.z)};
        path = Path::Plain;
    }
    const bool packable = _size.x <= kMaxPackedSide && _size.y <= kMaxPackedSide && _size.z <= kMaxPackedSide;
    if (path == Path::Fast && packable && !blocks.ExactColorsNeeded()) {
        std::shared_ptr<MeshCache> shared = blocks.SharedMeshCache(_size.x, _size.y, _size.z);
        if (shared->TryAcquire()) {
            _cache = std::move(shared);
            _sharedCache = true;
            _cache->Sync(blocks, true);
        } else {
            // Another builder holds the shared cache, so this input fills one of its own.
            _cache = std::make_shared<MeshCache>(_size);
            _cache->Sync(blocks, false);
        }
        if (!copyLater && _cache->CopyPending()) {
            _cache->TakeCopy();
            _cache->CopyAll();
        }
        return;
    }
    // The plain input copy: a filled cell's colour and active = 1; every other entry all zero.
    int n = blocks.Count();
    _blocks = engine::NativeArray<TempBlock>(n, allocator);
    std::span<const engine::Color> palette = blocks.Palette();
    // Id 0 means an empty cell, so id k finds its colour at palette[k - 1].
    for (int i = 0; i < n; ++i)
        if (const uint16_t id = blocks.ColorId(i)) {
            _blocks[i].active = 1;
            _blocks[i].color = palette[size_t(id) - 1];
        }
}

MeshInput::~MeshInput() {
    if (_sharedCache) _cache->Release();
}

int MeshInput::QuadCapacity() const {
    // Computed in 64 bits: 400 million filled cells give 2.4 billion, which is clamped to the
    // largest int.
    int64_t worst = 6 * int64_t(_active);
    return int(std::min<int64_t>(worst, std::numeric_limits<int>::max()));
}

engine::JobHandle MeshInput::ScheduleCopy(bool spread) {
    if (!_cache || !_cache->CopyPending()) return {};
    // Cleared on scheduling, so a second call returns an empty handle. The job holds a bare
    // pointer, so this input must outlive it.
    _cache->TakeCopy();
    MeshCache* cache = _cache.get();
    if (!spread) return engine::JobSystem::Schedule([cache] { cache->CopyAll(); });
    engine::JobHandle planes =
        engine::JobSystem::ScheduleParallelFor(_size.z, kCopyBatch, [cache](int z) { cache->CopyPlane(z); });
    return engine::JobSystem::ScheduleParallelFor(
        _size.y, kCopyBatch, [cache](int y) { cache->CopyColumn(y); }, planes);
}

void MeshInput::SliceOf(int k, int& d, int& s) const {
    // For size 2/3/4, k = 0..2 is axis 0, 3..6 axis 1 and 7..11 axis 2, each starting at s = -1.
    if (k < _size.x + 1) {
        d = 0;
        s = k - 1;
    } else if (k < _size.x + _size.y + 2) {
        d = 1;
        s = k - _size.x - 2;
    } else {
        d = 2;
        s = k - _size.x - _size.y - 3;
    }
}

std::span<const MeshQuad> MeshInput::MeshSlice(int d, int s, std::vector<MeshQuad>& scratch) {
    scratch.clear();
    if (_cache) {
        std::span<const engine::Color> palette = Palette();
        for (const PackedQuad& q : MeshPackedSlice(d, s)) {
            TempBlock face;
            face.color = palette[size_t(q.id) - 1];
            face.normal = q.normal;
            scratch.push_back(MeshQuad::OnSlice(d, s, q.a, q.b, q.w, q.h, face));
        }
        return scratch;
    }
    if (_size.x > 0 && _size.y > 0 && _size.z > 0) PlainSlice(_blocks.Data(), _size, d, s, scratch);
    return scratch;
}

}  // namespace Shardwell
