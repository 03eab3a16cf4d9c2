/*
 * Builds body meshes in which every vertex follows exactly one bone. AddPart generates a simple
 * shape in a scratch Shape, places it and appends it to the mesh, while FromTriangles checks
 * finished arrays and takes them over whole. Either way the vertex arrays stay equally long, and
 * each bone keeps bounds around its own vertices. BindPose turns these arrays into a renderable
 * Mesh on first use and keeps it until the next AddPart.
 */
#include "engine/rig/SkinnedMesh.h"

#include "engine/core/Log.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

// Atomic, so meshes created on different threads still get different ids. Counting starts at 1,
// which leaves 0 free.
std::atomic<uint64_t> nextId{1};

// One part's vertices before they are placed: unit-sized shapes (or, for capsules, already sized), with
// the normal each vertex faces.
struct Shape {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;

    uint32_t Add(const Vector3& p, const Vector3& n) {
        positions.push_back(p);
        normals.push_back(n);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // Keeps the front (the Cross(b - a, c - a) side) toward the normals given, as the renderer culls.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        // The winding is corrected here, so the shape functions need not care which way round they
        // pass corners. Corners (0,0,0), (1,0,0), (0,1,0) face +z; if their normals point to -z
        // the dot product is negative and b and c swap.
        Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (Vector3::Dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Corners must follow the outline in order, in either direction, because the quad is split
    // along a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// A 1 m cube around the origin, flat faces.
void Box(Shape& s) {
    const Vector3 faces[6] = {Vector3::right, Vector3::left, Vector3::up, Vector3::down, Vector3::forward, Vector3::back};
    for (const Vector3& n : faces) {
        // For the top and bottom faces up would be parallel to the normal and the cross product
        // zero, so right is used there.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3::right : Vector3::up;
        Vector3 v = Vector3::Cross(n, u);
        Vector3 c = n * 0.5f;
        s.Quad(s.Add(c - u * 0.5f - v * 0.5f, n), s.Add(c + u * 0.5f - v * 0.5f, n), s.Add(c + u * 0.5f + v * 0.5f, n),
               s.Add(c - u * 0.5f + v * 0.5f, n));
    }
}

// Rows of a sphere from the top pole down, each row `segments` around; `radii` scales it and `shift`
// moves the upper half up and the lower half down (a capsule's straight middle).
void RoundBody(Shape& s, int segments, int rings, const Vector3& radii, float shift) {
    // Dividing by the radii, where the position multiplies, keeps normals square to a stretched
    // surface: unit (0.6, 0.8, 0) with radii (1, 2, 1) leans as (0.6, 0.4, 0). No radius may be 0;
    // AddPart sees to that for capsules.
    auto point = [&](float polar, float azimuth, float dy) {
        Vector3 unit{std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth)};
        Vector3 p{unit.x * radii.x, unit.y * radii.y + dy, unit.z * radii.z};
        Vector3 n = Vector3{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}.Normalized();
        return s.Add(p, n);
    };
    uint32_t top = s.Add({0, radii.y + shift, 0}, Vector3::up);
    std::vector<std::vector<uint32_t>> rows;
    // Only the rows between the poles: 4 rings give rows at 45, 90 and 135 degrees. At least 2
    // rings are needed, since the pole triangles below use the first and last row.
    for (int r = 1; r < rings; ++r) {
        float polar = Mathf::PI * r / rings;
        bool upper = 2 * r < rings;
        auto addRow = [&](float dy) {
            std::vector<uint32_t> row;
            for (int k = 0; k < segments; ++k) row.push_back(point(polar, 2 * Mathf::PI * k / segments, dy));
            rows.push_back(std::move(row));
        };
        // The equator is laid twice, at +shift and -shift, and the quads between the two form the
        // capsule's straight wall. This needs an even ring count, or no row falls on the equator.
        if (2 * r == rings && shift > 0.0f) {
            addRow(shift);
            addRow(-shift);
        } else {
            addRow(upper || 2 * r == rings ? shift : -shift);
        }
    }
    uint32_t bottom = s.Add({0, -radii.y - shift, 0}, Vector3::down);
    for (int k = 0; k < segments; ++k) {
        int next = (k + 1) % segments;
        s.Triangle(top, rows.front()[k], rows.front()[next]);
        s.Triangle(bottom, rows.back()[next], rows.back()[k]);
        for (size_t r = 0; r + 1 < rows.size(); ++r) s.Quad(rows[r][k], rows[r + 1][k], rows[r + 1][next], rows[r][next]);
    }
}

// A cylinder (tip radius 0.5) or cone (tip radius 0), 1 m tall and across, with flat ends.
void Tube(Shape& s, int segments, float tipRadius) {
    std::vector<uint32_t> low, high;
    // Upward tilt of the side normals: 0 for a cylinder, 0.5 for a cone, whose normals become
    // about 0.894 outward and 0.447 up.
    float slope = 0.5f - tipRadius;  // how far the side leans in over 1 m of height
    for (int k = 0; k < segments; ++k) {
        float a = 2 * Mathf::PI * k / segments;
        Vector3 radial{std::sin(a), 0, std::cos(a)};
        Vector3 n = (radial + Vector3::up * slope).Normalized();
        low.push_back(s.Add(radial * 0.5f + Vector3::down * 0.5f, n));
        // A cone's tip gets one vertex per side so each face keeps its own normal.
        high.push_back(s.Add(radial * tipRadius + Vector3::up * 0.5f, n));
    }
    for (int k = 0; k < segments; ++k) {
        int next = (k + 1) % segments;
        if (tipRadius > 0.0f)
            s.Quad(low[k], low[next], high[next], high[k]);
        else
            s.Triangle(low[k], low[next], high[k]);
    }
    // Caps add their own vertices instead of reusing the side's, so the rim stays a hard edge with
    // flat normals on the end.
    auto cap = [&](float y, float radius) {
        Vector3 n = y > 0 ? Vector3::up : Vector3::down;
        uint32_t centre = s.Add({0, y, 0}, n);
        std::vector<uint32_t> ring;
        for (int k = 0; k < segments; ++k) {
            float a = 2 * Mathf::PI * k / segments;
            ring.push_back(s.Add({std::sin(a) * radius, y, std::cos(a) * radius}, n));
        }
        for (int k = 0; k < segments; ++k) s.Triangle(centre, ring[k], ring[(k + 1) % segments]);
    };
    cap(-0.5f, 0.5f);
    if (tipRadius > 0.0f) cap(0.5f, tipRadius);
}

}  // namespace

SkinnedMesh::SkinnedMesh(std::string name) : _name(std::move(name)), _id(nextId++) {}

// Built on demand and cached. AddPart drops the cached mesh, so don't hold the returned reference
// across a call to it.
const Mesh& SkinnedMesh::BindPose() const {
    if (_bindPose) return *_bindPose;
    _bindPose = std::make_shared<Mesh>(_name + " (Bind Pose)");
    // 16-bit indices cannot address more vertices than this.
    if (VertexCount() > 65535) _bindPose->SetIndexFormat(IndexFormat::UInt32);
    _bindPose->SetVertices(_positions);
    _bindPose->SetNormals(_normals);
    _bindPose->SetColors(_colors);
    _bindPose->SetBoneIndices(_vertexBones);
    _bindPose->SetIndices(_indices);
    return *_bindPose;
}

const char* SkinnedMesh::ShapeName(PartShape shape) {
    switch (shape) {
    case PartShape::Box: return "Box";
    case PartShape::Sphere: return "Sphere";
    case PartShape::Capsule: return "Capsule";
    case PartShape::Cylinder: return "Cylinder";
    case PartShape::Cone: return "Cone";
    }
    // Reached only by a value outside the enum.
    return "Box";
}

// Compares against ShapeName, so the two directions cannot drift apart in spelling; "box" in lower
// case finds nothing. A new shape has to join this list as well as the switches.
std::optional<PartShape> SkinnedMesh::ShapeNamed(std::string_view name) {
    for (PartShape s : {PartShape::Box, PartShape::Sphere, PartShape::Capsule, PartShape::Cylinder, PartShape::Cone})
        if (name == ShapeName(s)) return s;
    return std::nullopt;
}

std::shared_ptr<SkinnedMesh> SkinnedMesh::FromTriangles(std::string name, std::vector<std::string> boneNames,
                                                        std::vector<Vector3> positions, std::vector<Vector3> normals,
                                                        std::vector<Color> colors, std::vector<uint16_t> vertexBones,
                                                        std::vector<uint32_t> indices) {
    size_t n = positions.size();
    // The index checks come before any array is read through those indices: a bone number past the
    // names would run off the bounds list below. Empty arrays pass and give a mesh without
    // triangles.
    bool fits = normals.size() == n && colors.size() == n && vertexBones.size() == n && indices.size() % 3 == 0;
    for (uint16_t b : vertexBones) fits = fits && b < boneNames.size();
    for (uint32_t i : indices) fits = fits && i < n;
    if (!fits) {
        Log::Error("SkinnedMesh '{}': triangles, vertex attributes and bones do not match; no body made", name);
        return nullptr;
    }
    auto mesh = std::make_shared<SkinnedMesh>(std::move(name));
    mesh->_boneNames = std::move(boneNames);
    // A bone no vertex follows keeps empty bounds, which differs from a box of zero size at the
    // origin.
    mesh->_boneBounds.assign(mesh->_boneNames.size(), std::nullopt);
    // Has to run before the arrays are moved into the mesh, since it still reads the parameters.
    for (size_t i = 0; i < n; ++i) {
        std::optional<Bounds>& bounds = mesh->_boneBounds[vertexBones[i]];
        if (bounds)
            bounds->Encapsulate(positions[i]);
        else
            bounds = Bounds(positions[i], Vector3::zero);
    }
    mesh->_positions = std::move(positions);
    mesh->_normals = std::move(normals);
    mesh->_colors = std::move(colors);
    mesh->_vertexBones = std::move(vertexBones);
    mesh->_indices = std::move(indices);
    return mesh;
}

int SkinnedMesh::BoneIndex(std::string_view name) const {
    for (size_t i = 0; i < _boneNames.size(); ++i)
        if (_boneNames[i] == name) return static_cast<int>(i);
    return -1;
}

// Names and bounds grow together, so one index serves both. Existing bones keep their index, which
// vertices already store.
int SkinnedMesh::AddBone(const std::string& name) {
    int i = BoneIndex(name);
    if (i >= 0) return i;
    _boneNames.push_back(name);
    _boneBounds.emplace_back();
    return static_cast<int>(_boneNames.size() - 1);
}

void SkinnedMesh::AddPart(const MeshPart& part) {
    _bindPose.reset();
    // A negative size would mirror the shape and turn its triangles inside out, so only the
    // magnitude counts.
    Vector3 size{std::abs(part.size.x), std::abs(part.size.y), std::abs(part.size.z)};
    int segments = std::clamp(part.segments, 3, 64);
    Shape s;
    // Unit shapes are scaled to the part's size; capsules are built at size so their ends stay round.
    Vector3 scale = size;
    switch (part.shape) {
    case PartShape::Box: Box(s); break;
    case PartShape::Sphere: RoundBody(s, segments, std::max(3, segments / 2 + 1), {0.5f, 0.5f, 0.5f}, 0.0f); break;
    case PartShape::Cylinder: Tube(s, segments, 0.5f); break;
    case PartShape::Cone: Tube(s, segments, 0.0f); break;
    case PartShape::Capsule: {
        // The ends are as tall as half the smallest dimension, and shift fills the rest: size
        // (0.2, 1.0, 0.2) gives radii of 0.1 and a shift of 0.4, so 1.0 in all. At (0.4, 0.2, 0.4)
        // the shift is 0 and no straight wall is left.
        Vector3 radii{size.x * 0.5f, std::min({size.x, size.z, size.y}) * 0.5f, size.z * 0.5f};
        float shift = std::max(0.0f, size.y * 0.5f - radii.y);
        radii = Vector3::Max(radii, {1e-4f, 1e-4f, 1e-4f});
        // 12 segments give 7 / 2 * 2 = 6 rings by integer division.
        int rings = std::max(4, (segments / 2 + 1) / 2 * 2);  // even, so the middle row splits
        RoundBody(s, segments, rings, radii, shift);
        scale = Vector3::one;
        break;
    }
    }
    int bone = AddBone(part.bone);
    auto base = static_cast<uint32_t>(_positions.size());
    // Used only to divide the normals; positions take the true scale, so a part of zero thickness
    // stays flat without a division by zero.
    Vector3 safe = Vector3::Max(scale, {1e-4f, 1e-4f, 1e-4f});
    // Taken after AddBone, which may grow the list and would leave an earlier reference dangling.
    std::optional<Bounds>& bounds = _boneBounds[bone];
    for (size_t i = 0; i < s.positions.size(); ++i) {
        Vector3 p = part.center + part.rotation * Vector3::Scale(s.positions[i], scale);
        Vector3 n = (part.rotation * Vector3{s.normals[i].x / safe.x, s.normals[i].y / safe.y, s.normals[i].z / safe.z})
                        .Normalized();
        _positions.push_back(p);
        _normals.push_back(n);
        _colors.push_back(part.color);
        _vertexBones.push_back(static_cast<uint16_t>(bone));
        if (bounds)
            bounds->Encapsulate(p);
        else
            bounds = Bounds(p, Vector3::zero);
    }
    // Shape indices start at 0 for each part, so they are moved past the vertices that were there
    // before it.
    for (uint32_t index : s.indices) _indices.push_back(base + index);
    _parts.push_back(part);
}

}  // namespace engine
