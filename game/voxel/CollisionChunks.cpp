#include "game/voxel/CollisionChunks.h"

#include <algorithm>
#include <cmath>

namespace Shardwell {

namespace {

// A piece in 64 bits, coordinates local to its chunk: the face plane lies between layers plane and
// plane + 1 of axis p (plane -1 .. chunk - 1 locally); cells [a0, a1] along u and [b0, b1] along v, where u
// is the axis from the bottom-left to the top-left corner; then the quad's six triangle corners (0..3 in
// bottom-left, bottom-right, top-left, top-right), two bits each. Packed so that the mesher's own order
// (axis, slice, row, column) sorts first: a chunk's pieces then mostly arrive sorted.
struct Piece {
    int p, u, plane, a0, a1, b0, b1;
    int offsets[6];

    uint64_t Pack() const {
        uint64_t k = uint64_t(p) << 62 | uint64_t(plane + 1) << 53 | uint64_t(b0) << 45 | uint64_t(a0) << 37 |
                     uint64_t(b1) << 29 | uint64_t(a1) << 21 | uint64_t(u) << 19;
        for (int i = 0; i < 6; ++i) k |= uint64_t(offsets[i]) << (2 * i);
        return k;
    }
    static Piece Unpack(uint64_t k) {
        Piece q{};
        q.p = int(k >> 62 & 3);
        q.plane = int(k >> 53 & 511) - 1;
        q.b0 = int(k >> 45 & 255);
        q.a0 = int(k >> 37 & 255);
        q.b1 = int(k >> 29 & 255);
        q.a1 = int(k >> 21 & 255);
        q.u = int(k >> 19 & 3);
        for (int i = 0; i < 6; ++i) q.offsets[i] = int(k >> (2 * i) & 3);
        return q;
    }
};

// Corners are half-integers, so twice a corner is a whole number.
int Doubled(float f) {
    return int(std::floor(f * 2.0f + 0.5f));
}

}  // namespace

CollisionChunks::CollisionChunks(Int3 gridSize, int chunk)
    : _size{std::max(1, gridSize.x), std::max(1, gridSize.y), std::max(1, gridSize.z)},
      _chunk(std::clamp(chunk, 1, 255)) {
    for (int a = 0; a < 3; ++a) _counts[a] = (_size[a] + _chunk - 1) / _chunk;
    const size_t count = size_t(_counts.x) * size_t(_counts.y) * size_t(_counts.z);
    _pieces.resize(count);
    _meshes.resize(count);
}

const std::vector<engine::SharedPhysicsMesh>& CollisionChunks::Update(const VoxelMeshData& mesh) {
    StartPieces();
    Collect(mesh);
    return Commit();
}

const std::vector<engine::SharedPhysicsMesh>& CollisionChunks::Update(const VoxelMeshParts& parts) {
    StartPieces();
    for (const auto& part : parts.parts) Collect(*part);
    return Commit();
}

void CollisionChunks::StartPieces() {
    _next.resize(_pieces.size());
    for (auto& list : _next) list.clear();
}

void CollisionChunks::Collect(const VoxelMeshData& mesh) {
    const int C = _chunk;
    std::vector<std::vector<uint64_t>>& pieces = _next;
    const int quads = std::min(mesh.vertices.Length() / 4, mesh.triangles.Length() / 6);
    for (int q = 0; q < quads && mesh.normals.Length() >= 4 * quads; ++q) {
        const engine::Vector3& lo = mesh.vertices[4 * q];
        const engine::Vector3& hi = mesh.vertices[4 * q + 3];
        const engine::Vector3& alongU = mesh.vertices[4 * q + 2];
        Piece piece{};
        piece.p = lo.x == hi.x ? 0 : (lo.y == hi.y ? 1 : 2);
        int u = (piece.p + 1) % 3, v = (piece.p + 2) % 3;
        if (alongU[u] == lo[u]) std::swap(u, v);
        piece.u = u;
        // The plane at layer + 0.5; a normal toward +p belongs to the cell below it, toward -p to the one
        // above.
        const int plane = (Doubled(lo[piece.p]) - 1) / 2;
        const int cellP =
            std::clamp(mesh.normals[4 * q][piece.p] > 0.0f ? plane : plane + 1, 0, _size[piece.p] - 1);
        Int3 at{};
        at[piece.p] = cellP / C;
        piece.plane = plane - at[piece.p] * C;
        if (piece.plane < -1 || piece.plane > C) continue;  // not a face of the grid's cells
        for (int k = 0; k < 6; ++k)
            piece.offsets[k] =
                int(std::clamp<int64_t>(int64_t(mesh.triangles[6 * q + k]) - 4 * int64_t(q), 0, 3));
        const int a0 = std::max(0, (Doubled(lo[u]) + 1) / 2),
                  a1 = std::min(_size[u] - 1, (Doubled(hi[u]) - 1) / 2);
        const int b0 = std::max(0, (Doubled(lo[v]) + 1) / 2),
                  b1 = std::min(_size[v] - 1, (Doubled(hi[v]) - 1) / 2);
        for (int ca = a0 / C; a0 <= a1 && ca <= a1 / C; ++ca)
            for (int cb = b0 / C; b0 <= b1 && cb <= b1 / C; ++cb) {
                piece.a0 = std::max(a0, ca * C) - ca * C;
                piece.a1 = std::min(a1, ca * C + C - 1) - ca * C;
                piece.b0 = std::max(b0, cb * C) - cb * C;
                piece.b1 = std::min(b1, cb * C + C - 1) - cb * C;
                at[u] = ca;
                at[v] = cb;
                pieces[size_t(at.x) + size_t(_counts.x) * (size_t(at.y) + size_t(_counts.y) * size_t(at.z))]
                    .push_back(piece.Pack());
            }
    }
}

const std::vector<engine::SharedPhysicsMesh>& CollisionChunks::Commit() {
    const int C = _chunk;
    std::vector<std::vector<uint64_t>>& pieces = _next;
    _changed = 0;
    for (size_t c = 0; c < pieces.size(); ++c) {
        std::vector<uint64_t>& list = pieces[c];
        if (!std::is_sorted(list.begin(), list.end())) std::sort(list.begin(), list.end());
        if (list == _pieces[c]) continue;
        ++_changed;
        _pieces[c].swap(list);
        const std::vector<uint64_t>& now = _pieces[c];
        if (now.empty()) {
            _meshes[c] = nullptr;
            continue;
        }
        const Int3 origin{int(c % size_t(_counts.x)) * C, int(c / size_t(_counts.x) % size_t(_counts.y)) * C,
                          int(c / (size_t(_counts.x) * size_t(_counts.y))) * C};
        auto part = std::make_shared<engine::PhysicsMesh>();
        part->positions.reserve(4 * now.size());
        part->indices.reserve(6 * now.size());
        for (uint64_t key : now) {
            const Piece piece = Piece::Unpack(key);
            const int u = piece.u, v = 3 - piece.p - piece.u;
            engine::Vector3 corner{};
            corner[piece.p] = float(origin[piece.p] + piece.plane) + 0.5f;
            corner[u] = float(origin[u] + piece.a0) - 0.5f;
            corner[v] = float(origin[v] + piece.b0) - 0.5f;
            engine::Vector3 toU{}, toV{};
            toU[u] = float(piece.a1 - piece.a0 + 1);
            toV[v] = float(piece.b1 - piece.b0 + 1);
            const uint32_t base = uint32_t(part->positions.size());
            part->positions.insert(part->positions.end(),
                                   {corner, corner + toV, corner + toU, corner + toU + toV});
            for (int k : piece.offsets) part->indices.push_back(base + uint32_t(k));
        }
        _meshes[c] = std::move(part);
    }
    return _meshes;
}

}  // namespace Shardwell
