/*
 * Cuts meshes and whole objects with planes and measures what comes out. The mesh tests call
 * MeshSlicer::Slice and check the pieces' volume, closedness and side of the plane, and what
 * colour and bone the new points carry. The object tests go through CuttingPlane::Cut or
 * MeshSlicer::SliceObject, which give two new objects, or two nulls when the plane misses. In both
 * results the side the plane's normal points to comes first. A mesh piece is null when nothing
 * lies on its side, so the tests assert that a piece exists before reading it.
 */
#include "MeshMeasures.h"

#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/render/CuttingPlane.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSlicer.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace {

using namespace engine;
using test::SignedVolume;

// Every edge of a closed surface is used once in each direction.
bool Closed(const Mesh& m) {
    // Edges are keyed by position rounded to 1e-4, not by vertex index. Hard-edged shapes repeat a
    // corner for each face, so by index a cube would look open along its edges.
    std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
    auto key = [&](uint32_t i) {
        const Vector3& p = m.Vertices()[i];
        return std::make_tuple(int(std::lround(p.x * 1e4)), int(std::lround(p.y * 1e4)), int(std::lround(p.z * 1e4)));
    };
    const auto& t = m.Triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            auto a = key(t[i + e]), b = key(t[i + (e + 1) % 3]);
            if (a == b) continue;
            edges[{a, b}] += 1;
        }
    // The counts must match too: an edge used twice one way and once back fails. A mesh without
    // triangles passes.
    for (auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) return false;
    }
    return true;
}

TEST(MeshSlicer, PiecesAreClosedAndShareTheVolume) {
    struct Case {
        PrimitiveType shape;
        Plane plane;
        // Part of the whole volume on the normal's side. The cube runs from -0.5 to 0.5, so a cut
        // at x 0.25 leaves 0.5 - 0.25 = 0.25 of it. With -1 the share check is skipped.
        float positiveShare;
    };
    // The diagonal plane x + y = 0 runs through cube corners such as (-0.5, 0.5, 0.5), so points
    // exactly on the plane are covered too.
    const Case cases[] = {
        {PrimitiveType::Cube, Plane(Vector3::up, Vector3::zero), 0.5f},
        {PrimitiveType::Cube, Plane(Vector3::right, Vector3{0.25f, 0, 0}), 0.25f},
        {PrimitiveType::Cube, Plane(Vector3{1, 1, 0}, Vector3::zero), 0.5f},
        {PrimitiveType::Sphere, Plane(Vector3{0.3f, 1, -0.2f}, Vector3{0, 0.1f, 0}), -1.0f},
        {PrimitiveType::Capsule, Plane(Vector3::up, Vector3{0, 0.4f, 0}), -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Primitives::Name(c.shape));
        auto mesh = Primitives::Get(c.shape);
        MeshSlice slice = MeshSlicer::Slice(*mesh, c.plane);
        ASSERT_TRUE(slice.Crossed());
        float whole = SignedVolume(*mesh), up = SignedVolume(*slice.positive), down = SignedVolume(*slice.negative);
        EXPECT_NEAR(up + down, whole, whole * 1e-3f);
        if (c.positiveShare > 0) {
            EXPECT_NEAR(up / whole, c.positiveShare, 1e-3f);
        }
        EXPECT_TRUE(Closed(*slice.positive));
        EXPECT_TRUE(Closed(*slice.negative));
        for (const Vector3& p : slice.positive->Vertices()) EXPECT_GE(c.plane.GetDistanceToPoint(p), -1e-4f);
        for (const Vector3& p : slice.negative->Vertices()) EXPECT_LE(c.plane.GetDistanceToPoint(p), 1e-4f);
    }
}

// The cube's top is at y 0.5 and the plane at y 2, so all of it lies on the negative side. The
// equal triangle count shows that nothing was split and no cap added.
TEST(MeshSlicer, APlaneThatMissesLeavesOneSideEmpty) {
    MeshSlice slice = MeshSlicer::Slice(*Primitives::Cube(), Plane(Vector3::up, Vector3{0, 2, 0}));
    EXPECT_FALSE(slice.Crossed());
    EXPECT_EQ(slice.positive, nullptr);
    ASSERT_TRUE(slice.negative);
    EXPECT_EQ(slice.negative->TriangleCount(), Primitives::Cube()->TriangleCount());
}

