// A skinned body cut by a plane: each piece keeps its part of the body on its own bones, so a piece goes
// limp with them rather than standing where the cut left it.

#include "RigFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSlicer.h"
#include "engine/rig/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

class SkinnedCut : public test::RigFixture {
  protected:
    // The lowest and highest point the body draws, in world space.
    static std::pair<float, float> DrawnHeights(SkinnedMeshRenderer& body) {
        float low = 1e9f, high = -1e9f;
        for (const Vector3& v : body.BakeMesh().Vertices()) {
            low = std::min(low, v.y);
            high = std::max(high, v.y);
        }
        return {low, high};
    }
};

TEST_F(SkinnedCut, EachPieceDrawsItsSideOnTheBonesAndFollowsThemDown) {
    GameObject* hero = Spawn("Hero");
    ASSERT_NE(hero, nullptr);
    hero->GetComponent<Animator>()->SetEnabled(false);  // the bind pose, standing
    auto* whole = hero->GetComponent<SkinnedMeshRenderer>();
    auto red = Material::Create(Shader::Lit(), Color::red, "Red");
    whole->SetSharedMaterial(red);  // an enemy's colour, set at run time
    const float cut = Bone(*hero, "Chest").Position().y;
    auto [upper, lower] = MeshSlicer::SliceObject(*hero, Plane(Vector3::up, Vector3{0, cut, 0}));
    ASSERT_TRUE(upper && lower);

    // The original stays until the frame's end: its pose, cut again here, is what each piece draws now.
    Matrix4x4 model;
    MeshSlice asCut = MeshSlicer::Slice(*whole->PrepareCut(model), Plane(Vector3::up, Vector3{0, cut, 0}));
    ASSERT_TRUE(asCut.Crossed());

    struct Case {
        GameObject* piece;
        bool above;  // the side of the cut it keeps
        const Mesh* part;
    };
    for (const Case& c : {Case{upper, true, asCut.positive.get()}, Case{lower, false, asCut.negative.get()}}) {
        SCOPED_TRACE(c.piece->Name());
        auto* body = c.piece->GetComponent<SkinnedMeshRenderer>();
        ASSERT_NE(body, nullptr);
        const Mesh& drawn = body->BakeMesh();
        ASSERT_EQ(drawn.VertexCount(), c.part->VertexCount());
        EXPECT_EQ(drawn.Triangles(), c.part->Triangles());
        for (int i = 0; i < drawn.VertexCount(); ++i) {
            ASSERT_LT((drawn.Vertices()[i] - c.part->Vertices()[i]).Magnitude(), 1e-4f) << "vertex " << i;
            ASSERT_LT((drawn.Normals()[i] - c.part->Normals()[i]).Magnitude(), 1e-3f) << "normal " << i;
            ASSERT_EQ(drawn.Colors()[i], c.part->Colors()[i]) << "colour " << i;
        }
        EXPECT_TRUE(body->IsDrawable()) << "the body draws on as a skinned body";
        EXPECT_EQ(body->SharedMaterial(), red);
        EXPECT_EQ(c.piece->GetComponent<MeshRenderer>(), nullptr) << "no still copy beside it";
        EXPECT_NE(body->SharedMesh().get(), whole->SharedMesh().get()) << "its own part of the body";
        EXPECT_TRUE(body->SharedMesh()->Parts().empty());
        auto [low, high] = DrawnHeights(*body);
        if (c.above) {
            EXPECT_NEAR(low, cut, 0.02f);
            EXPECT_GT(high, cut + 0.3f) << "the head is above the chest";
        } else {
            EXPECT_NEAR(high, cut, 0.02f);
            EXPECT_LT(low, 0.1f) << "the legs reach the ground";
        }

        // Laid flat about its hips, the piece draws lying: every point within a hip's height of the ground.
        Transform& hips = Bone(*c.piece, "Hips");
        float hipHeight = hips.Position().y;
        hips.SetRotation(Quaternion::Euler(90, 0, 0) * hips.Rotation());
        auto [lowLaid, highLaid] = DrawnHeights(*body);
        EXPECT_LT(highLaid - lowLaid, 0.6f) << "lies flat with its bones";
        EXPECT_NEAR((highLaid + lowLaid) * 0.5f, hipHeight, 0.35f);
    }
}

}  // namespace
