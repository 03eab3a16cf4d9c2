// Rectangles keep their resolved size and anchor reference between reads: whatever changes above a
// rectangle must reach it. Each case changes one tree after every rectangle in it has been read and laid
// out, and compares it, bit for bit, with a tree that was given the same change before anything read it.

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace {

using namespace engine;

// canvas > grand > parent > child, and a differently sized `other` under the canvas to move things to.
struct Tree {
    // These pointers only refer to the objects MakeTree created; nothing in this test deletes
    // them.
    UiRect* grand = nullptr;
    UiRect* parent = nullptr;
    UiRect* child = nullptr;
    UiRect* other = nullptr;
    GameObject* plain = nullptr;  // an object without a rectangle
};

// Sets the four layout fields and leaves the anchored position alone, so a test that compares
// places on screen has to set one itself.
UiRect* MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                 Vector2 sizeDelta) {
    auto* rect = GameObject::Create(name, parent)->AddComponent<UiRect>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->sizeDelta = sizeDelta;
    return rect;
}

// Stretching rectangles with insets and pivots off centre, so every level's size and reference depend
// on the level above.
Tree MakeTree(Canvas* canvas, bool safeArea) {
    Tree t;
    Transform* root = &canvas->GetTransform();
    // A size is the anchor span times the parent's size, plus sizeDelta. On the 1080x1920 canvas,
    // without a safe area, grand is 0.8 * 1080 - 40 = 824 by 0.5 * 1920 + 30 = 990, parent 0.75 *
    // 824 - 16 = 602 by 0.75 * 990 - 22 = 720.5, and child 0.3 * 602 + 12 = 192.6 by 0.5 * 720.5 +
    // 18 = 378.25.
    t.grand = MakeRect("Grand", root, {0.1f, 0.2f}, {0.9f, 0.7f}, {0.3f, 0.6f}, {-40, 30});
    if (safeArea) t.grand->GetGameObject().AddComponent<SafeArea>();
    t.parent = MakeRect("Parent", &t.grand->GetTransform(), {0.0f, 0.25f}, {0.75f, 1.0f}, {0.2f, 0.9f}, {-16, -22});
    t.child = MakeRect("Child", &t.parent->GetTransform(), {0.3f, 0.0f}, {0.6f, 0.5f}, {0.7f, 0.1f}, {12, 18});
    // Both anchors are one point, so this one is 333x171 whatever the canvas measures. A child
    // moved here becomes 0.3 * 333 + 12 = 111.9 wide instead of 192.6.
    t.other = MakeRect("Other", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {333, 171});
    t.plain = GameObject::Create("Plain", root);
    return t;
}

// The results are dropped because the reads matter only for filling what the rectangles keep.
// Without them the changed tree would work its values out for the first time after the change, as
// the fresh one does, and a stale value could not show up.
void ReadAll(const Tree& t) {
    for (UiRect* r : {t.grand, t.parent, t.child, t.other}) {
        (void)r->GetRect();
        (void)r->AnchorReference();
        (void)r->ParentRect();
        (void)r->WorldCorners();
    }
}

// Equality is exact on purpose: both trees should do the same arithmetic on the same inputs, and a
// tolerance could hide a value that was kept by mistake.
void ExpectSame(const UiRect& changed, const UiRect& fresh, const std::string& what) {
    SCOPED_TRACE(what);
    Rect a = changed.GetRect(), b = fresh.GetRect();
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(changed.Size().x, fresh.Size().x);
    EXPECT_EQ(changed.Size().y, fresh.Size().y);
    Vector2 ra = changed.AnchorReference(), rb = fresh.AnchorReference();
    EXPECT_EQ(ra.x, rb.x);
    EXPECT_EQ(ra.y, rb.y);
    Rect pa = changed.ParentRect(), pb = fresh.ParentRect();
    EXPECT_EQ(pa.width, pb.width);
    EXPECT_EQ(pa.height, pb.height);
    EXPECT_EQ(pa.x, pb.x);
    EXPECT_EQ(pa.y, pb.y);
}

// Corners depend on transform positions, which the two trees reach by different steps, since one
// was laid out before the change and the other was not. Hence a small tolerance here.
void ExpectSameCorners(const UiRect& changed, const UiRect& fresh, const std::string& what) {
    SCOPED_TRACE(what);
    auto a = changed.WorldCorners(), b = fresh.WorldCorners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a[static_cast<size_t>(i)].x, b[static_cast<size_t>(i)].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(a[static_cast<size_t>(i)].y, b[static_cast<size_t>(i)].y, 1e-3f) << "corner " << i;
    }
}

