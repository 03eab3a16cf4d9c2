/*
 * Generates the six built-in meshes and hands them out either shared or freshly made. A shape
 * function fills a Builder with vertices and corner indices, the Builder settles each triangle's
 * winding from the vertex normals, and Build turns the arrays into a Mesh. Get keeps one mesh per
 * type behind a mutex, while New and NewSphere take the same path without that cache. FromName and
 * NameList are derived from Name, so text and type stay in step.
 */
#include "engine/render/Primitives.h"

#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace engine {

namespace {

// Collects vertices and triangles, keeping every triangle's front toward the normal it was given.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> indices;

    int Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }
    // Shape functions need not care about winding: if the corner order gives a face normal
    // pointing away from the summed vertex normals, two corners are swapped. The vertices must
    // therefore carry their final normals already.
    void Triangle(int a, int b, int c) {
        Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        Vector3 facing = normals[a] + normals[b] + normals[c];
        if (Vector3::Dot(face, facing) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Splits along the a-c diagonal, so the corners must go round the outline in order, in either
    // direction.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Build(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        // The built-in shapes stay far below this limit (the capsule has 18 rows of 25, so 450
        // vertices), but a NewSphere of 300 by 300 has 301 * 301 = 90601 and needs the wider
        // indices.
        if (positions.size() > 65535) mesh->SetIndexFormat(IndexFormat::UInt32);
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetTriangles(indices);
        return mesh;
    }
};

// Each face has four vertices of its own, 24 in all, because a shared corner could hold only one
// normal and the edges would shade as if rounded.
void BuildCube(Builder& b) {
    const std::array<Vector3, 6> normals = {Vector3::right, Vector3::left, Vector3::up,
                                            Vector3::down,  Vector3::forward, Vector3::back};
    for (const Vector3& n : normals) {
        // Two axes spanning the face.
        Vector3 u = Mathf::Abs(n.y) > 0.5f ? Vector3::right : Vector3::up;
        Vector3 v = Vector3::Cross(n, u);
        Vector3 c = n * 0.5f;
        int i0 = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        int i1 = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        int i2 = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        int i3 = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
}

// Rings from the top pole down; the seam column is doubled so UVs wrap cleanly. A capsule is a
// sphere pulled apart at its equator, whose ring is doubled to make the straight middle.
void BuildSphere(Builder& b, int segments, int rings, float radius, float stretch) {
    struct Row {
        float polar;
        float shift;
    };
    std::vector<Row> rows;
    for (int r = 0; r <= rings; ++r) {
        float polar = Mathf::PI * r / rings;
        // Only an even ring count has a row exactly at the equator. The capsule's 16 rings reach
        // it at r = 8, pushed at +0.5 and -0.5; both copies have the same horizontal normals, so
        // the middle shades as a straight wall.
        if (stretch > 0.0f && 2 * r == rings) {
            rows.push_back({polar, stretch});
            rows.push_back({polar, -stretch});
        } else {
            rows.push_back({polar, 2 * r < rings ? stretch : -stretch});
        }
    }
    int first = static_cast<int>(b.positions.size());
    // Includes the stretch so that v spans 0 to 1: a capsule is 2 * (0.5 + 0.5) = 2 high, and its
    // top at p.y = 1 gets 0.5 + 1 / 2 = 1.
    float height = 2.0f * (radius + stretch);
    for (const Row& row : rows) {
        float y = Mathf::Cos(row.polar), ring = Mathf::Sin(row.polar);
        for (int s = 0; s <= segments; ++s) {
            float azimuth = 2.0f * Mathf::PI * s / segments;
            Vector3 n{ring * Mathf::Sin(azimuth), y, ring * Mathf::Cos(azimuth)};
            Vector3 p = n * radius + Vector3::up * row.shift;
            b.Add(p, n, {float(s) / segments, 0.5f + p.y / height});
        }
    }
    int stride = segments + 1;
    int last = static_cast<int>(rows.size()) - 1;
    for (int r = 0; r < last; ++r)
        for (int s = 0; s < segments; ++s) {
            int a = first + r * stride + s, c = a + stride;
            // A pole row is a single point repeated, so one triangle of each cell touching it
            // would have no area and is left out.
            if (r != 0) b.Triangle(a, a + 1, c);
            if (r != last - 1) b.Triangle(a + 1, c + 1, c);
        }
}

void BuildCylinder(Builder& b, int segments) {
    for (int s = 0; s <= segments; ++s) {
        float azimuth = 2.0f * Mathf::PI * s / segments;
        Vector3 n{Mathf::Sin(azimuth), 0.0f, Mathf::Cos(azimuth)};
        b.Add(n * 0.5f + Vector3::up, n, {float(s) / segments, 1});
        b.Add(n * 0.5f + Vector3::down, n, {float(s) / segments, 0});
    }
    // Side vertices come in top and bottom pairs, so column s sits at 2s and 2s + 1. These indices
    // count from zero, so the Builder must be empty when this shape starts.
    for (int s = 0; s < segments; ++s) b.Quad(2 * s, 2 * s + 2, 2 * s + 3, 2 * s + 1);
    for (float side : {1.0f, -1.0f}) {
        Vector3 n = Vector3::up * side;
        int centre = b.Add(n, n, {0.5f, 0.5f});
        int start = static_cast<int>(b.positions.size());
        // The rim is added again for each cap because it needs the flat normal. The cap's UVs are
        // a planar projection without a seam, so the last triangle can wrap back to the first rim
        // vertex.
        for (int s = 0; s < segments; ++s) {
            float azimuth = 2.0f * Mathf::PI * s / segments;
            Vector3 p{Mathf::Sin(azimuth) * 0.5f, side, Mathf::Cos(azimuth) * 0.5f};
            b.Add(p, n, {0.5f + p.x, 0.5f + p.z});
        }
        for (int s = 0; s < segments; ++s) b.Triangle(centre, start + s, start + (s + 1) % segments);
    }
}

void BuildPlane(Builder& b) {
    constexpr int kCells = 10;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            b.Add({x - kCells * 0.5f, 0.0f, z - kCells * 0.5f}, Vector3::up, {float(x) / kCells, float(z) / kCells});
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            // Rows are kCells + 1 = 11 vertices long, so a + 11 is the vertex one step further
            // along z.
            int a = z * (kCells + 1) + x;
            b.Quad(a, a + kCells + 1, a + kCells + 2, a + 1);
        }
}

