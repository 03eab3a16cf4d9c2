/*
 * Builds a Mesh from JSON holding raw vertices and triangles, a list of primitive parts, or both.
 * Read first checks the values, so errors name the key in the file; the Mesh setters would merely
 * log and refuse. It then gathers everything in one Assembly, raw geometry first and each part
 * appended by AddPart, optionally splits it for flat shading, and moves the arrays into the mesh.
 * Vertices must be set before indices and attributes, which are checked against them.
 */
#include "engine/render/MeshFile.h"

#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/data/AssetFileContext.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

#include <filesystem>

namespace engine {

namespace {

// One primitive placed in the mesh. The size is the finished extent before rotation, not a scale
// factor.
struct MeshPartValues {
    PrimitiveType shape = PrimitiveType::Cube;
    Vector3 center = Vector3::zero;
    Quaternion rotation = Quaternion::identity;
    Vector3 size = Vector3::one;
    Color color = Color::white;

    static void Describe(Fields<MeshPartValues>& f) {
        f.Field("shape", &MeshPartValues::shape);
        f.Field("center", &MeshPartValues::center);
        f.Field("rotation", &MeshPartValues::rotation);
        f.Field("size", &MeshPartValues::size);
        f.Field("color", &MeshPartValues::color);
    }
};

struct MeshValues {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Color> colors;
    std::vector<MeshPartValues> parts;
    bool flat = false;

