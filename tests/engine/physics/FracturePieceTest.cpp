/*
 * Checks that a fracture piece stays put until the damage it has taken uses up its health, then
 * falls as a dynamic body. One test starts from a dynamic body, which the piece holds kinematic;
 * the other starts from a bare collider, which gains its body on breaking.
 */
#include "PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/physics/FracturePiece.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace test;

TEST(FracturePiece, HeldUntilDamageBreaksItThenFalls) {
    World world;
    BoxCollider* box = Box("Piece", {0, 3, 0}, {1, 1, 1}, BodyKind::Dynamic);
    auto* piece = box->GetGameObject().AddComponent<FracturePiece>();
    piece->SetHealth(5.0f);
    int broken = 0;
    piece->broken.Connect([&](FracturePiece&) { ++broken; });
    Rigidbody* rb = box->AttachedRigidbody();
    EXPECT_TRUE(rb->IsKinematic());
    StepPhysics(world, 10);
    EXPECT_FLOAT_EQ(rb->Position().y, 3.0f);

    piece->Damage(3.0f);
    EXPECT_FALSE(piece->IsBroken());
    EXPECT_TRUE(rb->IsKinematic());
    LogCapture log;
    piece->Damage(-10.0f);  // refused: damage never heals
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    // The refused -10 left the earlier 3 standing, so 3 + 3 = 6 exceeds the health of 5.
    piece->Damage(3.0f);
    EXPECT_TRUE(piece->IsBroken());
    EXPECT_FALSE(rb->IsKinematic());
    // Damage after the break must not raise the signal a second time.
    piece->Damage(3.0f);
    EXPECT_EQ(broken, 1);
    StepPhysics(world, 10);
    EXPECT_LT(rb->Position().y, 3.0f);
}

TEST(FracturePiece, APieceWithoutABodyGetsOneWhenItBreaks) {
    World world;
    BoxCollider* box = Box("Piece", {0, 3, 0});
    auto* piece = box->GetGameObject().AddComponent<FracturePiece>();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    piece->Damage(1.0f);
    ASSERT_NE(box->AttachedRigidbody(), nullptr);
    StepPhysics(world, 10);
    EXPECT_LT(box->GetTransform().Position().y, 3.0f);
}
