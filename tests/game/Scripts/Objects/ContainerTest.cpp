// A container plays its lid once, for the first ragdoll bone of anyone that falls in, never for a living body.

#include "HeroTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/transition/RotateTransition.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"
#include "game/Scripts/Objects/Container.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Vector3;

class ContainerTest : public ::testing::Test {
  protected:
    // The scene is declared before the two pointers and is complete when this body runs, so its
    // library can load the template. The container stands at the origin.
    ContainerTest() {
        container = engine::Instantiate(scene.library.LoadTemplate("templates/level/Container.json"), Vector3{0, 0, 0},
                                        engine::Quaternion::identity)
                        ->GetComponent<Container>();
        lid = container->GetComponentInChildren<engine::RotateTransition>();
    }

    // Places a template 1.5 m up, over the container at the same x, and leaves the fall to the
    // physics.
    engine::GameObject* Drop(const char* path, float x = 0.0f) {
        return engine::Instantiate(scene.library.LoadTemplate(path), Vector3{x, 1.5f, 0}, engine::Quaternion::identity);
    }

    test::HeroWorld scene;
    Container* container = nullptr;
    engine::RotateTransition* lid = nullptr;
};

TEST_F(ContainerTest, ARagdollBoneClosesTheLidAndALivingBodyDoesNot) {
    // Each case has its own container, 5 m from the last, so bodies already lying there stay out of it.
    struct Case {
        // Each case brings its own way of dropping something, because the ragdolls need different
        // Init calls and the living body is built by hand.
        const char* what;
        std::function<void(float x)> drop;
        bool closes;
    };
    const Case cases[] = {
        {"enemy ragdoll",
         [&](float x) {
             Drop("templates/level/ragdolls/Masked Ragdoll.json", x)
                 ->GetComponent<EnemyRagdoll>()
                 ->Init({}, 0, nullptr, false, false, false);
         },
         true},
        {"hero ragdoll", [&](float x) {
             Drop("templates/level/Player Ragdoll.json", x)->GetComponent<PlayerRagdoll>()->Init({}, nullptr, nullptr);
         },
         true},
        {"living body",
         [&](float x) {
             // Has a collider and a rigidbody, so it falls in like the others, but no ragdoll
             // component. That difference is what the container has to notice.
             engine::GameObject* body = engine::GameObject::Create("Hero");
             body->GetTransform().SetPosition({x, 1.5f, 0});
             body->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 1.8f, 0.5f});
             body->AddComponent<engine::Rigidbody>();
         },
         false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Raised before use, so the cases stand at 5, 10 and 15 and none of them shares the place
        // of the fixture's container at 0.
        x += 5.0f;
        // Points the fixture's members at this case's container; the one from the constructor is
        // not used in this test.
        container = engine::Instantiate(scene.library.LoadTemplate("templates/level/Container.json"), Vector3{x, 0, 0},
                                        engine::Quaternion::identity)
                        ->GetComponent<Container>();
        lid = container->GetComponentInChildren<engine::RotateTransition>();
        ASSERT_NE(lid, nullptr);
        // Recorded before the drop, as the pose the lid's movement is measured against.
        const engine::Quaternion open = lid->GetTransform().LocalRotation();
        c.drop(x);
        scene.Seconds(1.0f);
        EXPECT_EQ(container->Triggered(), c.closes);
        // Works in both directions: a ragdoll must turn the lid by more than 10 degrees, and a
        // living body must leave it within 10. Triggered() alone would not show that the lid
        // moved.
        EXPECT_EQ(engine::Quaternion::Angle(lid->GetTransform().LocalRotation(), open) > 10.0f, c.closes);
    }
}

TEST_F(ContainerTest, ItNeverTriggersASecondTime) {
    engine::GameObject* ragdoll = Drop("templates/level/ragdolls/Masked Ragdoll.json");
    ragdoll->GetComponent<EnemyRagdoll>()->Init({}, 0, nullptr, false, false, false);
    // Waits at most 60 frames for the fall and stops as soon as a bone has triggered the
    // container.
    for (int i = 0; i < 60 && !container->Triggered(); ++i) scene.Frames(1);
    ASSERT_TRUE(container->Triggered());
    scene.Seconds(1.0f);
    // The lid has to be at rest before the loop, otherwise a lid still playing from the first
    // trigger would look like a second one.
    ASSERT_FALSE(lid->IsPlaying());
    // Every bone entering again, one after another.
    for (engine::Collider* bone : ragdoll->GetComponentsInChildren<engine::Collider>()) {
        // Calls the contact directly for every collider of the ragdoll, including the bone that
        // triggered the lid before, so the result does not depend on how the body happens to lie.
        container->OnTriggerEnter(*bone);
        EXPECT_FALSE(lid->IsPlaying()) << bone->GetGameObject().Name();
    }
}

}  // namespace