// The cube is red below and blue above. Its upright edges run from y -0.5 to 0.5, so a cut at y 0
// blends (1, 0, 0) and (0, 0, 1) half and half into (0.5, 0, 0.5).
TEST(MeshSlicer, CutEdgesCarryVertexColours) {
    auto cube = Primitives::New(PrimitiveType::Cube, Color::red);
    std::vector<Color> colours = cube->Colors();
    for (size_t i = 0; i < colours.size(); ++i)
        if (cube->Vertices()[i].y > 0) colours[i] = Color::blue;
    cube->SetColors(colours);
    MeshSlice slice = MeshSlicer::Slice(*cube, Plane(Vector3::up, Vector3::zero));
    ASSERT_TRUE(slice.positive && slice.positive->HasColors());
    bool halfway = false;
    for (size_t i = 0; i < slice.positive->Vertices().size(); ++i)
        if (std::abs(slice.positive->Vertices()[i].y) < 1e-5f)
            halfway = halfway || slice.positive->Colors()[i] == Color{0.5f, 0, 0.5f, 1};
    EXPECT_TRUE(halfway) << "a cut halfway up blends the two colours";
}

// A bone index can't be blended like a colour, so a new point takes the bone of one end. At height
// 0.25 it is 0.25 from the top and 0.75 from the bottom, which gives bone 1; at -0.25 the
// distances swap and give bone 0. Neither height is a tie.
TEST(MeshSlicer, CutPointsRideTheBoneOfTheNearerEnd) {
    struct Case {
        float height;  // of the cut, in a cube from -0.5 to 0.5 whose top rides bone 1 and bottom bone 0
        uint16_t bone;
    };
    for (const Case& c : {Case{0.25f, 1}, Case{-0.25f, 0}}) {
        SCOPED_TRACE(c.height);
        auto cube = Primitives::New(PrimitiveType::Cube, Color::red);
        std::vector<uint16_t> bones;
        for (const Vector3& v : cube->Vertices()) bones.push_back(v.y > 0 ? 1 : 0);
        cube->SetBoneIndices(bones);
        MeshSlice slice = MeshSlicer::Slice(*cube, Plane(Vector3::up, Vector3{0, c.height, 0}));
        ASSERT_TRUE(slice.Crossed());
        for (const auto& piece : {slice.positive, slice.negative}) {
            ASSERT_TRUE(piece->HasBoneIndices());
            int onCut = 0;
            for (size_t i = 0; i < piece->Vertices().size(); ++i) {
                float y = piece->Vertices()[i].y;
                if (std::abs(y - c.height) < 1e-5f) {
                    ++onCut;
                    EXPECT_EQ(piece->BoneIndices()[i], c.bone) << "a point of the cut or its cap";
                } else {
                    EXPECT_EQ(piece->BoneIndices()[i], y > 0 ? 1 : 0) << "a corner keeps its own";
                }
            }
            // Without this, a piece with no point on the cut would pass the loop unnoticed.
            EXPECT_GT(onCut, 0);
        }
    }
    // Without bones the pieces have none either.
    MeshSlice plain = MeshSlicer::Slice(*Primitives::Cube(), Plane(Vector3::up, Vector3::zero));
    ASSERT_TRUE(plain.Crossed());
    EXPECT_FALSE(plain.positive->HasBoneIndices());
}

