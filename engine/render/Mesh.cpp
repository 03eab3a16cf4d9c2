/*
 * Stores a mesh's geometry and refuses edits that would make it inconsistent. Attribute and index
 * setters check their input against the current vertices, so vertices go in first; a refused array
 * is logged and the old data stays. Accepted geometry edits raise the version, which tells GPU
 * copies to refresh, and a destroyed mesh leaves its id in a shared list for the GPU side to
 * collect.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/ReleasedIds.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {

// Atomic, so meshes made on different threads still get different ids. Counting starts at 1.
std::atomic<uint64_t> g_nextId{1};
ReleasedIds g_released;

// The highest index 16 bits can hold, not a count: 65536 vertices can still be addressed.
constexpr uint32_t kMax16 = 65535;

}  // namespace

Mesh::Mesh(std::string name) : _name(std::move(name)), _id(g_nextId++) {}

// The copy takes a fresh id and starts at version 1, so it never shares GPU buffers with its
// source. Members are listed by hand: a new field has to be added here and in the assignment
// below.
Mesh::Mesh(const Mesh& other)
    : _name(other._name),
      _id(g_nextId++),
      _vertices(other._vertices),
      _normals(other._normals),
      _colors(other._colors),
      _uvs(other._uvs),
      _boneIndices(other._boneIndices),
      _indices(other._indices),
      _indexEnd(other._indexEnd),
      _indexFormat(other._indexFormat),
      _bounds(other._bounds) {}

// Keeps this mesh's own id and raises its own version. Taking over the other's version could
// repeat a number the GPU copy has already seen, and the new data would go unnoticed.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    _name = other._name;
    _vertices = other._vertices;
    _normals = other._normals;
    _colors = other._colors;
    _uvs = other._uvs;
    _boneIndices = other._boneIndices;
    _indices = other._indices;
    _indexEnd = other._indexEnd;
    _indexFormat = other._indexFormat;
    _bounds = other._bounds;
    Touch();
    return *this;
}

Mesh::~Mesh() { g_released.Add(_id); }

std::vector<uint64_t> Mesh::TakeReleasedIds() { return g_released.Take(); }

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _colors.clear();
    _uvs.clear();
    _boneIndices.clear();
    _indices.clear();
    // Has to follow the indices; a stale value would make the next SetVertices report triangles
    // that are gone.
    _indexEnd = 0;
    _bounds = {};
    Touch();
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // The empty bounds are a placeholder, replaced once the vertices are stored.
    SetVertices(std::move(vertices), Bounds());
    RecalculateBounds();
}

void Mesh::SetVertices(std::vector<Vector3> vertices, const Bounds& bounds) {
    _vertices = std::move(vertices);
    // With 7 as the highest index _indexEnd is 8: a new list of 8 vertices keeps the triangles,
    // one of 6 drops them all. Attributes stay even if their length no longer fits; the Has
    // methods then report them unusable.
    if (_indexEnd > _vertices.size()) {
        Log::Error("Mesh '{}': {} vertices are too few for its triangles (index {}); triangles dropped", _name,
                   _vertices.size(), _indexEnd - 1);
        _indices.clear();
        _indexEnd = 0;
    }
    _bounds = bounds;
    Touch();
}

bool Mesh::CheckAttributeLength(size_t length, const char* what) const {
    // Length 0 is accepted so that a caller can remove an attribute.
    if (length == 0 || length == _vertices.size()) return true;
    Log::Error("Mesh '{}': {} {} for {} vertices; the array is ignored", _name, length, what, _vertices.size());
    return false;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (!CheckAttributeLength(normals.size(), "normals")) return;
    _normals = std::move(normals);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    if (!CheckAttributeLength(colors.size(), "colours")) return;
    _colors = std::move(colors);
    Touch();
}

void Mesh::SetColors32(const std::vector<Color32>& colors) {
    std::vector<Color> converted;
    converted.reserve(colors.size());
    for (const Color32& c : colors) converted.push_back(c.ToColor());
    SetColors(std::move(converted));
}

void Mesh::SetUVs(std::vector<Vector2> uvs) {
    if (!CheckAttributeLength(uvs.size(), "texture coordinates")) return;
    _uvs = std::move(uvs);
    Touch();
}

void Mesh::SetBoneIndices(std::vector<uint16_t> bones) {
    if (!CheckAttributeLength(bones.size(), "bone indices")) return;
    _boneIndices = std::move(bones);
    Touch();
}

bool Mesh::SetIndexFormat(IndexFormat format) {
    // _indexEnd is one past the highest index, so 65536 means index 65535 and still fits.
    if (format == IndexFormat::UInt16 && _indexEnd > kMax16 + 1) {
        Log::Error("Mesh '{}': its triangles need 32-bit indices", _name);
        return false;
    }
    _indexFormat = format;
    Touch();
    return true;
}

bool Mesh::SetTriangles(const std::vector<int>& triangles) {
    std::vector<uint32_t> indices;
    indices.reserve(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        // Checked before the cast, which would turn -1 into 4294967295 and hide the caller's
        // number from the message.
        if (triangles[i] < 0) {
            Log::Error("Mesh '{}': triangle index {} at position {} is negative", _name, triangles[i], i);
            return false;
        }
        indices.push_back(static_cast<uint32_t>(triangles[i]));
    }
    return SetIndices(std::move(indices));
}

bool Mesh::SetIndices(std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh '{}': {} triangle indices is not a multiple of three", _name, indices.size());
        return false;
    }
    uint32_t end = 0;
    for (size_t i = 0; i < indices.size(); ++i) {
        // The sum wraps to 0 for index 4294967295, but the next check refuses that index, so the
        // wrapped value is not stored.
        end = std::max(end, indices[i] + 1);
        if (indices[i] >= _vertices.size()) {
            Log::Error("Mesh '{}': triangle index {} at position {} is past the {} vertices", _name, indices[i], i,
                       _vertices.size());
            return false;
        }
        if (_indexFormat == IndexFormat::UInt16 && indices[i] > kMax16) {
            Log::Error("Mesh '{}': index {} needs the 32-bit index format", _name, indices[i]);
            return false;
        }
    }
    // Reached once every index has passed, which is how a refusal leaves the old triangles whole.
    _indices = std::move(indices);
    _indexEnd = end;
    Touch();
    return true;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from a real vertex, not zero, keeps the origin out of the box: x from 5 to 7 gives
    // 5..7, not 0..7.
    Vector3 lo = _vertices[0], hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size(), Vector3::zero);
    // The indices need no range check here, since SetIndices and SetVertices keep them below the
    // vertex count.
    for (size_t t = 0; t + 2 < _indices.size(); t += 3) {
        uint32_t a = _indices[t], b = _indices[t + 1], c = _indices[t + 2];
        // Unnormalised: the cross product's length is twice the area, which weights big faces more.
        Vector3 n = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.Normalized();
    _normals = std::move(normals);
    Touch();
}

}  // namespace engine
