/*
 * Checks the size, DPI and view kept by Screen, and the arithmetic that fits a fixed aspect into a
 * surface. Screen's state is static and outlives a test, so the tests that change it end with
 * ResetToHeadless. Fit works from its arguments alone, while SetDrawableSize stores the surface
 * and the view that ViewRect, Width, Height and DrawableToView then answer from.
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
    // A plain test for greater than zero would stop zero, negatives and NaN but let infinity
    // through, so infinity has its own case.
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
    // The capture starts after the accepted size, so the two warnings counted below belong to the
    // zero width and the negative height.
    engine::LogCapture log;
    Screen::SetSize(0, 1920);
    Screen::SetSize(1080, -1);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    Screen::ResetToHeadless();
}

}  // namespace

namespace {

using engine::ScreenRect;

TEST(Screen, TheViewKeepsItsShapeCentredInAnySurface) {
    constexpr float kPortrait = 540.0f / 960.0f;
    struct Case {
        const char* what;
        int width, height;
        float aspect;
        ScreenRect view;
    };
    // For 1280x720 the height limits: 720 * 0.5625 = 405 wide, and (1280 - 405) / 2 = 437.5 gives
    // an offset of 437. For 301x1001 the width limits: 301 / 0.5625 is about 535 high, with 233
    // below. The sliver's width of 0.56 must come out as 1, not as an empty view.
    const Case cases[] = {
        {"the shape itself", 540, 960, kPortrait, {0, 0, 540, 960}},
        {"landscape: bars left and right", 1280, 720, kPortrait, {437, 0, 405, 720}},
        {"square", 800, 800, kPortrait, {175, 0, 450, 800}},
        {"taller than the shape: bars above and below", 540, 1200, kPortrait, {0, 120, 540, 960}},
        {"odd sizes", 777, 333, kPortrait, {295, 0, 187, 333}},
        {"odd and tall", 301, 1001, kPortrait, {0, 233, 301, 535}},
        {"a sliver", 5000, 1, kPortrait, {2499, 0, 1, 1}},
        {"no shape kept", 1280, 720, 0.0f, {0, 0, 1280, 720}},
    };
    for (const Case& c : cases) {
        ScreenRect fit = Screen::Fit(c.width, c.height, c.aspect);
        EXPECT_EQ(fit, c.view) << c.what << ": " << fit.x << "," << fit.y << " " << fit.width << "x" << fit.height;
        EXPECT_GE(fit.x, 0) << c.what;
        EXPECT_LE(fit.x + fit.width, c.width) << c.what;
        EXPECT_LE(fit.y + fit.height, c.height) << c.what;
    }
}

// Through any sequence of sizes the view and the point mapping only depend on the current size.
TEST(Screen, ResizingMapsPointsIntoTheCurrentView) {
    constexpr float kPortrait = 540.0f / 960.0f;
    struct Step {
        int width, height;
    };
    // 540x960 comes back after wider and taller surfaces, so an offset or scale left over from an
    // earlier size would show.
    for (Step s : {Step{540, 960}, Step{1280, 720}, Step{540, 960}, Step{777, 333}, Step{301, 1001}, Step{540, 960}}) {
        Screen::SetDrawableSize(s.width, s.height, kPortrait);
        ScreenRect view = Screen::ViewRect();
        EXPECT_EQ(view, Screen::Fit(s.width, s.height, kPortrait));
        EXPECT_EQ(Screen::Width(), view.width);
        EXPECT_EQ(Screen::Height(), view.height);
        EXPECT_EQ(Screen::DrawableWidth(), s.width);
        EXPECT_EQ(Screen::DrawableHeight(), s.height);
        // The view's corner on the surface, 437,0 for 1280x720, must become the origin, so the
        // mapping has to take off the bars.
        engine::Vector2 corner = Screen::DrawableToView({static_cast<float>(view.x), static_cast<float>(view.y)});
        EXPECT_FLOAT_EQ(corner.x, 0.0f) << s.width << "x" << s.height;
        EXPECT_FLOAT_EQ(corner.y, 0.0f) << s.width << "x" << s.height;
    }
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::ViewRect(), (ScreenRect{0, 0, 1080, 1920})) << "a plain size fills the surface again";
    Screen::ResetToHeadless();
}

}  // namespace
