// Layout: the overlay canvas's reference scaling, anchors and pivots, the safe area, and the
// anchored position kept while parents change.

#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Checks where rectangles land by comparing their world corners with screen pixels worked out by
// hand. A test builds a small tree in a fresh UiWorld and runs UpdateLayout, which gives the
// canvas its scale and size; after a change to the screen, the safe area or a parent it runs it
// again. Sizes and anchored positions are in reference units but corners are in pixels, y upwards,
// so on the headless screen the numbers halve. Corner 0 is the bottom-left and corner 2 the
// top-right, enough for an unrotated rectangle.
void ExpectCorners(const UiRect& rect, Vector2 min, Vector2 max) {
    auto c = rect.WorldCorners();
    EXPECT_NEAR(c[0].x, min.x, 1e-3f);
    EXPECT_NEAR(c[0].y, min.y, 1e-3f);
    EXPECT_NEAR(c[2].x, max.x, 1e-3f);
    EXPECT_NEAR(c[2].y, max.y, 1e-3f);
}

// Match weighs the logarithms of the width and height ratios: 0 follows the width, 1 the height.
// 1080x2400 has ratios 1 and 1.25, so 0.5 gives their geometric mean, sqrt(1.25) = 1.118, not the
// average 1.125. The landscape case has ratios 1.778 and 0.5625, which cancel to 1.
TEST(CanvasScale, FollowsTheReferenceResolutionOnALogScale) {
    struct Case {
        Vector2 screen;
        float match;
        float expected;
    };
    for (auto c : {Case{{540, 960}, 0.5f, 0.5f}, Case{{1080, 1920}, 0.5f, 1.0f}, Case{{2160, 3840}, 0.0f, 2.0f},
                   Case{{1080, 2400}, 0.0f, 1.0f}, Case{{1080, 2400}, 1.0f, 1.25f},
                   Case{{1080, 2400}, 0.5f, 1.118034f}, Case{{1920, 1080}, 0.5f, 1.0f}}) {
        EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, {1080, 1920}, c.match), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(CanvasLayout, OverlayCoversTheScreenInReferenceUnits) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    ui.ui->UpdateLayout();
    UiRect& rect = *canvas->GetComponent<UiRect>();
    EXPECT_NEAR(rect.Width(), 1080.0f, 1e-3f);
    EXPECT_NEAR(rect.Height(), 1920.0f, 1e-3f);
    ExpectCorners(rect, {0, 0}, {540, 960});

    Screen::SetSize(1080, 2400);
    ui.ui->UpdateLayout();
    ExpectCorners(rect, {0, 0}, {1080, 2400});
    EXPECT_NEAR(canvas->ScaleFactor(), 1.118034f, 1e-4f);
}

// On the 540x960 headless screen a reference unit is half a pixel.
TEST(UiRectLayout, AnchorsAndPivotPlaceTheRectangleOnScreen) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vector2 min, max;  // screen pixels
    };
    // In the bottom-left case (20, 40) puts the pivot at pixel (10, 20), and 200x100 units add
    // 100x50 pixels, reaching (110, 70). With stretched anchors sizeDelta is added to the parent's
    // size: 1080 - 100 = 980 units, or 490 pixels, from 25 to 515.
    Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {220, 455}, {320, 505}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {20, 40}, {10, 20}, {110, 70}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -40}, {430, 890}, {530, 940}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, {25, 50}, {515, 910}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 150}, {0, 0}, {0, 885}, {540, 960}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 100}, {0, 0}, {270, 430}, {320, 480}},
    };
    for (const Case& c : cases) {
        test::UiWorld ui;
        Canvas* canvas = ui.MakeCanvas();
        GameObject* o = GameObject::Create(c.what, &canvas->GetTransform());
        auto* rect = o->AddComponent<UiRect>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->sizeDelta = c.sizeDelta;
        ui.ui->UpdateLayout();
        // No second UpdateLayout follows, so the setter itself must move the rectangle before the
        // corners are read.
        rect->SetAnchoredPosition(c.anchored);
        SCOPED_TRACE(c.what);
        ExpectCorners(*rect, c.min, c.max);
        EXPECT_EQ(rect->AnchoredPosition(), c.anchored);
    }
}