void BuildQuad(Builder& b) {
    int a = b.Add({-0.5f, -0.5f, 0}, Vector3::back, {0, 0});
    int c = b.Add({0.5f, -0.5f, 0}, Vector3::back, {1, 0});
    int d = b.Add({0.5f, 0.5f, 0}, Vector3::back, {1, 1});
    int e = b.Add({-0.5f, 0.5f, 0}, Vector3::back, {0, 1});
    b.Quad(a, c, d, e);
}

std::shared_ptr<Mesh> Make(PrimitiveType type) {
    Builder b;
    switch (type) {
    case PrimitiveType::Cube: BuildCube(b); break;
    case PrimitiveType::Sphere: BuildSphere(b, 24, 16, 0.5f, 0.0f); break;
    case PrimitiveType::Capsule: BuildSphere(b, 24, 16, 0.5f, 0.5f); break;
    case PrimitiveType::Cylinder: BuildCylinder(b, 24); break;
    case PrimitiveType::Plane: BuildPlane(b); break;
    case PrimitiveType::Quad: BuildQuad(b); break;
    }
    return b.Build(Primitives::Name(type));
}

}  // namespace

const char* Primitives::Name(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
    }
    return "Primitive";
}

namespace {
// FromName and NameList see just the types listed here. A new type also needs its case in Name and
// Make and a slot in the array in Get.
constexpr PrimitiveType kAllTypes[] = {PrimitiveType::Cube,     PrimitiveType::Sphere, PrimitiveType::Capsule,
                                       PrimitiveType::Cylinder, PrimitiveType::Plane,  PrimitiveType::Quad};
}  // namespace

std::optional<PrimitiveType> Primitives::FromName(std::string_view name) {
    for (PrimitiveType type : kAllTypes)
        if (name == Name(type)) return type;
    return std::nullopt;
}

std::string Primitives::NameList() {
    std::string names;
    for (PrimitiveType type : kAllTypes) names += (names.empty() ? "" : ", ") + std::string(Name(type));
    return names;
}

std::shared_ptr<Mesh> Primitives::Get(PrimitiveType type) {
    static std::mutex mutex;
    static std::array<std::shared_ptr<Mesh>, 6> shared;
    // Held while the mesh is built, so two threads asking for the same type first cannot both make
    // one.
    std::lock_guard lock(mutex);
    auto& slot = shared[static_cast<size_t>(type)];
    if (!slot) slot = Make(type);
    return slot;
}

std::shared_ptr<Mesh> Primitives::New(PrimitiveType type, std::optional<Color> vertexColor) {
    auto mesh = Make(type);
    if (vertexColor) mesh->SetColors(std::vector<Color>(mesh->VertexCount(), *vertexColor));
    return mesh;
}

std::shared_ptr<Mesh> Primitives::NewSphere(int segments, int rings) {
    Builder b;
    // The minimums keep the solid closed: 3 segments and 2 rings give two three-sided pyramids
    // joined at the equator, 6 triangles.
    BuildSphere(b, std::max(3, segments), std::max(2, rings), 0.5f, 0.0f);
    return b.Build("Sphere");
}

GameObject* Primitives::CreateObject(PrimitiveType type, const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name.empty() ? Name(type) : name, parent);
    // Uses the cached mesh, so objects of one type share it and an edit to it would show on all of
    // them.
    object->AddComponent<MeshFilter>()->SetSharedMesh(Get(type));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Default());
    return object;
}

}  // namespace engine
