#pragma once
// Geometry shared by renderers: positions with optional normals, colours and one UV set, and a
// triangle list (three indices per triangle, front face = Cross(b - a, c - a) side, which is
// clockwise as the viewer sees it in our left-handed space). Indices are 16-bit by default; meshes
// past 65535 vertices switch to 32-bit first. Meshes are shared through std::shared_ptr; a copy is a
// new mesh with the same data.
//
// An attribute array whose length does not match the vertex count is left out when drawing (and
// reported once), so a mesh caught half-way through a rebuild never reads out of range.

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class IndexFormat { UInt16, UInt32 };

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Unique per mesh for the whole process; the version changes with every edit (GPU copies follow it).
    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }

    // Drops vertices, attributes and triangles; keeps the index format.
    void Clear();

    // Setting vertices recomputes the bounds. Triangles that point past a shorter new vertex list
    // are dropped with an error.
    void SetVertices(std::vector<Vector3> vertices);
    // The same with bounds the caller already knows (a run-time mesh built them): no pass over the vertices.
    void SetVertices(std::vector<Vector3> vertices, const Bounds& bounds);
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector3>& Normals() const { return _normals; }
    void SetColors(std::vector<Color> colors);
    void SetColors32(const std::vector<Color32>& colors);
    const std::vector<Color>& Colors() const { return _colors; }
    void SetUVs(std::vector<Vector2> uvs);
    const std::vector<Vector2>& UVs() const { return _uvs; }
    // The bone each vertex rides on, for meshes the GPU poses (a skinned draw's bone matrices, in the
    // order these index them); plain draws ignore it.
    void SetBoneIndices(std::vector<uint16_t> bones);
    const std::vector<uint16_t>& BoneIndices() const { return _boneIndices; }

    IndexFormat GetIndexFormat() const { return _indexFormat; }
    // Refused (with an error) when 16-bit cannot address the current triangles.
    bool SetIndexFormat(IndexFormat format);

    // Refused, leaving the mesh as it was, when the count is not a multiple of three, an index is
    // negative or past the vertices, or a 16-bit mesh would need an index above 65535.
    bool SetTriangles(const std::vector<int>& triangles);
    bool SetIndices(std::vector<uint32_t> indices);
    const std::vector<uint32_t>& Triangles() const { return _indices; }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }

    const Bounds& GetBounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }
    void RecalculateBounds();
    // Area-weighted face normals summed at each vertex: shared vertices come out smooth, split
    // vertices keep hard edges.
    void RecalculateNormals();

    // Attribute arrays usable for drawing (length matches the vertex count).
    bool HasNormals() const { return !_normals.empty() && _normals.size() == _vertices.size(); }
    bool HasColors() const { return !_colors.empty() && _colors.size() == _vertices.size(); }
    bool HasUVs() const { return !_uvs.empty() && _uvs.size() == _vertices.size(); }
    bool HasBoneIndices() const { return !_boneIndices.empty() && _boneIndices.size() == _vertices.size(); }

    // Ids of meshes destroyed since the last call (the GPU side frees their buffers).
    static std::vector<uint64_t> TakeReleasedIds();

private:
    void Touch() { ++_version; }
    bool CheckAttributeLength(size_t length, const char* what) const;

    std::string _name;
    uint64_t _id;
    uint64_t _version = 1;
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Color> _colors;
    std::vector<Vector2> _uvs;
    std::vector<uint16_t> _boneIndices;
    std::vector<uint32_t> _indices;
    // One past the highest index (0 without triangles): new vertices are checked against it, not rescanned.
    uint32_t _indexEnd = 0;
    IndexFormat _indexFormat = IndexFormat::UInt16;
    Bounds _bounds;
};

}  // namespace engine
