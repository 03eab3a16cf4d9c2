/*
 * Tests the physics queries (rays, batches of rays, sphere overlaps and capsule sweeps) against
 * small scenes whose distances can be worked out by hand. Scene helpers place the colliders and
 * the queries run through PhysicsOf(), mostly without a simulation step in between, so the tests
 * also depend on collider changes being picked up at query time. Layer names are shared state
 * outside the world and are reset around each test. The meshes built here fix the winding that
 * decides from which side a concave mesh can be hit.
 */
#include "PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace engine;
using namespace test;

namespace {

class Queries : public ::testing::Test {
  protected:
    void SetUp() override { Layers::Reset(); }
    void TearDown() override { Layers::Reset(); }
    World world;
};

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->Name());
    return out;
}

// The cube's 12 triangles wound clockwise seen from outside.
SharedPhysicsMesh Cube(float half) {
    auto mesh = std::make_shared<PhysicsMesh>();
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z: corner 5 (binary 101) is (half,
    // -half, half). The index list below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        mesh->positions.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    // Each face takes two triangles. For the first, corners 0, 2, 1, the cross product of the
    // edges 0 to 2 and 0 to 1 points along -z, out of the cube; swapping two indices would turn
    // that face inward.
    mesh->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

// A square in the plane z = 0 facing -z (its front is seen from negative z).
SharedPhysicsMesh Quad(float half) {
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->positions = {{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

}  // namespace

TEST_F(Queries, RayReportsPointNormalDistanceAndWhatItHit) {
    BoxCollider* box = Box("Crate", {5, 0, 0}, {2, 2, 2}, BodyKind::Kinematic);
    box->GetGameObject().SetLayer(3);
    RaycastHit hit;
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({0, 0.5f, 0}, Vector3::right), hit, 100.0f));
    // The box is 2 wide and centred at x = 5, so its near face is at x = 4. The ray runs at y =
    // 0.5 rather than through the centre, so a point taken from the collider's centre would not
    // pass.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.GetCollider(), box);
    EXPECT_EQ(hit.GetRigidbody(), box->AttachedRigidbody());
    EXPECT_EQ(hit.GetGameObject(), &box->GetGameObject());
    EXPECT_EQ(hit.layer, 3);
    // The length limit is 0.1 short of the face at 4.0, so this ray has to miss.
    EXPECT_FALSE(PhysicsOf().Raycast(Ray({0, 0.5f, 0}, Vector3::right), 3.9f));
    EXPECT_FALSE(PhysicsOf().Raycast(Ray({0, 0.5f, 0}, Vector3::left)));
}

TEST_F(Queries, RayStartingInsideAColliderDoesNotHitIt) {
    struct Case {
        const char* shape;
        Collider* (*make)();
        float distanceFromOutside;  // along y = 0.1 from x = -5
    };
    const Case cases[] = {
        {"box",
         []() -> Collider* {
             return Box("Inner", {0, 0, 0}, {2, 2, 2});
         },
         4.0f},
        {"sphere",
         []() -> Collider* {
             // At y = 0.1 the unit sphere's surface is at x = -sqrt(1 - 0.01), hence the
             // sqrt(0.99) in the expected distance.
             return Sphere("Inner", {0, 0, 0}, 1.0f);
         },
         5.0f - std::sqrt(0.99f)},
        {"capsule",
         []() -> Collider* {
             // The radius is left at its default, which the expected distance takes to be 0.5.
             // With height 3 along x the cap centres sit at x = -1 and 1, and at y = 0.1 the cap
             // reaches sqrt(0.25 - 0.01) further: 5 - 1 - 0.49 = 3.51.
             auto* c = Place("Inner", {0, 0, 0})->AddComponent<CapsuleCollider>();
             c->SetDirection(0);
             c->SetHeight(3.0f);
             return c;
         },
         5.0f - 1.0f - std::sqrt(0.24f)},
        {"convex mesh",
         []() -> Collider* {
             auto* m = Place("Inner", {0, 0, 0})->AddComponent<MeshCollider>();
             m->SetConvex(true);
             m->SetMesh(Cube(1.0f));
             return m;
         },
         4.0f},
        {"concave mesh",
         []() -> Collider* {
             auto* m = Place("Inner", {0, 0, 0})->AddComponent<MeshCollider>();
             m->SetMesh(Cube(1.0f));
             return m;
         },
         4.0f},
    };
    for (const Case& c : cases) {
        // A world per case, destroyed at the end of the pass, keeps one shape from standing in the
        // next one's way.
        World w;
        Collider* inner = c.make();
        BoxCollider* outer = Box("Outer", {6, 0, 0}, {2, 2, 2});
        RaycastHit hit;
        ASSERT_TRUE(PhysicsOf().Raycast(Ray({0.2f, 0.1f, 0}, Vector3::right), hit)) << c.shape;
        EXPECT_EQ(hit.GetCollider(), outer) << c.shape;
        // The outer box's near face is at x = 5 and the ray starts at x = 0.2. Reporting the inner
        // shape's far side instead would give a shorter distance.
        EXPECT_NEAR(hit.distance, 4.8f, 1e-3f) << c.shape;
        // From outside, the same collider is hit.
        ASSERT_TRUE(PhysicsOf().Raycast(Ray({-5, 0.1f, 0}, Vector3::right), hit)) << c.shape;
        EXPECT_EQ(hit.GetCollider(), inner) << c.shape;
        EXPECT_NEAR(hit.distance, c.distanceFromOutside, 2e-2f) << c.shape;
    }
}

TEST_F(Queries, ConcaveMeshIsHitOnItsFrontFacesOnly) {
    auto* wall = Place("Wall", {0, 0, 0})->AddComponent<MeshCollider>();
    wall->SetMesh(Quad(2.0f));
    RaycastHit hit;
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({0.5f, 0.5f, -5}, Vector3::forward), hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The same point of the wall approached from behind: the ray meets only the back of both
    // triangles and passes through.
    EXPECT_FALSE(PhysicsOf().Raycast(Ray({0.5f, 0.5f, 5}, Vector3::back), hit));
    // A mirroring scale keeps the same face in front.
    wall->GetTransform().SetLocalScale({-1, 1, 1});
    // Negating x reverses the order in which the corners run as seen from -z, so without a
    // correction for the mirrored scale these two results would swap. The ray at (0.5, 0.5) still
    // crosses the square, which is symmetric about x = 0.
    EXPECT_TRUE(PhysicsOf().Raycast(Ray({0.5f, 0.5f, -5}, Vector3::forward), hit));
    EXPECT_FALSE(PhysicsOf().Raycast(Ray({0.5f, 0.5f, 5}, Vector3::back), hit));
}

TEST_F(Queries, LayerMasksByNumberAndName) {
    ASSERT_TRUE(Layers::SetLayerName(10, "Ground"));
    ASSERT_TRUE(Layers::SetLayerName(12, "Enemy"));
    Box("Near", {2, 0, 0})->GetGameObject().SetLayer(12);
    Box("Far", {6, 0, 0})->GetGameObject().SetLayer(10);
    // Keeps layer 0, which is what LayerMask(1u) selects in the table below.
    Box("Farthest", {10, 0, 0});
    struct Case {
        LayerMask mask;
        const char* expected;
    };
    // The boxes stand in line, so the name that comes back tells which layers were let through.
    // Clearing bit 12 hides Near and leaves Far as the first hit; a null name means that nothing
    // may be hit.
    for (auto c : {Case{LayerMask::Everything(), "Near"}, Case{LayerMask::GetMask({"Ground"}), "Far"},
                   Case{LayerMask::GetMask({"Ground", "Enemy"}), "Near"}, Case{LayerMask(1u), "Farthest"},
                   Case{LayerMask(~(1u << 12)), "Far"}, Case{LayerMask::Nothing(), nullptr}}) {
        RaycastHit hit;
        bool any = PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::right), hit, 100.0f, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(any) << c.mask.value;
            continue;
        }
        ASSERT_TRUE(any) << c.mask.value;
        EXPECT_EQ(hit.GetCollider()->Name(), c.expected) << c.mask.value;
    }
    // "Ignore Raycast" is skipped unless a mask names it.
    Box("Ignored", {1, 0, 0}, {0.5f, 1, 1})
        ->GetGameObject()
        .SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    // The new box's near face is at x = 0.75, ahead of Near's at 1.5, so getting Near here proves
    // that the call without a mask passed through it.
    RaycastHit hit;
    ASSERT_TRUE(PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::right), hit));
    EXPECT_EQ(hit.GetCollider()->Name(), "Near");
    ASSERT_TRUE(
        PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::right), hit, 100.0f, LayerMask::Everything()));
    EXPECT_EQ(hit.GetCollider()->Name(), "Ignored");
    // The overlap query without a mask does find the ignored layer, unlike the ray without one.
    // Near starts at x = 1.5, out of this sphere's reach, so the single result is the ignored box.
    EXPECT_EQ(PhysicsOf().OverlapSphere({1, 0, 0}, 0.1f).size(), 1u);

    LogCapture log;
    // An unknown name adds no bit and logs a warning; the known names in the same list still
    // count.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Nowhere"}).value, 1u << 10);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere"));
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 12);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
}

