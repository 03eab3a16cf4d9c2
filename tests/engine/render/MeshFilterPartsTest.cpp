// A filter holding a run-time mesh as parts: read back as one mesh only when asked, culled by the parts'
// box, and back to a plain mesh once something edits it or assigns one.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;

// A quad at height y, in one colour.
std::shared_ptr<Mesh> Quad(float y, const Color& colour, IndexFormat format = IndexFormat::UInt16) {
    auto m = std::make_shared<Mesh>("Part");
    m->SetIndexFormat(format);
    m->SetVertices({{0, y, 0}, {0, y, 1}, {1, y, 0}, {1, y, 1}});
    m->SetNormals(std::vector<Vector3>(4, Vector3::up));
    m->SetColors(std::vector<Color>(4, colour));
    m->SetUVs({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    // Both triangles wind so that the cross product of their edges points to +y, in agreement with
    // the normals set above.
    m->SetIndices({0, 1, 2, 2, 1, 3});
    return m;
}

TEST(MeshFilterParts, JoinedOnlyWhenAskedInOrderWithIndicesMovedPastEarlierParts) {
    // The format and the uv switch apply to the second quad; the first is 16-bit with uvs in every
    // case.
    struct Case {
        const char* what;
        IndexFormat second;
        bool dropUVs;  // one part without uvs: the joined mesh leaves them out
        IndexFormat joined;
    };
    const Case cases[] = {
        {"16-bit parts", IndexFormat::UInt16, false, IndexFormat::UInt16},
        {"a 32-bit part makes the whole 32-bit", IndexFormat::UInt32, false, IndexFormat::UInt32},
        {"an attribute one part lacks is left out", IndexFormat::UInt16, true, IndexFormat::UInt16},
    };
    for (const Case& c : cases) {
        World world;
        auto* filter = GameObject::Create("Object")->AddComponent<MeshFilter>();
        auto empty = std::make_shared<Mesh>("Empty");
        auto a = Quad(0, Color::red), b = Quad(2, Color::blue, c.second);
        if (c.dropUVs) b->SetUVs({});
        Bounds box;
        // The box spans both quads, at heights 0 and 2. The caller supplies it, and the filter
        // hands it back as its local bounds.
        box.SetMinMax({0, 0, 0}, {1, 2, 1});
        filter->SetMeshParts({a, nullptr, empty, b}, box);
        // Four entries go in and three remain: the null is dropped, while the mesh without
        // vertices still counts as a part.
        ASSERT_EQ(filter->MeshParts().size(), 3u) << c.what << ": null parts are left out";
        Bounds local;
        ASSERT_TRUE(filter->LocalBounds(local));
        EXPECT_EQ(local.Max(), box.Max()) << c.what;

        const std::shared_ptr<Mesh> joined = filter->SharedMesh();
        ASSERT_TRUE(joined) << c.what;
        EXPECT_EQ(filter->SharedMesh(), joined) << c.what << ": joined once, until the parts change";
        ASSERT_EQ(joined->VertexCount(), 8) << c.what;
        EXPECT_EQ(joined->GetIndexFormat(), c.joined) << c.what;
        // The first quad has four vertices and the empty part adds none, so the second quad's
        // indices move up by 4: 0, 1, 2, 2, 1, 3 becomes 4, 5, 6, 6, 5, 7.
        EXPECT_EQ(joined->Triangles(), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7})) << c.what;
        EXPECT_EQ(joined->Vertices()[4], (Vector3{0, 2, 0})) << c.what;
        EXPECT_EQ(joined->Colors()[7], Color::blue) << c.what;
        EXPECT_EQ(joined->HasUVs(), !c.dropUVs) << c.what;
        // The empty part has no normals, yet the joined mesh keeps them: a part without vertices
        // does not decide which attributes survive.
        EXPECT_TRUE(joined->HasNormals()) << c.what;
        EXPECT_EQ(joined->GetBounds().Max(), box.Max()) << c.what;

        filter->SetMeshParts({b}, box);
        // The old joined mesh is still held by the local pointer, so its address cannot be reused
        // and a different pointer really means a new mesh.
        EXPECT_NE(filter->SharedMesh(), joined) << c.what << ": new parts, a new joined mesh";
        EXPECT_EQ(filter->SharedMesh()->VertexCount(), 4) << c.what;
    }
}

TEST(MeshFilterParts, AnEditOrAnAssignedMeshEndsTheParts) {
    World world;
    GameObject* object = GameObject::Create("Object");
    auto* filter = object->AddComponent<MeshFilter>();
    auto* renderer = object->AddComponent<MeshRenderer>();
    Bounds box;
    box.SetMinMax({0, 0, 0}, {1, 2, 1});
    auto a = Quad(0, Color::red), b = Quad(2, Color::blue);

    filter->SetMeshParts({a, b}, box);
    RenderView view;
    EXPECT_TRUE(renderer->HasTrianglesToDraw(view));
    Matrix4x4 model;
    std::vector<const Mesh*> drawn;
    renderer->PrepareDrawParts(view, model, drawn);
    // The parts themselves are handed over for drawing, in the order they were set, without being
    // joined first.
    EXPECT_EQ(drawn, (std::vector<const Mesh*>{a.get(), b.get()}));
    // The object has not been moved, so its world bounds equal the box given with the parts.
    EXPECT_EQ(renderer->WorldBounds().Max(), box.Max());

    // An edit needs one mesh of its own: the joined parts become it.
    std::shared_ptr<Mesh> own = filter->GetMesh();
    // GetMesh ends the parts, whereas SharedMesh reads them joined and leaves them in place. From
    // here both return the same mesh, with 4 + 4 vertices.
    EXPECT_FALSE(filter->HasParts());
    EXPECT_EQ(own->VertexCount(), 8);
    EXPECT_EQ(filter->SharedMesh(), own);
    // Clearing the earlier entries makes the emptiness check speak for the second call alone.
    drawn.clear();
    renderer->PrepareDrawParts(view, model, drawn);
    EXPECT_TRUE(drawn.empty()) << "a plain mesh draws through PrepareDraw";

    filter->SetMeshParts({a}, box);
    // Parts are set again first, so that this shows assignment ending them without any edit.
    filter->SetMesh(b);
    EXPECT_FALSE(filter->HasParts());
    EXPECT_EQ(filter->SharedMesh(), b);

    // Parts that are all empty draw nothing.
    filter->SetMeshParts({std::make_shared<Mesh>()}, box);
    EXPECT_FALSE(renderer->HasTrianglesToDraw(view));
}

}  // namespace
