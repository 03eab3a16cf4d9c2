// Layout: the overlay canvas's reference scaling, anchors and pivots, the safe area, and the
// anchored position kept while parents change.

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Takes screen pixels. Corner 0 is the lower left and corner 2 the upper right, and these two fix
// a rectangle that is not rotated.
void ExpectCorners(const UiRect& rect, Vector2 min, Vector2 max) {
    auto c = rect.WorldCorners();
    EXPECT_NEAR(c[0].x, min.x, 1e-3f);
    EXPECT_NEAR(c[0].y, min.y, 1e-3f);
    EXPECT_NEAR(c[2].x, max.x, 1e-3f);
    EXPECT_NEAR(c[2].y, max.y, 1e-3f);
}

TEST(CanvasScale, FollowsTheReferenceResolutionOnALogScale) {
    struct Case {
        Vector2 screen;
        float match;
        float expected;
    };
    // The match value blends the logarithms of the width and height ratios. For 1080x2400 at 0.5
    // the ratios are 1 and 1.25, which gives the square root of 1.25, 1.118, and not the plain
    // average 1.125. For 1920x1080 the ratios 1.778 and 0.5625 cancel out to exactly 1. At match 0
    // only the width counts, at 1 only the height.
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

    // The new size shows up in the canvas after the next layout. The taller screen changes the
    // scale as well as the size in units, and the two must still multiply back to the full
    // 1080x2400 pixels.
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
    // Offsets and sizes are in reference units, the expected corners in pixels. For the top-right
    // case the anchor is (540, 960), the offset (-20, -40) is (-10, -20) pixels, so the upper
    // corner is (530, 940), and 200x100 units take off 100x50 pixels to give (430, 890). With
    // insets, 1080 - 100 = 980 units make 490 pixels, from 25 to 515.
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
        // Set last, since an anchored position is measured from the anchors and pivot assigned
        // above.
        rect->SetAnchoredPosition(c.anchored);
        SCOPED_TRACE(c.what);
        ExpectCorners(*rect, c.min, c.max);
        EXPECT_EQ(rect->AnchoredPosition(), c.anchored);
    }
}

TEST(UiRectLayout, SafeAreaKeepsContentOutOfTheNotch) {
    test::UiWorld ui;
    // Set after the UiWorld constructor, which resets this static rectangle. In pixels with y
    // pointing up, it leaves 40 at the bottom and 960 - 880 = 80 at the top.
    SafeArea::SetScreenSafeRect(Rect::MinMaxRect(0, 40, 540, 880));  // bars top and bottom
    Canvas* canvas = ui.MakeCanvas();
    GameObject* safe = GameObject::Create("Safe Area", &canvas->GetTransform());
    auto* safeRect = safe->AddComponent<UiRect>();
    // The rectangle gets no anchors or size in this test, so the corners expected of it come from
    // this component.
    safe->AddComponent<SafeArea>();
    GameObject* title = GameObject::Create("Title", &safe->GetTransform());
    auto* titleRect = title->AddComponent<UiRect>();
    // Hangs from the middle of the safe area's top edge: 400x100 units are 200x50 pixels, so it
    // spans 270 - 100 to 270 + 100 across and 880 - 50 to 880 up.
    titleRect->anchorMin = titleRect->anchorMax = {0.5f, 1.0f};
    titleRect->pivot = {0.5f, 1.0f};
    titleRect->sizeDelta = {400, 100};
    ui.ui->UpdateLayout();
    titleRect->SetAnchoredPosition(Vector2::zero);

    ExpectCorners(*safeRect, {0, 40}, {540, 880});
    ExpectCorners(*titleRect, {170, 830}, {370, 880});

    // The phone turns its bars off: the same layout follows.
    SafeArea::ResetScreenSafeRect();
    // The title is not positioned again; its top must follow its parent from 880 to 960 through
    // the layout alone.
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
    // Pins the badge's upper right corner to the panel's. The panel's corner is at (270 + 100, 480
    // + 100), the offset of -10 units is 5 pixels, and the badge is 20 pixels wide, hence the 5
    // and 25 below.
    b.anchorMin = b.anchorMax = b.pivot = {1, 1};
    b.SetAnchoredPosition({-10, -10});
    ui.ui->UpdateLayout();
    ExpectCorners(b, {270 + 100 - 25, 480 + 100 - 25}, {270 + 100 - 5, 480 + 100 - 5});

    // 200 more units split evenly around the centred pivot, so the right edge moves by 50 pixels
    // and the badge must move with it, with its anchored position unchanged.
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
    // This layout must keep the position written straight to the transform and derive the anchored
    // one from it: (100 - 270) / 0.5 = -340 and (200 - 480) / 0.5 = -560.
    ui.ui->UpdateLayout();
    ExpectCorners(crosshair->GetUiRect(), {90, 190}, {110, 210});
    // Anchored at the canvas centre (270, 480) in half-pixel units.
    EXPECT_EQ(crosshair->GetUiRect().AnchoredPosition(), (Vector2{-340, -560}));
    // Local points are in reference units from the pivot, so 5 pixels to the right read as 10.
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
    // The anchors span half of 1080, or 540 units, so a width of 700 needs a sizeDelta of 160. The
    // width is read back at once, with no layout in between.
    r.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 700);
    EXPECT_NEAR(r.Width(), 700.0f, 1e-3f);
    EXPECT_NEAR(r.sizeDelta.x, 700.0f - 540.0f, 1e-3f);
    // Has to replace the anchors and the sizeDelta of 160 left from above, or the corners would
    // not match the canvas.
    r.Stretch();
    ui.ui->UpdateLayout();
    ExpectCorners(r, {0, 0}, {540, 960});
}

}  // namespace