TEST_F(Queries, TriggerModes) {
    Box("Zone", {2, 0, 0}, {1, 1, 1}, BodyKind::None, true);
    Box("Wall", {5, 0, 0});
    struct Case {
        QueryTriggerInteraction mode;
        bool projectHitsTriggers;
        const char* expected;
    };
    using Q = QueryTriggerInteraction;
    // An explicit mode overrides the project setting, so the first two cases set it to the
    // opposite value. ProjectDefault follows the setting, hence the last two cases differ in that
    // flag alone.
    for (auto c : {Case{Q::Ignore, true, "Wall"}, Case{Q::Include, false, "Zone"},
                   Case{Q::ProjectDefault, true, "Zone"}, Case{Q::ProjectDefault, false, "Wall"}}) {
        PhysicsOf().SetQueriesHitTriggers(c.projectHitsTriggers);
        RaycastHit hit;
        ASSERT_TRUE(PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::right), hit, 100.0f,
                                        LayerMask::Everything(), c.mode));
        EXPECT_EQ(hit.GetCollider()->Name(), c.expected) << static_cast<int>(c.mode) << c.projectHitsTriggers;
        std::array<RaycastHit, Physics::kSweepBufferSize> hits;
        int n = PhysicsOf().CapsuleCast({0, -0.2f, 0}, {0, 0.2f, 0}, 0.1f, Vector3::right, hits, 100.0f,
                                        LayerMask::Everything(), c.mode);
        // Not an exact count: when the trigger is included, the wall behind it is on the path as
        // well. The nearest hit comes first, so slot 0 is enough to tell the modes apart.
        ASSERT_GE(n, 1);
        EXPECT_EQ(hits[0].GetCollider()->Name(), c.expected);
        auto overlaps = PhysicsOf().OverlapSphere({2, 0, 0}, 0.1f, LayerMask::Everything(), c.mode);
        // The sphere sits inside the zone and far from the wall, so the count is 1 or 0 by trigger
        // mode alone. Wrapping the literal in std::string compares the text, not the pointers.
        EXPECT_EQ(overlaps.size(), c.expected == std::string("Zone") ? 1u : 0u);
    }
}

