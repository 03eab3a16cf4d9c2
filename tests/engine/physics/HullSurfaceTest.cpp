// A convex mesh collides where its mesh is: Bullet's margin goes round the hull's points, so the points
// sit inside the mesh by the margin.

#include "PhysicsScene.h"

#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;
using namespace test;

namespace {

// A box's corners (a render mesh lists each three times; the hull needs them once).
SharedPhysicsMesh BoxMesh(const Vector3& half) {
    auto mesh = std::make_shared<PhysicsMesh>();
    for (int i = 0; i < 8; ++i)
        mesh->positions.push_back({i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
    return mesh;
}

// The corner at the origin, the others on the three axes at `size`.
SharedPhysicsMesh Tetra(float size) {
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->positions = {{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {0, 0, size}};
    return mesh;
}

MeshCollider* Hull(const std::string& name, const Vector3& at, SharedPhysicsMesh mesh, const Vector3& scale,
                   BodyKind kind = BodyKind::None, bool gravity = true) {
    GameObject* g = Place(name, at);
    g->GetTransform().SetLocalScale(scale);
    auto* c = g->AddComponent<MeshCollider>();
    c->SetConvex(true);
    c->SetMesh(std::move(mesh));
    AddBody(g, kind, gravity);
    return c;
}

}  // namespace

TEST(HullSurface, RaysMeetTheFacesWhereTheMeshHasThem) {
    struct Case {
        const char* name;
        SharedPhysicsMesh mesh;
        Vector3 scale;
        Vector3 from, direction;
        float distance;  // to the face
    };
    const float third = 1.0f / std::sqrt(3.0f);
    const Case cases[] = {
        {"cube, top", BoxMesh({0.5f, 0.5f, 0.5f}), Vector3::one, {0.1f, 5, -0.2f}, Vector3::down, 4.5f},
        {"cube, side", BoxMesh({0.5f, 0.5f, 0.5f}), Vector3::one, {-5, 0.2f, 0.3f}, Vector3::right, 4.5f},
        // A fragment's size: a cell of 0.1, three cells long.
        {"scaled cell bar, end", BoxMesh({1.5f, 0.5f, 0.5f}), Vector3::one * 0.1f, {5, 0.01f, 0}, Vector3::left,
         5.0f - 0.15f},
        {"scaled cell bar, side", BoxMesh({1.5f, 0.5f, 0.5f}), Vector3::one * 0.1f, {0.1f, 0, -5}, Vector3::forward,
         5.0f - 0.05f},
        {"flat box scaled unevenly, top", BoxMesh({1, 0.1f, 1}), {2, 1, 3}, {0.5f, 5, 0.5f}, Vector3::down, 4.9f},
        // The slanted face x + y + z = 1, met along its normal from the far side of the origin corner.
        {"tetrahedron, slanted face", Tetra(1.0f), Vector3::one, {2 * third + 0.25f, 2 * third + 0.25f, 2 * third + 0.25f},
         -Vector3::one.Normalized(), std::sqrt(3.0f) * (2 * third + 0.25f) - third},
        {"tetrahedron, flat face", Tetra(1.0f), Vector3::one, {0.2f, -5, 0.2f}, Vector3::up, 5.0f},
    };
    for (const Case& c : cases) {
        World world;
        Hull("Hull", Vector3::zero, c.mesh, c.scale);
        RaycastHit hit;
        ASSERT_TRUE(PhysicsOf().Raycast(Ray(c.from, c.direction), hit)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1.5e-3f) << c.name;
    }
}

TEST(HullSurface, AConvexMeshRestsOnItsOwnFace) {
    World world;
    Floor(0.0f);
    Rigidbody* rb = Hull("Cell", {0, 0.2f, 0}, BoxMesh({0.5f, 0.5f, 0.5f}), Vector3::one * 0.1f, BodyKind::Dynamic)
                        ->AttachedRigidbody();
    for (int i = 0; i < 300 && !rb->IsSleeping(); ++i) StepPhysics(world);
    EXPECT_NEAR(rb->Position().y, 0.05f, 2e-3f);  // half a cell above the floor's top
}

// Pieces of one broken block start face to face; they must start touching, not pushed apart.
TEST(HullSurface, FaceToFacePiecesStartTouchingWithoutPushingApart) {
    World world;
    Rigidbody* bodies[3];
    ContactLog* logs[3];
    for (int i = 0; i < 3; ++i) {
        MeshCollider* c = Hull("Piece " + std::to_string(i), {i * 0.3f, 0, 0}, BoxMesh({1.5f, 0.5f, 0.5f}),
                               Vector3::one * 0.1f, BodyKind::Dynamic, false);
        bodies[i] = c->AttachedRigidbody();
        logs[i] = Listen(c);
    }
    StepPhysics(world, 5);
    int contacts = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bodies[i]->Position().x, i * 0.3f, 1e-4f);
        EXPECT_LT(bodies[i]->Velocity().Magnitude(), 1e-3f);
        for (const Collision& hit : logs[i]->collisions)
            for (const ContactPoint& p : hit.contacts) {
                EXPECT_GT(p.separation, -1e-3f);
                ++contacts;
            }
    }
    EXPECT_GT(contacts, 0);  // touching all the same
}

// Found ahead, at the collider's scale or at none, a hull meets rays where one found on entry does; the
// corner nearest the ray is rounded by the margin alike.
TEST(HullSurface, AHullFoundAheadAtAnyScaleMeetsRaysLikeOneFoundOnEntry) {
    const Vector3 scale{2, 1, 3};
    struct Case {
        const char* name;
        bool ahead;
        Vector3 aheadScale;
    };
    const Case cases[] = {{"on entry", false, Vector3::one}, {"ahead, unscaled", true, Vector3::one},
                          {"ahead, at the collider's scale", true, scale}};
    const Vector3 from[] = {{0.2f, 5, 0.1f}, {5, 0.3f, -0.2f}, {4, 4, 4}, {-3, -0.2f, -5}};
    float distances[3][4];
    for (int k = 0; k < 3; ++k) {
        World world;
        auto mesh = std::make_shared<PhysicsMesh>(*Tetra(1.0f));
        mesh->positions.push_back({0.2f, 0.2f, 0.2f});  // inside: not a corner
        if (cases[k].ahead) mesh->FindHull(cases[k].aheadScale);
        Hull("Hull", Vector3::zero, mesh, scale);
        for (int r = 0; r < 4; ++r) {
            RaycastHit hit;
            ASSERT_TRUE(PhysicsOf().Raycast(Ray(from[r], Vector3{0.3f, 0.2f, 0.4f} - from[r]), hit)) << cases[k].name;
            distances[k][r] = hit.distance;
        }
    }
    for (int k = 1; k < 3; ++k)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(distances[k][r], distances[0][r], 1e-4f) << cases[k].name << ", ray " << r;
}