TEST(UiRectCache, EveryChangeAboveARectangleReachesIt) {
    struct Case {
        const char* what;
        bool safeArea;
        // Runs once on each tree, so it must set absolute values: an edit relative to the current
        // state of the screen would be applied twice.
        std::function<void(Tree&)> change;
    };
    const Case cases[] = {
        {"parent size", false, [](Tree& t) { t.parent->sizeDelta = {-90, 64}; }},
        {"parent anchors", false,
         [](Tree& t) {
             // The horizontal span stays 0.75, so the width remains 602 and only its place moves,
             // while the height falls to 0.3 * 990 - 22 = 275. A check on width alone would miss
             // this change.
             t.parent->anchorMin = {0.2f, 0.1f};
             t.parent->anchorMax = {0.95f, 0.4f};
         }},
        {"parent pivot", false, [](Tree& t) { t.parent->pivot = {0.85f, 0.05f}; }},
        {"grandparent size", false, [](Tree& t) { t.grand->sizeDelta = {120, -75}; }},
        {"grandparent anchors and pivot", false,
         [](Tree& t) {
             t.grand->anchorMax = {1.0f, 0.95f};
             t.grand->pivot = {0.5f, 0.0f};
         }},
        {"parent scaled", false, [](Tree& t) { t.parent->GetTransform().SetLocalScale({0.5f, 1.5f, 1.0f}); }},
        {"child moved to another rectangle", false,
         [](Tree& t) { t.child->GetTransform().SetParent(&t.other->GetTransform(), false); }},
        {"child moved under a plain object", false,
         [](Tree& t) { t.child->GetTransform().SetParent(&t.plain->GetTransform(), false); }},
        {"parent moved to another rectangle", false,
         [](Tree& t) { t.parent->GetTransform().SetParent(&t.other->GetTransform(), false); }},
        {"parent resized while inactive, then shown", false,
         [](Tree& t) {
             // Both sizes change while the object is inactive, so showing it again must not bring
             // back the old ones: parent ends at 0.75 * (864 + 200) + 30 = 828 wide.
             t.parent->GetGameObject().SetActive(false);
             t.grand->sizeDelta = {200, 10};
             t.parent->sizeDelta = {30, -5};
             t.parent->GetGameObject().SetActive(true);
         }},
        {"grandparent hidden and resized", false,
         [](Tree& t) {
             t.grand->GetGameObject().SetActive(false);
             t.grand->anchorMin = {0.0f, 0.0f};
             t.grand->GetGameObject().SetActive(true);
         }},
        {"safe area moves", true,
         [](Tree&) { SafeArea::SetScreenSafeRect(Rect::MinMaxRect(0, 60, 540, 900)); }},
        {"screen resized", false, [](Tree&) { Screen::SetSize(1080, 2400); }},
    };
    for (const Case& c : cases) {
        // A new world for each case also resets the static screen size and safe rectangle, so the
        // last two cases cannot leak into another.
        test::UiWorld ui;
        Canvas* canvas = ui.MakeCanvas();
        ui.ui->UpdateLayout();
        Tree changed = MakeTree(canvas, c.safeArea);
        ui.ui->UpdateLayout();
        ReadAll(changed);
        c.change(changed);

        // Built only after the first tree has changed, and not read before the comparison, so it
        // has no earlier values to keep.
        Tree fresh = MakeTree(canvas, c.safeArea);
        c.change(fresh);

        // Read straight after the change, before any layout has run.
        if (std::string(c.what) != "safe area moves" && std::string(c.what) != "screen resized") {
            // The two screen-wide cases are left out here because they set static state on
            // SafeArea and Screen; they are compared only after the layout below.
            ExpectSame(*changed.child, *fresh.child, std::string(c.what) + ": child before layout");
            ExpectSame(*changed.parent, *fresh.parent, std::string(c.what) + ": parent before layout");
        }

        ui.ui->UpdateLayout();
        for (auto [a, b, name] : {std::tuple{changed.grand, fresh.grand, "grand"},
                                  std::tuple{changed.parent, fresh.parent, "parent"},
                                  std::tuple{changed.child, fresh.child, "child"}}) {
            ExpectSame(*a, *b, std::string(c.what) + ": " + name);
            Vector2 anchored{7, -3};
            // Set after the comparison, from the top level down, so that the corner checks below
            // start from the same anchored position at every level of both trees.
            a->SetAnchoredPosition(anchored);
            b->SetAnchoredPosition(anchored);
        }
        ExpectSameCorners(*changed.child, *fresh.child, std::string(c.what) + ": child corners");
        ExpectSameCorners(*changed.parent, *fresh.parent, std::string(c.what) + ": parent corners");
    }
}

// The anchored position is kept through a change that only a cached reference would miss.
TEST(UiRectCache, AnchoredPositionFollowsAResizeTwoLevelsUp) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    ui.ui->UpdateLayout();
    Tree t = MakeTree(canvas, false);
    ui.ui->UpdateLayout();
    t.child->SetAnchoredPosition({11, 5});
    auto before = t.child->AnchorReference();
    // Grand grows from 824 to 864 + 300 = 1164 wide, which makes parent 857 instead of 602 wide,
    // though no field of parent or child was touched.
    t.grand->sizeDelta = {300, 300};
    ui.world.Step(test::UiWorld::kFrame);
    // Without this check a reference that never moved would pass: an unmoved child measured from
    // the old reference still reads (11, 5).
    EXPECT_NE(t.child->AnchorReference().x, before.x);
    EXPECT_NEAR(t.child->AnchoredPosition().x, 11.0f, 1e-3f);
    EXPECT_NEAR(t.child->AnchoredPosition().y, 5.0f, 1e-3f);
}

}  // namespace
