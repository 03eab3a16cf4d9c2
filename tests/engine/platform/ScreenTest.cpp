/*
 * Checks the headless screen defaults and how Screen treats unusable sizes and densities. Screen's
 * state is static, so each test ends by resetting it.
 */
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Screen;

TEST(Screen, HeadlessValuesArePortraitAndDpiIsNeverZero) {
    Screen::ResetToHeadless();
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    struct Case {
        float reported;
        float expected;
    };
    // Zero, negative, NaN and infinite reports all give the fallback, so code dividing by the
    // density gets a usable number.
    for (Case c : {Case{320.0f, 320.0f}, Case{0.0f, Screen::kFallbackDpi}, Case{-5.0f, Screen::kFallbackDpi},
                   Case{std::numeric_limits<float>::quiet_NaN(), Screen::kFallbackDpi},
                   Case{std::numeric_limits<float>::infinity(), Screen::kFallbackDpi}}) {
        Screen::SetDpi(c.reported);
        EXPECT_EQ(Screen::Dpi(), c.expected) << c.reported;
    }
    Screen::ResetToHeadless();
}

TEST(Screen, SizesBelowOnePixelAreRefused) {
    Screen::SetSize(1080, 1920);
    engine::LogCapture log;
    Screen::SetSize(0, 1920);
    Screen::SetSize(1080, -1);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    // One warning per refused call; a single bad side rejects the whole size.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    Screen::ResetToHeadless();
}

}  // namespace
