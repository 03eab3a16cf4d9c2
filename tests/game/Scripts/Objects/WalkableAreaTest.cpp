/*
 * Draws many random points from a rectangular area and checks that they stay inside it, spread
 * over nearly all of it and keep the requested height. A second test pins the order in which the
 * two coordinates use the shared random stream.
 */
#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "game/Scripts/Objects/WalkableArea.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(WalkableArea, PointsFillTheRectangleAtTheGivenHeight) {
    struct Case {
        engine::Vector2 size;
        float y;
    };
    // Size 0 leaves one permitted point: both x bounds become 3 and both z bounds become -2.
    for (const Case c : {Case{{0, 0}, 1.5f}, Case{{4, 10}, 0.0f}, Case{{12, 2}, -3.0f}}) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
        engine::World world;
        auto* area = engine::GameObject::Create("Walkable Area")->AddComponent<WalkableArea>();
        area->GetTransform().SetPosition({3, 7, -2});
        area->size = c.size;
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (int i = 0; i < 2000; ++i) {
            engine::Vector3 p = area->GetRandomPoint(c.y);
            // The area stands at y = 7, so its own height leaking into the result would fail here.
            ASSERT_EQ(p.y, c.y);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
        }
        // Within the rectangle around the centre, and reaching close to every edge.
        EXPECT_GE(minX, 3 - c.size.x / 2);
        EXPECT_LE(maxX, 3 + c.size.x / 2);
        EXPECT_GE(minZ, -2 - c.size.y / 2);
        EXPECT_LE(maxZ, -2 + c.size.y / 2);
        // For width 12 the observed spread must reach at least 11.76; the extra 1e-6 keeps the
        // tolerance above zero for size 0.
        EXPECT_NEAR(maxX - minX, c.size.x, c.size.x * 0.02f + 1e-6f);
        EXPECT_NEAR(maxZ - minZ, c.size.y, c.size.y * 0.02f + 1e-6f);
    }
}

TEST(WalkableArea, DrawsXBeforeZ) {
    engine::World world;
    auto* area = engine::GameObject::Create("Walkable Area")->AddComponent<WalkableArea>();
    area->size = {4, 8};
    engine::Random::InitState(99);
    float x = engine::Random::Range(-4.0f, 4.0f) * 0.5f;
    float z = engine::Random::Range(-8.0f, 8.0f) * 0.5f;
    // Reseeding replays the same two draws, so taking z first would swap their values.
    engine::Random::InitState(99);
    engine::Vector3 p = area->GetRandomPoint(0);
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.z, z);
}

}  // namespace
