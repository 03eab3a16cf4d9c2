// The placeholder banner and rewarded ad over the main scene, drawn with GL in a hidden window (Xvfb in
// CI) by the game's own session, and written as PNG files to look at (their paths are printed). A few
// pixels are checked that would be wrong if the ads were not drawn over the scene.

#include "engine/render/GlTestSupport.h"
#include "support/TempFolder.h"

#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "game/GameSession.h"
#include "sdk/LocalServices.h"
#include "sdk/ui/AdOverlay.h"
#include "support/ScreenshotFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

namespace {

using test::Dominant;
using test::Luminance;
using test::MeanAround;

// The game's units (AdManager's defaults).
const std::string kRewardedUnit = "5c8e1a7f3d9b0246";
const std::string kBannerUnit = "3f9a2c7d1e4b8a60";

bool StepUntil(GameSession& session, const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        session.Step();
    }
    return done();
}

// Draws one more frame (software GL is slow: the run draws only the frames looked at) and keeps it.
engine::Image Shoot(GameSession& session, const std::string& name) {
    std::filesystem::path png = test::ScreenshotFile(name);
    auto* render = session.World().GetSubsystem<engine::RenderSystem>();
    if (render) render->DrawNextFrame();
    session.Step();
    EXPECT_TRUE(render && render->SaveScreenshot(png));
    std::cout << name << ": " << png.string() << "\n";
    return render ? render->ReadFrame() : engine::Image{};
}

// Through the real start-up, so the game's own ad manager has put its banner up in the main scene.
TEST(AdOverlayScreen, BannerThenRewardedPlaceholderOverTheMainScene) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::TempFolder data;
    // Every load fills and the sandbox's network does not matter.
    std::ofstream(data / "services.json")
        << R"({ "ads": { "fillRate": 1.0, "seed": 7 }, "network": { "reachability": "local" } })";

    GameOptions options;
    options.contentFolder = RAZORLINE_CONTENT_DIR;
    options.dataFolder = data.Path();
    options.seed = 1;
    options.headless = true;
    options.window = window.get();
    GameSession session(options);
    if (auto* render = session.World().GetSubsystem<engine::RenderSystem>()) render->drawOnlyWhenAsked = true;
    ASSERT_TRUE(session.LoadScene(0)) << session.LastError();
    auto* overlay = session.World().FindObjectOfType<sdk::AdOverlay>();
    ASSERT_NE(overlay, nullptr) << "the session puts the overlay up";
    ASSERT_TRUE(StepUntil(session, [&] { return session.World().ActiveScene().BuildIndex() == 1; }, 1200))
        << session.LastError();
    ASSERT_TRUE(StepUntil(session, [&] { return overlay->BannerStrip(kBannerUnit) != nullptr; }, 1200));

    engine::Image main = Shoot(session, "main_scene_banner");
    ASSERT_EQ(main.Width(), 540);
    ASSERT_EQ(main.Height(), 960);
    // The strip (75 px, the black the game asks for) across the bottom, the light creative in its middle.
    EXPECT_LT(Luminance(MeanAround(main, {6, 37, 0}, 2)), 0.05f) << "the strip's background";
    EXPECT_GT(Luminance(MeanAround(main, {440, 37, 0}, 2)), 0.85f) << "the creative";
    engine::Color badge = MeanAround(main, {70, 37, 0}, 1);
    EXPECT_TRUE(badge.r > 0.8f && badge.g > 0.6f && badge.b < 0.35f) << "the creative's yellow ad badge";

    sdk::LocalAdService& ads = session.LocalServices()->Ads();
    ASSERT_TRUE(StepUntil(session, [&] { return ads.IsRewardedAdReady(kRewardedUnit); }));
    ads.ShowRewardedAd(kRewardedUnit, "screenshot");
    ASSERT_TRUE(StepUntil(session, [&] { return overlay->IsFullScreenAdShown(); }));
    session.StepFrames(89);
    EXPECT_EQ(overlay->CountdownText()->text, "4");

    engine::Image frame = Shoot(session, "placeholder_rewarded_ad");
    // The 540x960 window shows the 1080x1920 reference at half size; the card is centred 10 px low.
    EXPECT_LT(Luminance(MeanAround(frame, {15, 300, 0}, 2)), 0.2f) << "the scene dimmed beside the card";
    EXPECT_GT(Luminance(MeanAround(frame, {60, 470, 0}, 2)), 0.9f) << "the light card";
    badge = MeanAround(frame, {73, 755, 0}, 1);
    EXPECT_TRUE(badge.r > 0.8f && badge.g > 0.6f && badge.b < 0.35f) << "the yellow ad badge";
    EXPECT_GT(Luminance(MeanAround(frame, {410, 912, 0}, 2)), 0.9f) << "the white close button";
    EXPECT_LT(Luminance(MeanAround(frame, {440, 37, 0}, 2)), 0.2f) << "the banner under the dimmed screen";
    int orange = 0;
    for (int x = 150; x <= 390; ++x)
        for (int y = 420; y <= 530; ++y)
            if (Dominant(MeanAround(frame, {static_cast<float>(x), static_cast<float>(y), 0}, 0), 0.2f) == 0)
                ++orange;
    EXPECT_GT(orange, 300) << "the countdown's orange digit";
}

}  // namespace