TEST_F(Queries, RayLengthIsClampedAndNonFiniteRaysAreRefused) {
    Box("Near", {500, 0, 0});
    Box("Beyond", {0, 0, 2e4f});
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite length is shortened, not refused. The cap must lie between the two boxes: this
    // one is reached at 499.5, while the one near 20000 must stay out of reach.
    EXPECT_TRUE(PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::right), inf));
    EXPECT_TRUE(PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::right), 3.4028235e38f));
    EXPECT_FALSE(PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::forward), inf));
    EXPECT_FALSE(PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::zero)));
    // Capture starts after the zero-direction ray, so whatever that call may log is not part of
    // the count below.
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_FALSE(PhysicsOf().Raycast(Ray({nan, 0, 0}, Vector3::right), hit));
    EXPECT_FALSE(PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::right), nan));
    EXPECT_TRUE(PhysicsOf().RaycastAll(Ray({0, inf, 0}, Vector3::right)).empty());
    EXPECT_TRUE(PhysicsOf().OverlapSphere({0, 0, nan}, 1.0f).empty());
    std::array<RaycastHit, 10> hits;
    EXPECT_EQ(PhysicsOf().CapsuleCast({0, 0, 0}, {0, 1, 0}, nan, Vector3::right, hits), 0);
    // One error for each of the five calls above. They return false, an empty list or a count of
    // 0, so a caller needs no separate failure check.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
}