// A body of primitive parts cut twice: the whole, then its first piece.
TEST(MeshSlicer, CuttingPlanesCutObjectsIntoNamedCopies) {
    World world;
    GameObject* body = GameObject::Create("Ragdoll");
    body->GetTransform().SetPosition({3, 0, 0});
    GameObject* torso = Primitives::CreateObject(PrimitiveType::Capsule, "Torso", &body->GetTransform());
    torso->GetTransform().SetLocalPosition({0, 1, 0});
    GameObject* head = Primitives::CreateObject(PrimitiveType::Sphere, "Head", &body->GetTransform());
    head->GetTransform().SetLocalPosition({0, 2.4f, 0});
    GameObject* waist = GameObject::Create("Waist Cut", &body->GetTransform());
    waist->GetTransform().SetLocalPosition({0, 1, 0});
    waist->AddComponent<CuttingPlane>();
    GameObject* neck = GameObject::Create("Vertical Cut", &body->GetTransform());
    neck->GetTransform().SetLocalPosition({0, 1.5f, 0});
    // A quarter turn about z lays the plane's up axis along x, so this cut is upright and parts
    // left from right at x 3.
    neck->GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    neck->AddComponent<CuttingPlane>();

    auto [upper, lower] = body->GetComponentsInChildren<CuttingPlane>()[0]->Cut();
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->Name(), "(1/2)Ragdoll");
    EXPECT_EQ(lower->Name(), "(2/2)Ragdoll");
    EXPECT_TRUE(body->IsDestroyRequested());
    EXPECT_EQ(upper->GetTransform().Position(), (Vector3{3, 0, 0}));
    // The head lies wholly above the waist: the lower piece keeps no head mesh.
    EXPECT_TRUE(upper->GetTransform().Find("Head")->GetGameObject().GetComponent<MeshFilter>()->SharedMesh());
    EXPECT_FALSE(lower->GetTransform().Find("Head")->GetGameObject().GetComponent<MeshFilter>()->SharedMesh());
    auto upperTorso = upper->GetTransform().Find("Torso")->GetGameObject().GetComponent<MeshFilter>()->SharedMesh();
    EXPECT_GT(upperTorso->GetBounds().Min().y, -0.01f) << "in the torso's space the cut lies at its centre";

    world.Step(1.0f / 60.0f);
    auto planes = upper->GetComponentsInChildren<CuttingPlane>();
    // A piece keeps both planes, the used one included, so index 1 is still the vertical cut. The
    // new prefix goes in front of the old name.
    ASSERT_EQ(planes.size(), 2u);
    auto [left, right] = planes[1]->Cut();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->Name(), "(1/2)(1/2)Ragdoll");
    EXPECT_EQ(right->Name(), "(2/2)(1/2)Ragdoll");
    EXPECT_TRUE(lower->GetComponentsInChildren<CuttingPlane>(true).size() == 2u);
}

// Stands for a skinned body: it draws a mesh already posed in world space.
struct PosedBody : Renderer {
    std::shared_ptr<Mesh> posed;
    Bounds WorldBounds() const override { return posed->GetBounds(); }
    const Mesh* PrepareDraw(const RenderView&, Matrix4x4& model) override {
        // The vertices are in world space already. The object's own matrix would add its x of 5 a
        // second time and draw the body at 10.
        model = Matrix4x4::identity;
        return posed.get();
    }
};

TEST(MeshSlicer, OtherRenderersAreCutAsPosedIntoStillMeshes) {
    World world;
    GameObject* body = GameObject::Create("Body");
    body->GetTransform().SetPosition({5, 0, 0});
    auto* posed = body->AddComponent<PosedBody>();
    posed->posed = std::make_shared<Mesh>(*Primitives::Cube());
    std::vector<Vector3> moved = posed->posed->Vertices();
    // The cube now spans y 0 to 1 around x 5, so the plane at y 0.5 halves it.
    for (Vector3& v : moved) v += Vector3{5, 0.5f, 0};
    posed->posed->SetVertices(moved);
    posed->SetSharedMaterial(Material::Create(Shader::Lit(), Color::red));

    auto [top, bottom] = MeshSlicer::SliceObject(*body, Plane(Vector3::up, Vector3{0, 0.5f, 0}));
    ASSERT_TRUE(top && bottom);
    auto* filter = top->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->SharedMesh());
    // In the piece's own space (it stands at x = 5) the upper half runs from y 0.5 to 1 around x 0.
    Bounds b = filter->SharedMesh()->GetBounds();
    EXPECT_NEAR(b.center.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.Min().y, 0.5f, 1e-4f);
    EXPECT_NEAR(b.Max().y, 1.0f, 1e-4f);
    EXPECT_EQ(top->GetComponent<MeshRenderer>()->SharedMaterial(), posed->SharedMaterial());
}

// The box ends at y 0.5, far below the plane. No pieces replace it, so it must not be marked for
// destruction.
TEST(MeshSlicer, AnObjectThePlaneMissesIsLeftWhole) {
    World world;
    GameObject* box = Primitives::CreateObject(PrimitiveType::Cube, "Box");
    auto [a, b] = MeshSlicer::SliceObject(*box, Plane(Vector3::up, Vector3{0, 5, 0}));
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_FALSE(box->IsDestroyRequested());
}

}  // namespace