TEST(UiRectLayout, SafeAreaKeepsContentOutOfTheNotch) {
    test::UiWorld ui;
    // In screen pixels, not reference units. The rectangle is static state, which UiWorld resets
    // when it is made and destroyed, so it does not reach the next test.
    SafeArea::SetScreenSafeRect(Rect::MinMaxRect(0, 40, 540, 880));  // bars top and bottom
    Canvas* canvas = ui.MakeCanvas();
    GameObject* safe = GameObject::Create("Safe Area", &canvas->GetTransform());
    auto* safeRect = safe->AddComponent<UiRect>();
    safe->AddComponent<SafeArea>();
    GameObject* title = GameObject::Create("Title", &safe->GetTransform());
    auto* titleRect = title->AddComponent<UiRect>();
    titleRect->anchorMin = titleRect->anchorMax = {0.5f, 1.0f};
    titleRect->pivot = {0.5f, 1.0f};
    titleRect->sizeDelta = {400, 100};
    ui.ui->UpdateLayout();
    titleRect->SetAnchoredPosition(Vector2::zero);

    ExpectCorners(*safeRect, {0, 40}, {540, 880});
    // Hung by its top centre, the title reaches 50 pixels down from the safe area's top: from 880
    // here, from 960 once the bars are gone.
    ExpectCorners(*titleRect, {170, 830}, {370, 880});

    // The phone turns its bars off: the same layout follows.
    SafeArea::ResetScreenSafeRect();
    ui.ui->UpdateLayout();
    ExpectCorners(*safeRect, {0, 0}, {540, 960});
    ExpectCorners(*titleRect, {170, 910}, {370, 960});
}

TEST(UiRectLayout, AnchoredPositionStaysWhenTheParentResizes) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    UiImage* panel = ui.MakeImage("Panel", &canvas->GetTransform(), {400, 400});
    UiImage* badge = ui.MakeImage("Badge", &panel->GetTransform(), {40, 40});
    UiRect& b = badge->GetUiRect();
    // Anchor and pivot are both the top-right corner, so the badge ends 10 units, or 5 pixels,
    // inside the panel's corner at (370, 580) and starts 20 pixels before that.
    b.anchorMin = b.anchorMax = b.pivot = {1, 1};
    b.SetAnchoredPosition({-10, -10});
    ui.ui->UpdateLayout();
    ExpectCorners(b, {270 + 100 - 25, 480 + 100 - 25}, {270 + 100 - 5, 480 + 100 - 5});

    // 200 more units of width move the panel's right edge by 50 pixels, half the growth, and the
    // badge goes with it.
    panel->GetUiRect().sizeDelta = {600, 400};
    ui.ui->UpdateLayout();
    EXPECT_EQ(b.AnchoredPosition(), (Vector2{-10, -10}));
    ExpectCorners(b, {270 + 150 - 25, 480 + 100 - 25}, {270 + 150 - 5, 480 + 100 - 5});
}

TEST(UiRectLayout, TheTransformIsThePositionInScreenPixels) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    UiImage* crosshair = ui.MakeImage("Crosshair", &canvas->GetTransform(), {40, 40});
    ui.ui->UpdateLayout();
    crosshair->GetTransform().SetPosition({100, 200, 0});  // a screen point, as the aim code writes it
    // This layout must keep the position written to the transform. The anchored one then follows
    // from it: (100 - 270) / 0.5 = -340.
    ui.ui->UpdateLayout();
    ExpectCorners(crosshair->GetUiRect(), {90, 190}, {110, 210});
    // Anchored at the canvas centre (270, 480) in half-pixel units.
    EXPECT_EQ(crosshair->GetUiRect().AnchoredPosition(), (Vector2{-340, -560}));
    // Local points are in units from the pivot, here the centre: 5 pixels to the right is 10.
    EXPECT_EQ(crosshair->GetUiRect().WorldToLocal({105, 200, 0}), (Vector2{10, 0}));
}

TEST(UiRectLayout, SizeWithCurrentAnchorsAndStretch) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    UiImage* strip = ui.MakeImage("Strip", &canvas->GetTransform(), {100, 100});
    ui.ui->UpdateLayout();
    UiRect& r = strip->GetUiRect();
    r.anchorMin = {0.25f, 0.5f};
    r.anchorMax = {0.75f, 0.5f};
    r.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 700);
    EXPECT_NEAR(r.Width(), 700.0f, 1e-3f);
    // The anchors span half of 1080, which is 540 units, so a width of 700 leaves a sizeDelta of
    // 160.
    EXPECT_NEAR(r.sizeDelta.x, 700.0f - 540.0f, 1e-3f);
    r.Stretch();
    ui.ui->UpdateLayout();
    ExpectCorners(r, {0, 0}, {540, 960});
}

}  // namespace
