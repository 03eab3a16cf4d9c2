/*
 * Checks that physics components described in JSON templates arrive with their fields applied, and
 * that bad values are either corrected with a logged error or stop the load. The fixture registers
 * the physics components, writes a template into a temporary folder, then loads and instantiates
 * it through the content library. The component registry is installed globally, so it has to be in
 * place before a template is loaded and withdrawn before it is destroyed.
 */
#include "PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsRegistry.h"
#include "support/FixtureLayers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace test;

namespace {

// The destructor body runs before the members are destroyed, so the global pointer is cleared
// while the registry still exists. The library is declared last because its initializer uses both
// the registry and the folder.
class PhysicsData : public ::testing::Test {
  protected:
    PhysicsData() {
        RegisterPhysicsComponents(registry);
        ComponentRegistry::Install(&registry);
        std::filesystem::create_directories(folder.Path() / "templates");
    }
    ~PhysicsData() override { ComponentRegistry::Install(nullptr); }

    GameObject* Spawn(const std::string& json) {
        // The temporary stream closes at the end of this statement, which flushes the file before
        // the next line reads it. A second call in one test would overwrite the same file.
        std::ofstream(folder.Path() / "templates" / "Thing.json") << "{\"root\": " << json << "}";
        return Instantiate(library.LoadTemplate("templates/Thing.json"));
    }

    test::FixtureLayers layers;
    World world;
    ComponentRegistry registry;
    TempFolder folder;
    ContentLibrary library{registry, folder.Path()};
};

}  // namespace

TEST_F(PhysicsData, BodiesCollidersAndJointsComeFromTemplates) {
    GameObject* arm = Spawn(R"({"name": "Arm", "layer": "Player", "components": [
        {"type": "Rigidbody", "fields": {"mass": 4, "useGravity": false, "constraints": "FreezeRotation",
                                         "collisionDetectionMode": "Continuous", "interpolation": "Interpolate"}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1.5, "direction": 0, "center": [0, 1, 0]}}],
      "children": [
        {"name": "Hand", "transform": {"position": [1, 0, 0]}, "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}},
            {"type": "Rigidbody", "fields": {"isKinematic": true}},
            {"type": "CharacterJoint", "fields": {"connectedBody": ".", "anchor": [-0.5, 0, 0],
                                                  "lowTwistLimit": -10, "highTwistLimit": 10,
                                                  "swing1Limit": 30, "swing2Limit": 0}}]}]})");
    ASSERT_NE(arm, nullptr);
    auto* rb = arm->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->Mass(), 4.0f);
    EXPECT_FALSE(rb->UseGravity());
    EXPECT_TRUE(rb->FreezeRotation());
    EXPECT_EQ(rb->DetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(rb->Interpolation(), RigidbodyInterpolation::Interpolate);
    auto* capsule = arm->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->Direction(), 0);
    EXPECT_EQ(capsule->Center(), Vector3(0, 1, 0));
    GameObject& hand = arm->GetTransform().Find("Hand")->GetGameObject();
    auto* joint = hand.GetComponent<CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    // The path "." in the hand's joint resolved to the parent object's body, not to the hand's own
    // Rigidbody.
    EXPECT_EQ(joint->ConnectedBody(), rb);
    EXPECT_FLOAT_EQ(joint->Swing1Limit(), 30.0f);
    EXPECT_TRUE(hand.GetComponent<SphereCollider>()->IsTrigger());
    StepPhysics(world);
    EXPECT_TRUE(joint->IsBuilt());
    RaycastHit hit;
    ASSERT_TRUE(
        PhysicsOf().Raycast(Ray({-5, 1, 0}, Vector3::right), hit, 100.0f, LayerMask::GetMask({"Player"})));
    EXPECT_EQ(hit.GetCollider(), capsule);
    // The capsule lies along x with its centre at y = 1 and half its height is 0.75, so a ray from
    // x = -5 enters at x = -0.75, after 4.25.
    EXPECT_NEAR(hit.distance, 5.0f - 0.75f, 1e-3f);
}

TEST_F(PhysicsData, OutOfRangeValuesAreNamedAndPutRight) {
    LogCapture log;
    GameObject* thing = Spawn(R"({"name": "Thing", "components": [
        {"type": "Rigidbody", "fields": {"mass": -5, "drag": -1}},
        {"type": "CapsuleCollider", "fields": {"radius": -1, "direction": 4}},
        {"type": "BoxCollider", "fields": {"size": [-2, 1, 1], "bounciness": 3}}]})");
    ASSERT_NE(thing, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Rigidbody 'Thing(Clone)': mass -5"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "drag -1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CapsuleCollider 'Thing(Clone)': radius -1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "direction 4"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bounciness 3"));
    auto* rb = thing->GetComponent<Rigidbody>();
    // Replacements differ by field: mass -5 becomes 1, drag -1 becomes 0, direction 4 becomes 1
    // and the size's -2 loses its sign.
    EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
    EXPECT_FLOAT_EQ(rb->Drag(), 0.0f);
    EXPECT_EQ(thing->GetComponent<CapsuleCollider>()->Direction(), 1);
    EXPECT_EQ(thing->GetComponent<BoxCollider>()->Size(), Vector3(2, 1, 1));
    StepPhysics(world, 3);
    EXPECT_TRUE(IsFinite(rb->Position()));
}

TEST_F(PhysicsData, UnknownEnumValuesFailTheLoadNamingTheField) {
    // Stays empty if nothing is thrown, in which case the searches below fail and the test reports
    // the missing exception.
    std::string error;
    try {
        Spawn(R"({"name": "Thing", "components": [
            {"type": "Rigidbody", "fields": {"constraints": "FreezeEverything"}}]})");
    } catch (const ContentError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("templates/Thing.json"), std::string::npos) << error;
    EXPECT_NE(error.find("constraints"), std::string::npos) << error;
    EXPECT_NE(error.find("FreezeEverything"), std::string::npos) << error;
}