TEST_F(Queries, RaycastAllNearestFirstOncePerCollider) {
    // Created out of distance order, so the sorted result cannot come from creation order.
    Box("C", {9, 0, 0});
    Box("A", {3, 0, 0});
    auto* wall = Place("B", {6, 0, 0})->AddComponent<MeshCollider>();
    wall->SetMesh(Cube(0.5f));  // concave: entered once, left through a back face
    auto hits = PhysicsOf().RaycastAll(Ray(Vector3::zero, Vector3::right), 100.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].GetCollider()->Name(), "A");
    EXPECT_EQ(hits[1].GetCollider()->Name(), "B");
    EXPECT_EQ(hits[2].GetCollider()->Name(), "C");
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
}

TEST_F(Queries, OverlapSphereInCreationOrderWithMaskAndTriggers) {
    ASSERT_TRUE(Layers::SetLayerName(7, "Enemy"));
    // The names contradict the order of creation on purpose: "Second" is made before "First", and
    // the expected lists follow creation. Each of the first four colliders reaches to 0.3 from the
    // origin, within the 0.5 sphere.
    Box("Second", {0.8f, 0, 0});
    Sphere("First", {-0.8f, 0, 0}, 0.5f, BodyKind::Kinematic);
    Box("Trigger", {0, 0.8f, 0}, {1, 1, 1}, BodyKind::None, true);
    Box("Enemy", {0, -0.8f, 0})->GetGameObject().SetLayer(7);
    Box("Away", {5, 0, 0});
    // Creation order, whatever order Bullet's tree holds them in.
    EXPECT_EQ(Names(PhysicsOf().OverlapSphere(Vector3::zero, 0.5f)),
              (std::vector<std::string>{"Second", "First", "Trigger", "Enemy"}));
    EXPECT_EQ(Names(PhysicsOf().OverlapSphere(Vector3::zero, 0.5f, LayerMask::Everything(),
                                              QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Second", "First", "Enemy"}));
    EXPECT_EQ(Names(PhysicsOf().OverlapSphere(Vector3::zero, 0.5f, LayerMask::GetMask({"Enemy"}))),
              (std::vector<std::string>{"Enemy"}));
    // A hair's overlap counts; a gap does not.
    EXPECT_EQ(PhysicsOf().OverlapSphere({5, 0.99f, 0}, 0.5f).size(), 1u);
    // The box's top is at y = 0.5. A sphere of radius 0.5 centred at y = 0.99 dips to 0.49 and
    // touches it; at 1.1 it stops at 0.6.
    EXPECT_EQ(PhysicsOf().OverlapSphere({5, 1.1f, 0}, 0.5f).size(), 0u);
    // Whole colliders inside the sphere count too.
    EXPECT_EQ(PhysicsOf().OverlapSphere({5, 0, 0}, 10.0f).size(), 5u);
}

TEST_F(Queries, CapsuleSweepReportsStartOverlapsAtZeroThenByDistance) {
    Box("Inside", {0, 0, 0}, {1, 1, 1});
    Box("Ahead2", {6, 0, 0});
    Box("Ahead1", {3, 0, 0});
    Box("Above", {3, 5, 0});  // off the path
    std::array<RaycastHit, Physics::kSweepBufferSize> hits;
    int n = PhysicsOf().CapsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.25f, Vector3::right, hits, 100.0f);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].GetCollider()->Name(), "Inside");
    // A collider already overlapped at the start has no real contact to report, so the hit takes
    // fixed values: distance exactly 0, a zero point and a normal opposite to the sweep direction.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, Vector3::zero);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
    EXPECT_EQ(hits[1].GetCollider()->Name(), "Ahead1");
    // The capsule's side leads its axis by the radius 0.25 and the box's near face is at 2.5, so
    // it travels 2.25 before contact.
    EXPECT_NEAR(hits[1].distance, 3.0f - 0.5f - 0.25f, 2e-2f);
    EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-2f);
    EXPECT_NEAR(hits[1].point.x, 2.5f, 2e-2f);
    // Contact with this box comes after 6 - 0.5 - 0.25 = 5.25, which is why the shorter sweep of
    // length 4 below reports two hits.
    EXPECT_EQ(hits[2].GetCollider()->Name(), "Ahead2");
    // Within maxDistance only.
    EXPECT_EQ(PhysicsOf().CapsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.25f, Vector3::right, hits, 4.0f), 2);
}

