/*
 * Checks how colliders behave by putting objects in a fresh World per test and observing them from
 * outside, through raycasts, bounds, body motion and captured log lines. Shape setters are
 * followed directly by a raycast, so a change has to reach queries without a physics step, while
 * forces, falls and sleep need StepPhysics. The two mesh builders at the top supply floors and
 * falling rocks to the mesh tests. Expected numbers are mostly plain geometry: ray origin to
 * centre, less the half size.
 */
#include "PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace test;

namespace {

SharedPhysicsMesh Slab(float halfX, float y, float halfZ) {
    auto mesh = std::make_shared<PhysicsMesh>();
    // A floor quad whose front faces up: clockwise seen from above.
    mesh->positions = {{-halfX, y, -halfZ}, {-halfX, y, halfZ}, {halfX, y, halfZ}, {halfX, y, -halfZ}};
    // Both triangles share the diagonal from corner 0 to corner 2 and keep the same winding;
    // reversing one would turn its front downward.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// Three of the four corners lie at local y = 0, so a rock resting on that face has its object
// position at floor height. The landing tests rely on this when they expect y near 0.
SharedPhysicsMesh Tetra(float size) {
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->positions = {{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {0, 0, size}};
    mesh->indices = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
    return mesh;
}

}  // namespace

// Attachment is read straight after components are added or disabled, with no step between, so it
// has to be up to date at once. Mass properties are read after a step.
TEST(Colliders, AttachToTheNearestBodyAboveAndFormOneCompound) {
    World world;
    GameObject* root = Place("Root", {0, 5, 0});
    GameObject* arm = Place("Arm", {1, 5, 0}, &root->GetTransform());
    auto* box = arm->AddComponent<BoxCollider>();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);  // static for now
    Rigidbody* rb = root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* core = root->AddComponent<SphereCollider>();
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    EXPECT_EQ(core->AttachedRigidbody(), rb);
    StepPhysics(world);
    // Equal volumes would put the centre of mass between them; the box (volume 1) outweighs the
    // sphere (volume 0.52), so it sits nearer the arm.
    float comX = rb->WorldCenterOfMass().x;
    // The box at x = 1 and the sphere at x = 0 give 1 / (1 + 0.52), about 0.66.
    EXPECT_GT(comX, 0.5f);
    EXPECT_LT(comX, 1.0f);
    // A push at the centre of mass moves the whole compound without turning it.
    rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    StepPhysics(world, 10);
    // VelocityChange ignores mass, so the speed is 1 and ten steps of 0.02 carry the arm 0.2 along
    // z.
    EXPECT_NEAR(arm->GetTransform().Position().z, 10 * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->AngularVelocity().Magnitude(), 0.0f, 1e-4f);

    // A nested body takes its own colliders away from the outer one.
    Rigidbody* inner = arm->AddComponent<Rigidbody>();
    StepPhysics(world);
    EXPECT_EQ(box->AttachedRigidbody(), inner);
    // With the box gone, the outer body keeps just the sphere at its own origin, so the centre
    // returns to x = 0.
    EXPECT_NEAR(rb->WorldCenterOfMass().x, 0.0f, 1e-4f);
    // And gives them back when it goes.
    inner->SetEnabled(false);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
}

TEST(Colliders, ShapeChangesAtRunTimeReachTheWorld) {
    World world;
    SphereCollider* s = Sphere("Ball", {0, 0, 0}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({0, 0, -5}, Vector3::forward), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    s->SetRadius(2.0f);
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({0, 0, -5}, Vector3::forward), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    s->SetCenter({0, 0, 1});
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({0, 0, -5}, Vector3::forward), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    // Scale reaches the shape too; a sphere takes the largest axis.
    s->GetTransform().SetLocalScale({1, 3, 0.5f});
    // The ray starts further back because the scaled sphere would swallow the old origin at z =
    // -5. The radius becomes 2 * 3 = 6 and the centre z becomes 1 * 0.5 = 0.5, which puts the near
    // side at -5.5 and the distance at 14.5.
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({0, 0, -20}, Vector3::forward), hit));
    EXPECT_NEAR(hit.distance, 20.0f + 0.5f - 6.0f, 1e-3f);
    Bounds b = s->GetBounds();
    EXPECT_NEAR(b.extents.x, 6.0f, 1e-2f);
    EXPECT_NEAR(b.center.z, 0.5f, 1e-3f);
}

