#pragma once
// A body mesh for a rig: low-poly shaped parts (boxes, spheres, capsules, cylinders, cones), each riding
// rigidly on one bone that a SkinnedMeshRenderer finds by name. Vertices are kept in their bone's own
// space, so one body fits every rig of the humanoid layout and a skin swap is a change of mesh only.
// Parts carry their colour as vertex colour; shared through std::shared_ptr and not changed once built.

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Mesh;

enum class PartShape { Box, Sphere, Capsule, Cylinder, Cone };

struct MeshPart {
    std::string name;
    std::string bone;  // a bone name below the renderer's root bone; empty for the root bone itself
    PartShape shape = PartShape::Box;
    Vector3 center = Vector3::zero;          // in the bone's space, metres
    Quaternion rotation = Quaternion::identity;
    Vector3 size = {0.1f, 0.1f, 0.1f};       // full extents before rotation; capsules and cylinders run along y
    Color color = Color::white;
    int segments = 10;                       // around round shapes; 3 or more
};

class SkinnedMesh {
public:
    explicit SkinnedMesh(std::string name = "Body");

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    uint64_t Id() const { return _id; }

    // Appends the part's triangles. Sizes are taken as magnitudes; a part with a zero extent is kept
    // (it simply draws flat).
    void AddPart(const MeshPart& part);
    const std::vector<MeshPart>& Parts() const { return _parts; }
    // A body of triangles already in their bones' spaces, each vertex naming its bone by its place in
    // `boneNames` (a cut of another body); it has no parts. Null, with an error, when the lengths differ
    // or a vertex names no bone.
    static std::shared_ptr<SkinnedMesh> FromTriangles(std::string name, std::vector<std::string> boneNames,
                                                      std::vector<Vector3> positions, std::vector<Vector3> normals,
                                                      std::vector<Color> colors, std::vector<uint16_t> vertexBones,
                                                      std::vector<uint32_t> indices);

    // Bone names in the order vertices index them ("" for the root bone).
    const std::vector<std::string>& BoneNames() const { return _boneNames; }
    int BoneIndex(std::string_view name) const;

    const std::vector<Vector3>& Positions() const { return _positions; }  // in their bone's space
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Color>& Colors() const { return _colors; }
    const std::vector<uint16_t>& VertexBones() const { return _vertexBones; }
    const std::vector<uint32_t>& Triangles() const { return _indices; }
    int VertexCount() const { return static_cast<int>(_positions.size()); }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    // The box around each bone's vertices in that bone's space; empty when no vertex rides on it.
    const std::vector<std::optional<Bounds>>& BoneBounds() const { return _boneBounds; }

    // The body as a drawable mesh in its bones' spaces, each vertex naming its bone (Mesh::BoneIndices),
    // for posing on the GPU. Built on first use after the last part was added, then shared.
    const Mesh& BindPose() const;

    static const char* ShapeName(PartShape shape);
    static std::optional<PartShape> ShapeNamed(std::string_view name);

private:
    int AddBone(const std::string& name);

    std::string _name;
    uint64_t _id;
    std::vector<MeshPart> _parts;
    std::vector<std::string> _boneNames;
    std::vector<Vector3> _positions;
    std::vector<Vector3> _normals;
    std::vector<Color> _colors;
    std::vector<uint16_t> _vertexBones;
    std::vector<uint32_t> _indices;
    std::vector<std::optional<Bounds>> _boneBounds;
    mutable std::shared_ptr<Mesh> _bindPose;
};

}  // namespace engine
