#pragma once
// Checks on a drawn frame of a scenario test, in world terms.

#include "HeroSteps.h"

#include "engine/core/math/Vector3.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace test {

// A body standing at `feet` is on screen and its chest is drawn in another colour than the ground at
// `beside` (a point of the floor next to it).
inline void ExpectBodyStandsOut(const engine::Image& shot, const engine::Vector3& feet, const engine::Vector3& beside,
                                const std::string& who) {
    engine::Vector2 chest = ScreenOf(feet + engine::Vector3{0, 1.3f, 0});
    engine::Vector2 floor = ScreenOf(beside);
    ASSERT_GT(chest.x, 0) << who;
    ASSERT_LT(chest.x, shot.Width()) << who;
    ASSERT_GT(chest.y, 0) << who;
    ASSERT_LT(chest.y, shot.Height()) << who;
    engine::Color body = MeanAround(shot, {chest.x, chest.y, 0}, 2);
    engine::Color ground = MeanAround(shot, {floor.x, floor.y, 0}, 2);
    float difference = std::fabs(body.r - ground.r) + std::fabs(body.g - ground.g) + std::fabs(body.b - ground.b);
    EXPECT_GT(difference, 0.15f) << who << " stands out from the ground beside it";
}

}  // namespace test