TEST(Colliders, CapsuleAndBoxSizesAndRefusedValues) {
    World world;
    auto* capsule = Place("Pill", {0, 0, 0})->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4.0f);
    // Direction 2 is the z axis, so the ray meets the pill end on: half of height 4 puts the tip
    // at z = -2, 8 from the origin.
    capsule->SetDirection(2);
    RaycastHit hit;
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({0, 0, -10}, Vector3::forward), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    capsule->SetHeight(0.2f);  // never shorter than its two caps
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({0, 0, -10}, Vector3::forward), hit));
    // Two caps of radius 0.5 need a height of 1, so 0.2 leaves a sphere whose near side is at z =
    // -0.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    capsule->SetRadius(-1.0f);
    capsule->SetHeight(nan);
    capsule->SetDirection(3);
    auto* box = Place("Box", {5, 0, 0})->AddComponent<BoxCollider>();
    box->SetSize({nan, 1, 1});
    box->SetCenter({0, nan, 0});
    box->SetFriction(-1.0f);
    box->SetBounciness(2.0f);
    // One error for each refused setter call: three on the capsule and four on the box. The old
    // values must survive, as the next lines check.
    EXPECT_EQ(log.Count(LogLevel::Error), 7);
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.5f);
    EXPECT_EQ(capsule->Direction(), 2);
    EXPECT_EQ(box->Size(), Vector3::one);
    // A negative size is not refused like NaN; its magnitude is kept.
    box->SetSize({-2, 1, 1});
    EXPECT_EQ(box->Size(), Vector3(2, 1, 1));
}

TEST(Colliders, ConcaveMeshFloorAndConvexMeshBody) {
    World world;
    auto* floor = Place("Floor", {0, 0, 0})->AddComponent<MeshCollider>();
    floor->SetMesh(Slab(10, 0, 10));
    GameObject* rock = Place("Rock", {0, 2, 0});
    auto* hull = rock->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    hull->SetMesh(Tetra(0.5f));
    Rigidbody* rb = rock->AddComponent<Rigidbody>();
    // 150 steps of 0.02 are three seconds, enough to cover the drop and settle before speed is
    // checked.
    StepPhysics(world, 150);
    EXPECT_NEAR(rb->Position().y, 0.0f, 0.05f);  // its lowest corner sits on the floor
    EXPECT_LT(rb->Velocity().Magnitude(), 0.05f);
}

TEST(Colliders, ConcaveMeshOnADynamicBodyIsUsedAsItsHull) {
    World world;
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* rock = Place("Rock", {0, 2, 0});
    auto* mesh = rock->AddComponent<MeshCollider>();
    mesh->SetMesh(Tetra(0.5f));
    // Capture starts before the Rigidbody is added, since it is the body that makes the concave
    // mesh unusable as it stands.
    LogCapture log;
    rock->AddComponent<Rigidbody>();
    StepPhysics(world, 150);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "convex hull"));
    EXPECT_NEAR(rock->GetTransform().Position().y, 0.0f, 0.05f);
}

TEST(Colliders, MeshReplacedAfterARebuildAndBadMeshesRefused) {
    World world;
    auto* wall = Place("Wall", {0, 0, 0})->AddComponent<MeshCollider>();
    wall->SetMesh(Slab(1, 0, 1));
    RaycastHit hit;
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({0, 5, 0}, Vector3::down), hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    wall->SetMesh(Slab(1, 2, 1));
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({0, 5, 0}, Vector3::down), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);

    struct Case {
        const char* problem;
        PhysicsMesh mesh;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each mesh lists positions, indices, hull corners, hull faces, corner faces and the starts
    // into them. Starts need one more entry than there are corners, so {0, 1} suits one corner.
    // The last case has three starts for two corners and so passes that count, but corner 1 would
    // run from 2 to 1.
    const Case cases[] = {
        {"past the", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}, {}}},
        {"not finite", {{{0, 0, 0}, {nan, 0, 0}, {0, 0, 1}}, {0, 1, 2}, {}}},
        {"whole number of triangles", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}, {}}},
        {"no positions", {{}, {}, {}}},
        {"needs triangles", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}, {}}},
        {"hull corner 1 is not finite", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, {{0, 0, 0}, {nan, 0, 0}}}},
        // A hull's faces found ahead, with its corners.
        {"hull face 0 is not finite",
         {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, {{0, 0, 0}}, {{{nan, 0, 0}, 0}}, {0}, {0, 1}}},
        {"hull corner face 0 is 3, past the 1 faces",
         {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, {{0, 0, 0}}, {{{0, 1, 0}, 0}}, {3}, {0, 1}}},
        {"3 hull corner face starts for 1 corners and 1 corner faces",
         {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, {{0, 0, 0}}, {{{0, 1, 0}, 0}}, {0}, {0, 1, 1}}},
        {"hull corner 1's faces end before they start",
         {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, {{0, 0, 0}, {1, 0, 0}}, {{{0, 1, 0}, 0}}, {0}, {0, 2, 1}}},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps an earlier case's message from satisfying this one.
        LogCapture log;
        wall->SetMesh(std::make_shared<PhysicsMesh>(c.mesh));
        // The ray passes through the slab the wall held before the first case, so a miss there
        // shows that a refused mesh also drops the old shape.
        EXPECT_FALSE(PhysicsOf().Raycast(Ray({0.1f, 5, 0.1f}, Vector3::down), hit)) << c.problem;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "MeshCollider 'Wall'")) << c.problem;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.problem)) << c.problem;
    }
    wall->SetMesh(nullptr);
    EXPECT_FALSE(PhysicsOf().Raycast(Ray({0.1f, 5, 0.1f}, Vector3::down), hit));
}

