// Body meshes: the shapes parts are made of, and the files they are read from.

#include "engine/rig/SkinnedMesh.h"
#include "engine/rig/SkinnedMeshFile.h"

#include <gtest/gtest.h>

using namespace engine;

// Builds body meshes from parts, in code and from JSON text, and checks the arrays that come out
// without a world or a rig. The first test measures bounds, winding and normals for each shape.
// The second follows how parts share entries in the bone list, and the third feeds the parser one
// good text and a row of faulty ones. Parsing reports faults through the result's error string
// with a null mesh, so callers have to look at the mesh before using it.
TEST(SkinnedMesh, PartsFillTheirSizeAndFaceOutward) {
    struct Case {
        PartShape shape;
        Vector3 size;
        Vector3 rotation;
        float roundness;  // how far short of the size a many-sided outline may fall
    };
    for (Case c : {Case{PartShape::Box, {0.3f, 0.2f, 0.1f}, {0, 0, 0}, 0.0f},
                   Case{PartShape::Sphere, {0.2f, 0.24f, 0.22f}, {0, 0, 0}, 0.06f},
                   Case{PartShape::Capsule, {0.1f, 0.3f, 0.1f}, {0, 0, 0}, 0.06f},
                   Case{PartShape::Capsule, {0.15f, 0.42f, 0.2f}, {0, 0, 90}, 0.06f},
                   Case{PartShape::Cylinder, {0.09f, 0.1f, 0.09f}, {0, 0, 0}, 0.06f},
                   Case{PartShape::Cone, {0.05f, 0.16f, 0.05f}, {0, 0, 0}, 0.06f},
                   Case{PartShape::Box, {0.2f, 0.1f, 0.4f}, {0, 90, 0}, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << SkinnedMesh::ShapeName(c.shape) << " rotated " << c.rotation.z << "/"
                                        << c.rotation.y);
        SkinnedMesh mesh;
        MeshPart part;
        part.bone = "Head";
        part.shape = c.shape;
        // The centre is away from the origin on every axis, so a part built around the origin by
        // mistake fails the bounds check and the facing checks.
        part.center = {0.5f, 1.0f, -0.25f};
        part.rotation = Quaternion::Euler(c.rotation);
        part.size = c.size;
        part.color = Color::red;
        mesh.AddPart(part);
        // The loops below would pass on an empty mesh without checking anything.
        ASSERT_GT(mesh.TriangleCount(), 0);
        ASSERT_EQ(mesh.BoneNames(), std::vector<std::string>{"Head"});
        const Bounds& b = *mesh.BoneBounds()[0];
        // The size turned by the rotation (quarter turns only here).
        Vector3 turned = part.rotation * c.size;
        // A turn can make a component negative while a size is positive. The capsule of 0.15,
        // 0.42, 0.2 turned 90 degrees about z gives -0.42, 0.15, 0.2, so the box should measure
        // 0.42 by 0.15 by 0.2.
        Vector3 want{std::abs(turned.x), std::abs(turned.y), std::abs(turned.z)};
        for (int axis = 0; axis < 3; ++axis) {
            float got = axis == 0 ? b.Size().x : axis == 1 ? b.Size().y : b.Size().z;
            float w = axis == 0 ? want.x : axis == 1 ? want.y : want.z;
            EXPECT_LE(got, w + 1e-4f) << "axis " << axis;
            // A capsule 0.3 tall with a roundness of 0.06 may measure from 0.282 to 0.3. Boxes
            // have a roundness of 0 and must match to within the small tolerance.
            EXPECT_GE(got, w * (1.0f - c.roundness) - 1e-4f) << "axis " << axis;
        }
        EXPECT_LT((b.center - part.center).Magnitude(), 0.02f);
        // Every triangle's front (the side the renderer draws) faces away from the part's middle, and so
        // do the vertex normals: a part never shows its inside.
        const auto& p = mesh.Positions();
        const auto& n = mesh.Normals();
        const auto& t = mesh.Triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            // The cross product follows the winding of the triangle. Only its sign against the
            // outward direction matters, so it is not normalised.
            Vector3 face = Vector3::Cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
            Vector3 middle = (p[t[i]] + p[t[i + 1]] + p[t[i + 2]]) / 3.0f;
            // Zero is accepted, which lets through triangles without area.
            ASSERT_GE(Vector3::Dot(face, middle - part.center), 0.0f) << "triangle " << i / 3;
        }
        for (size_t i = 0; i < p.size(); ++i) {
            ASSERT_NEAR(n[i].Magnitude(), 1.0f, 1e-3f);
            // The bound sits just below zero to allow for rounding where a normal is almost at
            // right angles to the offset from the centre.
            ASSERT_GT(Vector3::Dot(n[i], p[i] - part.center), -1e-5f) << "vertex " << i;
        }
        for (const Color& col : mesh.Colors()) ASSERT_EQ(col, Color::red);
    }
}

