#include "PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace test;

namespace {

// A floor square [x0, x1] x [z0, z1] at height y, front face up (clockwise seen from above).
SharedPhysicsMesh Tile(float x0, float x1, float z0, float z1, float y = 0.0f) {
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->positions = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// Distance down to whatever a ray from (x, 5, z) meets, or -1.
float DownTo(float x, float z) {
    RaycastHit hit;
    if (!Physics::Get().Raycast(Ray({x, 5, z}, Vector3::down), hit)) return -1.0f;
    return hit.distance;
}

}  // namespace

TEST(MeshChunks, RaysAndBodiesMeetEveryChunkAndNoRemovedOne) {
    World world;
    auto* floor = Place("Floor", {0, 0, 0})->AddComponent<MeshCollider>();
    // Four tiles in a row along x, the third one higher; a null chunk is a hole.
    std::vector<SharedPhysicsMesh> chunks = {Tile(0, 1, 0, 1), Tile(1, 2, 0, 1), Tile(2, 3, 0, 1, 1.0f),
                                             nullptr, Tile(4, 5, 0, 1)};
    floor->SetMeshChunks(chunks);
    struct Probe {
        float x;
        float distance;
    };
    const Probe before[] = {{0.5f, 5}, {1.5f, 5}, {2.5f, 4}, {3.5f, -1}, {4.5f, 5}};
    StepPhysics(world);
    for (const Probe& p : before) EXPECT_NEAR(DownTo(p.x, 0.5f), p.distance, 1e-3f) << "x " << p.x;

    // A rebuilt list: chunk 1 gone, chunk 2 lowered (a new mesh), the others handed over again.
    chunks[1] = nullptr;
    chunks[2] = Tile(2, 3, 0, 1, 0.5f);
    floor->SetMeshChunks(chunks);
    StepPhysics(world);
    const Probe after[] = {{0.5f, 5}, {1.5f, -1}, {2.5f, 4.5f}, {3.5f, -1}, {4.5f, 5}};
    for (const Probe& p : after) EXPECT_NEAR(DownTo(p.x, 0.5f), p.distance, 1e-3f) << "x " << p.x;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Get().Raycast(Ray({0.5f, 5, 0.5f}, Vector3::down), hit));
    EXPECT_EQ(hit.GetCollider(), floor);

    // Balls dropped on a kept chunk and on the removed one: one rests, one falls through.
    SphereCollider* kept = Sphere("Kept", {0.5f, 1.0f, 0.5f}, 0.2f, BodyKind::Dynamic);
    SphereCollider* lost = Sphere("Lost", {1.5f, 1.0f, 0.5f}, 0.2f, BodyKind::Dynamic);
    StepPhysics(world, 90);
    EXPECT_NEAR(kept->GetTransform().Position().y, 0.2f, 0.05f);
    EXPECT_LT(lost->GetTransform().Position().y, -1.0f);

    // Back to a single mesh: the chunks are gone.
    floor->SetMesh(Tile(0, 5, 0, 1, -0.5f));
    StepPhysics(world);
    EXPECT_TRUE(floor->MeshChunks().empty());
    EXPECT_NEAR(DownTo(2.5f, 0.5f), 5.5f, 1e-3f);
}

TEST(MeshChunks, ABadChunkIsLeftOutWithAnErrorAndTheRestStays) {
    World world;
    LogCapture log;
    auto* floor = Place("Floor", {0, 0, 0})->AddComponent<MeshCollider>();
    auto bad = std::make_shared<PhysicsMesh>(*Tile(1, 2, 0, 1));
    bad->indices[4] = 9;
    floor->SetMeshChunks({Tile(0, 1, 0, 1), bad});
    StepPhysics(world);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MeshCollider 'Floor': chunk 1 refused"));
    EXPECT_NEAR(DownTo(0.5f, 0.5f), 5.0f, 1e-3f);
    EXPECT_EQ(DownTo(1.5f, 0.5f), -1.0f);
}

TEST(MeshChunks, AsAHullAllChunksMakeOneShape) {
    World world;
    // Two tiles at different heights: seen along z their hull is (0, 0), (1, 0), (2, 1), (1, 1), its top
    // rising from y 0 at x 0 to y 1 at x 1, then flat.
    auto* rock = Place("Rock", {0, 0, 0})->AddComponent<MeshCollider>();
    rock->SetConvex(true);
    rock->SetMeshChunks({Tile(0, 1, 0, 1), nullptr, Tile(1, 2, 0, 1, 1.0f)});
    StepPhysics(world);
    EXPECT_NEAR(DownTo(0.5f, 0.5f), 4.5f, 0.05f);  // over the lower tile, the slope to the upper one
    EXPECT_NEAR(DownTo(1.5f, 0.5f), 4.0f, 0.05f);
}