    static void Describe(Fields<MeshValues>& f) {
        f.Field("name", &MeshValues::name);
        f.Field("vertices", &MeshValues::vertices);
        f.Field("triangles", &MeshValues::triangles);
        f.Field("colors", &MeshValues::colors);
        f.Field("parts", &MeshValues::parts);
        f.Field("flat", &MeshValues::flat);
    }
};

// The primitive's own full extent; 0 on the axis it is flat along.
Vector3 NativeExtent(PrimitiveType type) {
    // AddPart divides the wanted size by this: a cylinder of height 4 is scaled by 4 / 2 = 2, a
    // plane 5 wide by 5 / 10 = 0.5.
    switch (type) {
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder: return {1, 2, 1};
    case PrimitiveType::Plane: return {10, 0, 10};
    case PrimitiveType::Quad: return {1, 1, 0};
    default: return Vector3::one;
    }
}

// Positions, normals and colours run in parallel, one entry per vertex, and the indices point into
// them. The flat split leaves normals empty.
struct Assembly {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
};

void AddPart(Assembly& a, const MeshPartValues& part) {
    const Mesh& shape = *Primitives::Get(part.shape);
    Vector3 extent = NativeExtent(part.shape);
    // The axis a shape is flat along keeps scale 1, which avoids dividing by zero; the file's size
    // on that axis has no effect.
    Vector3 scale{extent.x > 0 ? part.size.x / extent.x : 1.0f, extent.y > 0 ? part.size.y / extent.y : 1.0f,
                  extent.z > 0 ? part.size.z / extent.z : 1.0f};
    // The part's indices count from its own first vertex. With 8 vertices already gathered, its
    // index 3 becomes 11.
    auto first = static_cast<uint32_t>(a.positions.size());
    for (size_t i = 0; i < shape.Vertices().size(); ++i) {
        Vector3 p = shape.Vertices()[i];
        Vector3 n = shape.Normals()[i];
        // Scaled first, while still on the shape's own axes, then turned, then moved; turning
        // first would skew a stretched part.
        a.positions.push_back(part.center + part.rotation * Vector3::Scale(p, scale));
        // Normals take the inverse scale, so they stay square to a stretched surface.
        a.normals.push_back((part.rotation * Vector3{n.x / scale.x, n.y / scale.y, n.z / scale.z}).Normalized());
        a.colors.push_back(part.color);
    }
    for (uint32_t index : shape.Triangles()) a.indices.push_back(first + index);
}

}  // namespace

std::shared_ptr<Mesh> MeshFile::Read(const std::string& text, const std::string& path,
                                     const ComponentRegistry& registry) {
    AssetFileContext ctx(text, path, registry, "a mesh file");
    MeshValues v;
    ctx.Read(v, "an object {\"vertices\": ..., \"triangles\": ...} or {\"parts\": ...}");

    if (v.triangles.size() % 3 != 0)
        ctx.FailAt("triangles", "expected whole triangles (three indices each), got " +
                                    std::to_string(v.triangles.size()) + " indices");
    for (size_t i = 0; i < v.triangles.size(); ++i) {
        int index = v.triangles[i];
        // The sign is tested before the cast to an unsigned type. Triangles without any vertices
        // fail here as well.
        if (index < 0 || static_cast<size_t>(index) >= v.vertices.size())
            ctx.FailAt("triangles", i, std::to_string(index) + " is not a vertex index (there are " +
                                           std::to_string(v.vertices.size()) + " vertices)");
    }
    if (!v.vertices.empty() && v.triangles.empty())
        ctx.FailAt("vertices", "vertices without \"triangles\" draw nothing");
    if (ctx.Given("colors") && v.colors.size() != v.vertices.size())
        ctx.FailAt("colors", "expected one colour per vertex (" + std::to_string(v.vertices.size()) + "), got " +
                                 std::to_string(v.colors.size()));
    bool partColors = false;
    for (size_t i = 0; i < v.parts.size(); ++i) {
        const Vector3& s = v.parts[i].size;
        Vector3 extent = NativeExtent(v.parts[i].shape);
        // AddPart also divides normals by the scale, so a zero size could not work. The flat axis
        // is exempt because its size is unused.
        if ((extent.x > 0 && s.x <= 0) || (extent.y > 0 && s.y <= 0) || (extent.z > 0 && s.z <= 0))
            ctx.FailAt("parts", i, "size", "every extent must be above 0 (a mirrored part would turn inside out)");
        // Looks at the JSON rather than the value, since a part written as white would look the
        // same as one without a colour.
        partColors = partColors || !ctx.Root().Find("parts")[i].Find("color").IsAbsent();
    }
    if (v.triangles.empty() && v.parts.empty())
        ctx.Fail("the mesh has no triangles: give \"vertices\" and \"triangles\", or \"parts\"");

    Assembly a;
    if (!v.vertices.empty()) {
        // Normals of the raw triangles as the mesh itself computes them.
        Mesh raw;
        // Set before the triangles: a 16-bit mesh would refuse an index above 65535 and be left
        // without triangles.
        raw.SetIndexFormat(IndexFormat::UInt32);
        raw.SetVertices(v.vertices);
        raw.SetTriangles(v.triangles);
        raw.RecalculateNormals();
        a.positions = v.vertices;
        a.normals = raw.Normals();
        // White fills in when the file gives no vertex colours, so that colours of parts added
        // next line up with their positions.
        a.colors = ctx.Given("colors") ? v.colors : std::vector<Color>(v.vertices.size(), Color::white);
        a.indices = raw.Triangles();
    }
    // Parts go after the raw geometry, whose indices can therefore stay as they are.
    for (const MeshPartValues& part : v.parts) AddPart(a, part);

    // Gives every triangle corner its own vertex, so no normal is averaged across faces: a square
    // of 4 vertices and 6 indices becomes 6 vertices with indices 0 to 5. Normals are not copied,
    // as they are recomputed below.
    if (v.flat) {
        Assembly split;
        for (uint32_t index : a.indices) {
            split.indices.push_back(static_cast<uint32_t>(split.positions.size()));
            split.positions.push_back(a.positions[index]);
            split.colors.push_back(a.colors[index]);
        }
        a = std::move(split);
    }

    auto mesh = std::make_shared<Mesh>(v.name.empty() ? std::filesystem::path(path).stem().string() : v.name);
    // Decided after the split, which can raise the count: 30000 vertices used by 70000 or so
    // corners need 32 bits. It must also precede SetIndices, which refuses indices too large for
    // the current format.
    if (a.positions.size() > 65535) mesh->SetIndexFormat(IndexFormat::UInt32);
    mesh->SetVertices(std::move(a.positions));
    mesh->SetIndices(std::move(a.indices));
    // Recomputing reads the stored vertices and triangles, so it has to follow both setters.
    if (v.flat)
        mesh->RecalculateNormals();
    else
        mesh->SetNormals(std::move(a.normals));
    // Without a colour in the file the array holds nothing but white and is left off the mesh.
    if (ctx.Given("colors") || partColors) mesh->SetColors(std::move(a.colors));
    return mesh;
}

}  // namespace engine
