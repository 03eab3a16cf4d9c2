// The electric wall through the physics world: it catches an enemy ragdoll thrown at it, once, and lets
// the hero's ragdoll be.

#include "HeroTestSupport.h"

#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"
#include "game/Scripts/Objects/ElectricWall.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

// Compares the whole name and adds the result as 0 or 1, so an effect's own differently named
// children do not raise the count.
int CountFX(const engine::GameObject& root) {
    int n = 0;
    for (engine::Transform* t : root.GetComponentsInChildren<engine::Transform>(true))
        n += t->GetGameObject().Name() == "Electric FX(Clone)";
    return n;
}

class ElectricWallTest : public ::testing::Test {
  protected:
    ElectricWallTest() {
        wall = engine::Instantiate(scene.library.LoadTemplate("templates/level/Electric Wall.json"), Vector3{0, 1.5f, 2},
                                   engine::Quaternion::identity);
    }

    // Members are built before the constructor body runs, so the library is ready when the wall
    // template loads.
    test::HeroWorld scene;
    engine::GameObject* wall = nullptr;
};

TEST_F(ElectricWallTest, AThrownEnemyRagdollIsPinnedOnceWithEffectsOnEverySecondBone) {
    ASSERT_NE(wall->GetComponent<ElectricWall>(), nullptr);
    EnemyRagdoll* r = engine::Instantiate(scene.library.LoadTemplate("templates/level/ragdolls/Masked Ragdoll.json"),
                                          Vector3{0, 0.2f, 0}, engine::Quaternion::identity)
                          ->GetComponent<EnemyRagdoll>();
    r->minForce = r->maxForce = 8.0f;
    r->Init({0, 0, 1}, 1.0f, nullptr, false, true, true);
    // Stops on the frame the wall catches the ragdoll; the 90-frame cap turns a miss into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 90 && !r->IsOnElectricWall(); ++i) scene.Frames(1);
    ASSERT_TRUE(r->IsOnElectricWall());
    // Rounds up because the first bone gets an effect too: 11 bodies give 12 / 2 = 6, and 10 give
    // 11 / 2 = 5.
    const int expected = static_cast<int>((r->Bodies().size() + 1) / 2);
    EXPECT_EQ(CountFX(r->GetGameObject()), expected);
    // Other bones keep landing on it for a while.
    scene.Seconds(1.0f);
    EXPECT_EQ(CountFX(r->GetGameObject()), expected);
    EXPECT_TRUE(r->ForcePointBody()->IsKinematic());
}

TEST_F(ElectricWallTest, TheHerosRagdollBouncesOffUntouched) {
    PlayerRagdoll* hero = engine::Instantiate(scene.library.LoadTemplate("templates/level/Player Ragdoll.json"),
                                              Vector3{0, 0.2f, 0}, engine::Quaternion::identity)
                              ->GetComponent<PlayerRagdoll>();
    hero->force = 8.0f;
    hero->Init({0, 0.05f, 1}, nullptr, nullptr);
    // The wall's face is at z = 1.85; a bone's collider reaches it from about 0.2 m off.
    float nearest = 10.0f;
    // The closest approach is kept over the whole flight, since a rebound would hide it from a
    // check at the end. A bone at z = 1.6 gives 0.25, under the 0.3 limit; without that check a
    // ragdoll falling short would pass the effect count.
    for (int i = 0; i < 90; ++i) {
        scene.Frames(1);
        for (engine::Rigidbody* b : hero->GetComponentsInChildren<engine::Rigidbody>())
            nearest = std::min(nearest, 1.85f - b->Position().z);
    }
    EXPECT_LT(nearest, 0.3f) << "it reached the wall";
    EXPECT_EQ(CountFX(hero->GetGameObject()), 0);
}

}  // namespace
