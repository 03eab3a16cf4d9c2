// One hand on the start screen: a level that carries its own hint (the first tutorial's drag) hides the
// start screen's pulsing hand; a level without one keeps it.

#include "GameRun.h"
#include "HeroSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kHand = "Canvas/Safe Area/Start Screen/Hand Animation";

}  // namespace

TEST(StartScreenHand, ALevelWithItsOwnHintShowsOnlyThatHand) {
    test::GameRun run;
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), "Tutorial 1(Clone)");
    EXPECT_TRUE(run.IsShown("Tutorial 1(Clone)/Tutorial Hint")) << "the level's own hand";
    EXPECT_FALSE(run.IsShown(kHand)) << "the start screen's hand would be a second one";
}

TEST(StartScreenHand, ALevelWithoutAHintKeepsTheStartScreensHand) {
    test::GameRun run;
    test::StartRegular(run, 3);
    ASSERT_EQ(run.LevelName(), "Level 3(Clone)");
    EXPECT_TRUE(run.IsShown(kHand));
}