TEST(Colliders, StaticColliderRemovedFromUnderASleepingBodyWakesIt) {
    World world;
    BoxCollider* floor = Floor(0.0f);
    Rigidbody* rb = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, BodyKind::Dynamic)->AttachedRigidbody();
    for (int i = 0; i < 300 && !rb->IsSleeping(); ++i) StepPhysics(world);
    // The body must really be asleep here, or the fall below would prove nothing about waking.
    ASSERT_TRUE(rb->IsSleeping());
    floor->SetEnabled(false);
    // Twenty steps are 0.4 s; free fall at 9.81 covers about 0.78, enough to take the centre from
    // 0.5 to below zero.
    StepPhysics(world, 20);
    EXPECT_LT(rb->Position().y, 0.0f);
}

TEST(Colliders, AHullFoundAheadBuildsTheSameConvexCollider) {
    // A cube's corners, each given three times (once per face, as a render mesh does), and points inside.
    auto cube = std::make_shared<PhysicsMesh>();
    for (int copy = 0; copy < 3; ++copy)
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) cube->positions.push_back({x, y, z});
    cube->positions.push_back({0.1f, 0.2f, -0.3f});
    cube->positions.push_back({0, 0, 0});
    // Copied before FindHull runs, so the first mesh carries no hull corners and the two colliders
    // start from different data.
    auto ahead = std::make_shared<PhysicsMesh>(*cube);
    ahead->FindHull();
    // The 26 positions reduce to 8: repeated corners merge and the two inside points drop out.
    EXPECT_EQ(ahead->hullCorners.size(), 8u);

    World world;
    MeshCollider* made[2];
    const SharedPhysicsMesh meshes[2] = {cube, ahead};
    for (int k = 0; k < 2; ++k) {
        // Ten units apart, so that neither collider, at most 3 wide after scaling, gets in the way
        // of the other's rays.
        GameObject* g = Place(k == 0 ? "AtEntry" : "Ahead", {k * 10.0f, 0, 0});
        g->GetTransform().SetLocalScale({2, 1, 3});
        made[k] = g->AddComponent<MeshCollider>();
        made[k]->SetConvex(true);
        made[k]->SetMesh(meshes[k]);
    }
    // One ray from above, one slanting from the side and one from the front, each aimed at the
    // collider's own origin. The same offset is added to start and target, so equal shapes must
    // give equal distances.
    for (const Vector3& from : {Vector3{0, 5, 0}, Vector3{5, 0.2f, 0.4f}, Vector3{-0.3f, 0, -6}}) {
        RaycastHit hits[2];
        for (int k = 0; k < 2; ++k) {
            const Vector3 at = from + Vector3{k * 10.0f, 0, 0};
            ASSERT_TRUE(PhysicsOf().Raycast(Ray(at, Vector3{k * 10.0f, 0, 0} - at), hits[k]));
        }
        EXPECT_NEAR(hits[0].distance, hits[1].distance, 1e-4f);
    }
    // Sizes are compared rather than whole bounds, because the centres differ by the ten unit
    // offset.
    EXPECT_NEAR(made[0]->GetBounds().Size().x, made[1]->GetBounds().Size().x, 1e-4f);
    EXPECT_NEAR(made[0]->GetBounds().Size().z, made[1]->GetBounds().Size().z, 1e-4f);
}
