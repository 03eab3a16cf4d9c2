// The death ragdoll: its push, its look, its sword, and what its bones do when they land.

#include "HeroTestSupport.h"

#include "engine/rig/Ragdoll.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/FracturePiece.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"
#include "game/Scripts/Entities/RagdollPart.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

// Spawns death ragdolls from the level template and checks how they react to Init, ChangeSword and
// a landing. The tests get a ragdoll from Make, call it directly and read the result from its
// bodies, renderer and sword children. Only the landing test steps frames, because the damage and
// the camera's reaction come from physics contacts. googletest builds a new fixture for each test,
// so no world is carried from one to the next.
class PlayerRagdollTest : public ::testing::Test {
  protected:
    PlayerRagdoll* Make(const Vector3& at = {0, 0, 0}) {
        engine::GameObject* o = engine::Instantiate(scene.library.LoadTemplate("templates/level/Player Ragdoll.json"),
                                                    at, engine::Quaternion::identity);
        return o->GetComponent<PlayerRagdoll>();
    }

    test::HeroWorld scene;
};

TEST_F(PlayerRagdollTest, EveryBoneGetsAPartAndInitPushesTheForcePointAndDressesTheBody) {
    PlayerRagdoll* ragdoll = Make();
    std::vector<RagdollPart*> parts = ragdoll->GetComponentsInChildren<RagdollPart>();
    EXPECT_EQ(parts.size(), ragdoll->GetComponent<engine::Ragdoll>()->Bodies().size());
    // Set after the template is instantiated, so finding 4.5 on the parts means Init handed it on.
    ragdoll->destructibleDamage = 4.5f;

    auto mesh = scene.library.Load<engine::SkinnedMesh>("meshes/bodies/Clown.json").Shared();
    auto red = engine::Material::Create(engine::Shader::Lit(), engine::Color::red, "Red");
    const Vector3 dir{0, 0, 1};
    ragdoll->Init(dir, mesh, red);
    for (RagdollPart* part : parts) EXPECT_FLOAT_EQ(part->breakableDamage, 4.5f);
    // No frame runs between Init and this read, so gravity has not yet changed the velocity; with
    // dir along z it is (0, 0, force).
    auto* pushed = ragdoll->forcePoint->GetGameObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(pushed, nullptr);
    test::ExpectNear(pushed->Velocity(), dir * ragdoll->force, 1e-3f);
    auto* body = ragdoll->GetComponent<engine::SkinnedMeshRenderer>();
    EXPECT_EQ(body->SharedMesh(), mesh);
    EXPECT_EQ(body->SharedMaterial(), red);

    PlayerRagdoll* plain = Make({5, 0, 0});
    auto own = plain->GetComponent<engine::SkinnedMeshRenderer>()->SharedMesh();
    plain->Init(dir, nullptr, red);
    EXPECT_EQ(plain->GetComponent<engine::SkinnedMeshRenderer>()->SharedMesh(), own) << "no mesh: its own look";
}

TEST_F(PlayerRagdollTest, TheSwordInHandIsTheDeadHerosOne) {
    struct Case {
        const char* sword;
        const char* shown;
        bool error;
    };
    // Each case gets a new ragdoll, so the unknown name shows the Lightsaber and not the sword of
    // the case before.
    for (Case c : {Case{"Lightsaber", "Lightsaber", false}, Case{"Katana", "Katana", false},
                   Case{"Great Sword", "Great Sword", false}, Case{"Excalibur", "Lightsaber", true}}) {
        SCOPED_TRACE(c.sword);
        engine::LogCapture log;
        PlayerRagdoll* ragdoll = Make();
        ragdoll->ChangeSword(c.sword);
        // Comparing the whole list also fails when two swords are active or none is.
        std::vector<std::string> shown;
        for (engine::Transform* s : ragdoll->sword->Children())
            if (s->GetGameObject().ActiveSelf()) shown.push_back(s->GetGameObject().Name());
        EXPECT_EQ(shown, std::vector<std::string>{c.shown});
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "no sword named"), c.error);
    }
}

TEST_F(PlayerRagdollTest, ABoneLandingOnAFracturedPieceDamagesItAndOnSceneryEndsTheMinigameFraming) {
    CameraController* camera = scene.MakeCamera();
    camera->StartMinigameCamera();
    engine::GameObject* piece = engine::GameObject::Create("Piece");
    // Centred at 0.2 and 0.4 high, the box reaches from 0 up to 0.4, below both ragdolls' spawn
    // heights.
    piece->GetTransform().SetPosition({0, 0.2f, 0});
    auto* box = piece->AddComponent<engine::BoxCollider>();
    box->SetSize({3, 0.4f, 3});
    auto* fracture = piece->AddComponent<engine::FracturePiece>();
    fracture->SetHealth(100);

    // A ragdoll of an earlier kill that lands while the bar swings does not end this minigame's framing.
    PlayerRagdoll* earlier = Make({0, 1.5f, 0});
    earlier->Init({}, nullptr, nullptr);
    // Counts across both landings, so the total can be held against the minigame time-out further
    // down.
    int frames = 0;
    for (; frames < 180 && fracture->Health() == 100; ++frames) scene.Frames(1);
    EXPECT_LT(fracture->Health(), 100.0f);
    // Adding 0.5 before the cast rounds the loss to the nearest whole number: health 94 gives 6.5,
    // cut to 6, a multiple of 3.
    EXPECT_EQ(static_cast<int>(100.0f - fracture->Health() + 0.5f) % 3, 0) << "3 a bone";
    scene.Frames(5);
    frames += 5;
    EXPECT_TRUE(camera->MinigameInProgress);

    camera->ApplyTimeScale();  // the throw
    // Read again because the earlier ragdoll has already taken health from the same piece.
    float before = fracture->Health();
    PlayerRagdoll* thrown = Make({1, 0.8f, 0});
    thrown->Init({}, nullptr, nullptr);
    for (int i = 0; i < 180 && camera->InSlowMotion(); ++i, ++frames) scene.Frames(1);
    EXPECT_LT(fracture->Health(), before);
    EXPECT_LT(frames / 60.0f, CameraController::kMinigameTimeout) << "ended by the landing, not the time-out";
    EXPECT_FALSE(camera->InSlowMotion()) << "the throw's landing returns time to normal";
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(camera->MinigameInProgress) << "still in its delay after the end";
    // The extra 0.1 second carries the clock past the end of the delay.
    scene.Seconds(camera->delayAfterMinigame + 0.1f);
    EXPECT_FALSE(camera->MinigameInProgress);
}

}  // namespace
