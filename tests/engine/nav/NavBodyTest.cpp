// Navigation meeting physics: walkers that carry bodies of their own, and builds that gather colliders.

#include "engine/ColliderNavGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

// `kinematic` counts only when `body` is true.
struct BodyCase {
    const char* name;
    bool body;
    bool kinematic;
    bool collider;
};

class NavBodyTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(NavBodyTest, AWalkerReachesItsDestinationWhateverItCarries) {
    const BodyCase& c = GetParam();
    engine::RegisterColliderNavGeometry();
    engine::World world;
    world.AddSubsystem<engine::Physics>();

    engine::GameObject* level = engine::GameObject::Create("Level");
    level->AddComponent<engine::NavMeshSurface>();
    engine::GameObject* floor = engine::GameObject::Create("Floor", &level->GetTransform());
    auto* box = floor->AddComponent<engine::BoxCollider>();
    // Puts the top of the box at y = -0.5 + 0.5 = 0. The floor runs from -10 to 10, which leaves
    // room around both ends of the walk.
    box->SetCenter({0, -0.5f, 0});
    box->SetSize({20, 1, 20});

    engine::GameObject* walker = engine::GameObject::Create("Walker", &level->GetTransform());
    walker->GetTransform().SetPosition({-6, 0, 0});
    if (c.collider) {
        auto* own = walker->AddComponent<engine::BoxCollider>();
        // Stands on the floor, from y = 0 to 2, and covers x from -6.8 to -5.2 around the walker.
        own->SetCenter({0, 1, 0});
        own->SetSize({1.6f, 2, 1.6f});
    }
    if (c.body) walker->AddComponent<engine::Rigidbody>()->SetKinematic(c.kinematic);
    auto* agent = walker->AddComponent<engine::NavMeshAgent>();
    agent->speed = 3.5f;

    ASSERT_TRUE(level->GetComponent<engine::NavMeshSurface>()->BuildNavMesh());
    // A box that rides on a body is no obstacle of the floor: where the walker stood stays walkable.
    engine::NavMeshHit hit;
    // The tolerance is far smaller than the box's half width of 0.8, so a hole under the walker
    // cannot be bridged to its edge.
    bool onMesh = engine::NavMesh::SamplePosition({-6, 0, 0}, hit, 0.05f, engine::NavMesh::AllAreas);
    // False just for the box without a body, which counts as an obstacle and cuts the walker's own
    // spot out of the mesh; the walk below must still succeed from there.
    EXPECT_EQ(onMesh, !c.collider || c.body) << c.name;
    world.Step(kFrame);
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    // The walk is 12 units, about 3.4 seconds at speed 3.5, so 480 steps, or 8 seconds, leave
    // ample time.
    for (int i = 0; i < 8 * 60; ++i) world.Step(kFrame);
    Vector3 at = walker->GetTransform().Position();
    EXPECT_NEAR(at.x, 6.0f, 0.5f) << c.name;
    EXPECT_NEAR(at.z, 0.0f, 0.5f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Bodies, NavBodyTest,
                         ::testing::Values(BodyCase{"bare", false, false, false},
                                           BodyCase{"solid box, no body", false, false, true},
                                           BodyCase{"kinematic body", true, true, true},
                                           BodyCase{"dynamic body", true, false, true}),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so "solid box,
                             // no body" becomes solid_box__no_body, with the comma and the space
                             // each replaced.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
