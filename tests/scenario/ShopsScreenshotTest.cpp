// The shops and the reward screens drawn with GL in a hidden window (Xvfb in CI) and written as PNG files
// to look at: the skin shop with its showcase and every cell's live preview, the sword shop the same, the
// sword screen with the won sword turning, and the unlock screen's finisher preview.

#include "GameRun.h"
#include "HeroSteps.h"

#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/ExecutionUnlockManager.h"
#include "game/Scripts/Managers/ReviewPromptManager.h"
#include "game/Scripts/Managers/SkinShopManager.h"
#include "game/Scripts/Managers/SwordShopManager.h"
#include "game/Scripts/Objects/CollectibleSword.h"
#include "game/Scripts/UI/ShopItemIcon.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Pixels (every second one) inside a UI rectangle that differ clearly from `background`, and all counted.
struct Drawn {
    int drawn = 0;
    int inside = 0;
};
// The box is in screen pixels, origin bottom-left.
Drawn DrawnIn(const engine::Image& shot, int x0, int y0, int x1, int y1, engine::Color background, float threshold) {
    Drawn d;
    for (int x = x0; x < x1; x += 2)
        for (int y = y0; y < y1; y += 2) {
            if (x < 0 || y < 0 || x >= shot.Width() || y >= shot.Height()) continue;
            engine::Color c = shot.GetScreenPixel(x, y).ToColor();
            ++d.inside;
            if (std::fabs(c.r - background.r) + std::fabs(c.g - background.g) + std::fabs(c.b - background.b) > threshold)
                ++d.drawn;
        }
    return d;
}

Drawn DrawnIn(const engine::Image& shot, const engine::UiRect& rect, engine::Color background, float threshold = 0.2f) {
    auto corners = rect.WorldCorners();
    return DrawnIn(shot, static_cast<int>(corners[0].x) + 4, static_cast<int>(corners[0].y) + 4,
                   static_cast<int>(corners[2].x) - 4, static_cast<int>(corners[2].y) - 4, background, threshold);
}

const engine::UiRect& RectOf(test::GameRun& run, const std::string& path) {
    return *run.Find(path)->GetComponent<engine::UiRect>();
}

const engine::Color kStudio = *engine::Color::FromHex("#26324F");

TEST(ShopsScreens, BothShopsWithTheirPreviewsTheSwordScreenAndTheUnlockScreen) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.Save(Vantora::CurrencyManager::PREFS_COINS, 900);
    run.Save(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN, 1);  // no star popup over the screens
    test::StartRegular(run, 1);

    run.Tap("Canvas/Safe Area/Start Screen/Skin Shop Button");
    run.Frames(2);
    run.Tap("Canvas/Safe Area/Skin Shop Screen/Cash Button");
    run.Seconds(0.5f);
    auto* skins = engine::FindObjectOfType<SkinShopManager>();
    ASSERT_EQ(skins->Icons().size(), 9u);
    engine::Image skinShop = run.Screenshot("shop_skins");
    for (const auto& icon : skins->Icons()) {
        SCOPED_TRACE(icon->SkinID);
        EXPECT_GT(icon->Texture()->RenderedFrames(), 0) << "its studio camera drew into it";
    }
    // The first row's previews (on screen) show a character over the studio's backdrop.
    auto previewPixels = [&](const engine::Image& shot, ShopItemIcon* icon) {
        return DrawnIn(shot, *icon->skinModelAvatar->GetComponent<engine::UiRect>(), kStudio, 0.25f);
    };
    for (int id : {0, 1, 2}) {
        SCOPED_TRACE(id);
        auto [drawn, inside] = previewPixels(skinShop, skins->IconById(id));
        EXPECT_GT(drawn, inside / 30) << "a figure in the preview";
        EXPECT_LT(drawn, inside * 3 / 4) << "with the backdrop around it";
    }
    EXPECT_GT(DrawnIn(skinShop, RectOf(run, "Canvas/Safe Area/Skin Shop Screen/Title"), *engine::Color::FromHex("#1B2540")).drawn, 50)
        << "the title over the showcase";
    run.Tap("Canvas/Safe Area/Skin Shop Screen/Close Button");
    run.Frames(2);

    run.Tap("Canvas/Safe Area/Start Screen/Sword Shop Button");
    run.Seconds(0.5f);
    auto* swords = engine::FindObjectOfType<SwordShopManager>();
    ASSERT_EQ(swords->Icons().size(), 3u);
    engine::Image swordShop = run.Screenshot("shop_swords");
    for (int id : {0, 1, 2}) {
        SCOPED_TRACE(id);
        auto [drawn, inside] = previewPixels(swordShop, swords->IconById(id));
        EXPECT_GT(drawn, inside / 80) << "a blade in the preview";
        EXPECT_LT(drawn, inside / 2);
    }
    run.Tap("Canvas/Safe Area/Sword Shop Screen/Close Button");
    run.Frames(2);

    // The sword screen after the level's pickup.
    CollectibleSword* pickup = engine::FindObjectOfType<CollectibleSword>();
    ASSERT_NE(pickup, nullptr);
    run.TouchPlayfield();
    engine::Vector3 at = pickup->GetTransform().Position();
    at.y = run.Hero().GetTransform().Position().y;
    run.Hero().GetTransform().SetPosition(at);
    run.Frames(3);
    engine::Prefs::SetFloat(ExecutionUnlockManager::PREFS_EXECUTION_PROGRESS, 0.8f);
    run.DefeatEnemies();
    run.ReachFinish();
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown("Canvas/Safe Area/End Screen/Sword Screen"); }, 60 * 10));
    run.Seconds(0.6f);
    engine::Image swordScreen = run.Screenshot("sword_screen");
    engine::Vector2 middle{swordScreen.Width() * 0.5f, swordScreen.Height() * 0.5f};
    int blade = 0;
    for (int dy = -120; dy <= 120; dy += 2)
        for (int dx = -40; dx <= 40; dx += 2) {
            engine::Color c = test::MeanAround(swordScreen, {middle.x + dx, middle.y + dy, 0}, 0);
            if (test::Luminance(c) > 0.35f) ++blade;
        }
    EXPECT_GT(blade, 10) << "the won sword in the middle of the screen";
    run.Tap("Canvas/Safe Area/End Screen/Sword Screen/Pass Button");

    // The bar fills; the unlock screen shows the new finisher.
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown("Canvas/Safe Area/End Screen/Unlock Screen/Buttons"); }, 60 * 10));
    engine::Image unlock = run.Screenshot("unlock_screen");
    const engine::Color backdrop = *engine::Color::FromHex("#2A1B1B");
    EXPECT_GT(DrawnIn(unlock, RectOf(run, "Canvas/Safe Area/End Screen/Unlock Screen/Title"), backdrop).drawn, 50);
    // The band between the title and the buttons.
    int figures = DrawnIn(unlock, 0, unlock.Height() * 3 / 10, unlock.Width(), unlock.Height() * 7 / 10, backdrop, 0.3f).drawn;
    EXPECT_GT(figures, 100) << "the two doubles of the finisher";
}

}  // namespace