TEST_F(Queries, CapsuleSweepFillsAtMostItsBuffer) {
    for (int i = 0; i < 14; ++i) Box("Box" + std::to_string(i), {2.0f + 2.0f * i, 0, 0});
    // Created last yet expected first, because it overlaps the capsule at the start. With it there
    // are 15 colliders on the path for 10 results.
    Box("Start", {0, 0, 0});
    std::array<RaycastHit, Physics::kSweepBufferSize> hits;
    int n = PhysicsOf().CapsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.25f, Vector3::right, hits, 100.0f);
    ASSERT_EQ(n, 10);
    EXPECT_EQ(hits[0].GetCollider()->Name(), "Start");
    // Slots 1 to 9 must hold Box0 to Box8: when there are too many hits the farthest are dropped,
    // not whichever were found last.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(hits[i].GetCollider()->Name(), "Box" + std::to_string(i - 1));
    // Hits kept across frames read empty once their collider is gone.
    Destroy(&hits[1].GetCollider()->GetGameObject());
    world.Step(1.0f / 60);
    // The hit from before the step now answers null instead of leading to the destroyed box, so
    // callers may keep hits but must test what they get back.
    EXPECT_EQ(hits[1].GetCollider(), nullptr);
    EXPECT_EQ(hits[1].GetGameObject(), nullptr);
}

TEST_F(Queries, QueriesSeeCollidersAndMovesMadeThisFrame) {
    BoxCollider* box = Box("Box", {0, 0, 5});
    EXPECT_TRUE(PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::forward)));
    box->GetTransform().SetPosition({0, 3, 5});
    // The box now spans y from 2.5 to 3.5 and the ray runs at y = 0. No step has run since the
    // move, so the query itself has to notice the new pose.
    EXPECT_FALSE(PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::forward)));
    // Height 8 around y = 3 covers -1 to 7, which brings the box back across the ray.
    box->SetSize({1, 8, 1});
    EXPECT_TRUE(PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::forward)));
    box->SetEnabled(false);
    EXPECT_FALSE(PhysicsOf().Raycast(Ray(Vector3::zero, Vector3::forward)));
}

// A fan of rays in one call meets what single rays meet: boxes (one turned), a sphere, bodies, and a box
// the fan starts inside (not hit, as for single rays); rays that miss read the full length.
TEST_F(Queries, ABatchOfRaysFromOnePointMeasuresWhatSingleRaysMeasure) {
    Box("Wall", {0, 0, 6}, {8, 2, 1});
    Box("Crate", {4, 0, 2}, {1, 2, 1}, BodyKind::Kinematic);
    Box("Dynamic", {-3, 0, 3}, {1, 2, 1}, BodyKind::Dynamic);
    Box("Around", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    // Beyond the 10 m length of the rays, so the directions that point at it must read 10.
    Box("Far", {30, 0, 0}, {1, 2, 1});
    Box("Turned", {-5, 0, -2}, {3, 2, 0.5f})->GetTransform().SetRotation(Quaternion::Euler(0, 35, 0));
    Sphere("Ball", {2, 0, -4}, 0.8f);
    std::vector<Vector3> dirs;
    for (int k = 0; k < 90; ++k) {
        // Steps of 4 degrees over 90 rays cover the full circle, turned by 1.3 degrees. Sine goes
        // to x and cosine to z, so angle 0 is forward and the ray at k = 22 (89.3 degrees) points
        // almost along +x.
        float a = (static_cast<float>(k) * 4.0f + 1.3f) * 0.017453292f;  // clear of the boxes' very edges
        dirs.push_back({std::sin(a), 0, std::cos(a)});
    }
    // No valid distance is negative, so a slot that the batch leaves unwritten fails the
    // comparison below.
    std::vector<float> batch(dirs.size(), -1.0f);
    PhysicsOf().RaycastDistances({0, 0, 0}, dirs, 10.0f, LayerMask::Everything(), QueryTriggerInteraction::Ignore,
                                 batch);
    int hits = 0;
    for (size_t k = 0; k < dirs.size(); ++k) {
        RaycastHit hit;
        bool single = PhysicsOf().Raycast(Ray({0, 0, 0}, dirs[k]), hit, 10.0f, LayerMask::Everything(),
                                          QueryTriggerInteraction::Ignore);
        // Within a millimetre: the single ray goes through an iterative convex cast.
        EXPECT_NEAR(batch[k], single ? hit.distance : 10.0f, 1e-3f) << "ray " << k;
        hits += single ? 1 : 0;
    }
    // Guards the comparison itself: the scene must produce more than 20 hits and at least one
    // miss, or one of the two outcomes would go untested.
    EXPECT_GT(hits, 20);
    EXPECT_LT(hits, 90);
}