namespace {

// A window resized to landscape, odd sizes and back: the overlay always covers the portrait view in
// reference units, a control keeps its place as a share of the view, a press at a drawable point over
// it (mapped the way the window maps the system's pointers) reaches it, and back at the first size
// every rectangle is where it started.
TEST(CanvasLayout, ResizeSequencesKeepTheLayoutAndThePointerMapping) {
    // The width of the view divided by its height, 0.5625. A 1280x720 drawable then holds a view
    // about 720 * 0.5625 = 405 wide, with bars on both sides.
    constexpr float kPortrait = 540.0f / 960.0f;
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0.5f;
    UiImage* corner = ui.MakeImage("Settings", &canvas->GetTransform(), {200, 100});
    UiRect& rect = corner->GetUiRect();
    rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};
    rect.SetAnchoredPosition({-20, -40});

    struct Size {
        int width, height;
    };
    // Holds at most one entry: the corners from the first pass at 540x960, which later passes at
    // that size are compared with.
    std::vector<std::array<Vector3, 4>> first;
    // 540x960 comes first, in the middle and last, so both later visits follow other sizes.
    // 301x1001 is narrower than portrait, so its bars lie above and below instead of at the sides.
    for (Size s : {Size{540, 960}, Size{1280, 720}, Size{540, 960}, Size{777, 333}, Size{2000, 1001},
                   Size{301, 1001}, Size{540, 960}}) {
        Screen::SetDrawableSize(s.width, s.height, kPortrait);
        ui.ui->UpdateLayout();
        std::string at = std::to_string(s.width) + "x" + std::to_string(s.height);
        float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
        UiRect& root = *canvas->GetComponent<UiRect>();
        // One percent leaves room for rounding in small views: 333 * 0.5625 is 187.3 pixels, not a
        // whole number.
        EXPECT_NEAR(root.Width(), 1080.0f, 0.01f * 1080.0f) << at << ": the overlay stays portrait";
        EXPECT_NEAR(root.Height(), 1920.0f, 0.01f * 1920.0f) << at;
        auto c = rect.WorldCorners();
        // 200x100 units at 20, 40 from the top-right corner of a 1080x1920 canvas.
        EXPECT_NEAR(c[2].x / w, 1.0f - 20.0f / 1080.0f, 0.01f) << at;
        EXPECT_NEAR(c[2].y / h, 1.0f - 40.0f / 1920.0f, 0.01f) << at;
        EXPECT_NEAR((c[2].x - c[0].x) / w, 200.0f / 1080.0f, 0.01f) << at;
        EXPECT_NEAR((c[2].y - c[0].y) / h, 100.0f / 1920.0f, 0.01f) << at;

        ScreenRect view = Screen::ViewRect();
        Vector2 middle{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        // Corners are relative to the view, so adding the view's origin gives the point in the
        // drawable. DrawableToView must undo exactly this shift for the press to land.
        Vector2 drawable{middle.x + view.x, middle.y + view.y};
        Vector2 mapped = Screen::DrawableToView(drawable);
        auto hits = ui.ui->RaycastAll(mapped);
        // Stops the test here if nothing was hit, because front() on an empty list is undefined.
        ASSERT_FALSE(hits.empty()) << at;
        EXPECT_EQ(hits.front().gameObject.Get(), &corner->GetGameObject()) << at;
        if (view.x > 0) {
            // Half of view.x lies in the middle of the left bar. The height is still that of the
            // control, so only the horizontal position can make this ray miss.
            Vector2 inTheBar = Screen::DrawableToView({static_cast<float>(view.x) * 0.5f, middle.y + view.y});
            EXPECT_TRUE(ui.ui->RaycastAll(inTheBar).empty()) << at << ": the bars hold no UI";
        }
        if (s.width == 540 && s.height == 960) {
            std::array<Vector3, 4> now{c[0], c[1], c[2], c[3]};
            // On the first visit the corners are stored and then compared with themselves; only
            // the later visits test anything.
            if (first.empty()) first.push_back(now);
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(now[i].x, first[0][i].x, 1e-3f) << at << " corner " << i;
                EXPECT_NEAR(now[i].y, first[0][i].y, 1e-3f) << at << " corner " << i;
            }
        }
    }
}

}  // namespace