TEST(SkinnedMesh, VerticesKeepTheBoneOfTheirPart) {
    SkinnedMesh mesh;
    // "Hips" comes twice with another bone in between, to show that a repeated name finds its
    // earlier entry. The empty name is a bone entry like any other.
    for (const char* bone : {"Hips", "Head", "Hips", ""}) {
        MeshPart part;
        part.bone = bone;
        mesh.AddPart(part);
    }
    EXPECT_EQ(mesh.BoneNames(), (std::vector<std::string>{"Hips", "Head", ""}));
    // All four parts keep the default shape and settings, so each contributes the same number of
    // vertices.
    int box = mesh.VertexCount() / 4;
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        // Dividing by the vertices per part gives the part's number. With 24 per part, vertex 50
        // is in part 2, the second "Hips", which shares bone 0 with part 0.
        int expected = i / box == 0 || i / box == 2 ? 0 : i / box == 1 ? 1 : 2;
        ASSERT_EQ(mesh.VertexBones()[i], expected) << i;
    }
}

TEST(SkinnedMeshFile, ReadsPartsAndNamesTheFieldOfEveryFault) {
    // The second argument is only a label for messages; the text comes from the first.
    SkinnedMeshLoadResult good = SkinnedMeshFile::Parse(
        R"({"name": "Test", "parts": [
             {"name": "Head", "bone": "Head", "shape": "Sphere", "center": [0, 0.1, 0], "size": [0.2, 0.2, 0.2],
              "color": "#FF0000", "segments": 8},
             {"shape": "Box", "size": [0.1, 0.1, 0.1], "rotation": [0, 45, 0], "color": [0, 0, 1]}]})",
        "meshes/t.json");
    ASSERT_TRUE(good.mesh) << good.error;
    EXPECT_EQ(good.mesh->Name(), "Test");
    ASSERT_EQ(good.mesh->Parts().size(), 2u);
    EXPECT_EQ(good.mesh->Parts()[0].segments, 8);
    EXPECT_EQ(good.mesh->Parts()[1].bone, "") << "left out: the root bone";
    EXPECT_EQ(good.mesh->Parts()[1].color, Color::blue);

    struct Case {
        const char* json;
        const char* error;
    };
    // Each row has one fault, and the expected text names the path down to the field, such as
    // parts[1].colour. That row also shows that a misspelt key is refused and not skipped.
    for (Case c : {
             Case{"[", "m.json: not valid JSON"},
             Case{R"({"parts": []})", "m.json: field 'parts': expected a list of at least one part"},
             Case{R"({"parts": [{"size": [1, 1, 1]}]})", "m.json: field 'parts[0]': missing \"shape\""},
             Case{R"({"parts": [{"shape": "Blob", "size": [1, 1, 1]}]})", "m.json: field 'parts[0].shape': unknown shape \"Blob\""},
             Case{R"({"parts": [{"shape": "Box"}]})", "m.json: field 'parts[0]': missing \"size\""},
             Case{R"({"parts": [{"shape": "Box", "size": [1, 1]}]})", "m.json: field 'parts[0].size': expected [x, y, z]"},
             Case{R"({"parts": [{"shape": "Box", "size": [1, 1, 1], "color": "red"}]})", "m.json: field 'parts[0].color': expected"},
             Case{R"({"parts": [{"shape": "Box", "size": [1, 1, 1], "segments": 2}]})",
                  "m.json: field 'parts[0].segments': expected a whole number from 3 to 64"},
             Case{R"({"parts": [{"shape": "Box", "size": [1, 1, 1]}, {"shape": "Box", "size": [1, 1, 1], "colour": "#FFF"}]})",
                  "m.json: field 'parts[1].colour': unknown key"},
             Case{R"({"parts": [{"shape": "Box", "size": [1, 1, 1], "bone": 3}]})", "m.json: field 'parts[0].bone': expected a string"},
         }) {
        SkinnedMeshLoadResult r = SkinnedMeshFile::Parse(c.json, "m.json");
        EXPECT_EQ(r.mesh, nullptr) << c.json;
        // A substring is looked for, so a row can give just the start of a message, as the colour
        // row does with "expected".
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error;
    }
    EXPECT_NE(SkinnedMeshFile::Load("/nonexistent/m.json").error.find("cannot be read"), std::string::npos);
}
