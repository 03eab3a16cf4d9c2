// The draw list: order, colour and alpha, masks and the cover that shows only outside its mask,
// text pages, and world-space canvases seen through a camera.

#include "UiTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTexture.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// The cover of a cutout transition: drawn only outside the mask it sits under.
class Cover : public UiImage {
public:
    // Only the comparison changes, on a copy. The reference stays the one the masks gave, so with
    // a reference of 1 the cover draws wherever the stencil is not 1. The masks' own push and pop
    // steps are not affected.
    UiStencil ModifyStencil(const UiStencil& fromMasks) const override {
        UiStencil s = fromMasks;
        s.compare = UiStencilCompare::NotEqual;
        return s;
    }
};

// The red channel of each command's first vertex, in command order.
std::vector<int> Reds(const UiDrawList& list) {
    // A command points into the index list, and the index points into the vertices, hence the
    // double lookup. Tests give each graphic its own red value, so this list tells which graphic
    // each command drew.
    std::vector<int> out;
    for (const UiDrawCommand& c : list.commands) out.push_back(list.vertices[list.indices[c.firstIndex]].r);
    return out;
}

TEST(DrawList, FollowsHierarchyOrderAndMergesLikeStates) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    UiImage* a = ui.MakeImage("A", &canvas->GetTransform(), {100, 100});
    UiImage* b = ui.MakeImage("B", &canvas->GetTransform(), {100, 100});
    UiImage* child = ui.MakeImage("A child", &a->GetTransform(), {50, 50});
    // Vertex colours are stored as whole numbers up to 255, so 10 / 255 reads back as exactly 10
    // and serves as a label.
    a->color = {10 / 255.0f, 0, 0, 1};
    child->color = {20 / 255.0f, 0, 0, 1};
    b->color = {30 / 255.0f, 0, 0, 1};
    UiDrawList list;
    ui.ui->BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u) << "plain white quads share one command";
    // Three quads of two triangles each: 3 * 6 indices.
    EXPECT_EQ(list.indices.size(), 18u);
    std::vector<int> reds;
    // With a single command the drawing order shows only in the index list, so the first index of
    // every quad is read.
    for (size_t i = 0; i < list.indices.size(); i += 6) reds.push_back(list.vertices[list.indices[i]].r);
    // A parent is followed by its children before its next sibling: A, A's child, then B.
    EXPECT_EQ(reds, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(list.screenWidth, 540);

    b->GetTransform().SetAsFirstSibling();
    // The same list is passed again, so building has to replace the old contents; otherwise six
    // values would come back below.
    ui.ui->BuildDrawList(list);
    reds.clear();
    for (size_t i = 0; i < list.indices.size(); i += 6) reds.push_back(list.vertices[list.indices[i]].r);
    EXPECT_EQ(reds, (std::vector<int>{30, 10, 20}));
}

TEST(DrawList, VerticesAreScreenPixelsWithGroupAlphaApplied) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    UiImage* panel = ui.MakeImage("Panel", &canvas->GetTransform(), {200, 100});
    panel->color = {1, 1, 1, 0.5f};
    panel->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    ui.MakeImage("Hidden", &canvas->GetTransform(), {10, 10})->color.a = 0.0f;
    UiDrawList list;
    ui.ui->BuildDrawList(list);
    // Four vertices are one quad, so only the panel is left.
    ASSERT_EQ(list.vertices.size(), 4u) << "a fully transparent graphic is left out";
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const UiDrawVertex& v : list.vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        // The graphic's 0.5 times the group's 0.5 is 0.25, and 0.25 * 255 = 63.75 rounds to 64.
        EXPECT_EQ(v.a, 64);
    }
    // The screen's centre is at 270, 480 and the canvas draws two units to a pixel, so the panel
    // of 200 by 100 spans 100 by 50 pixels: 220 to 320 and 455 to 505.
    EXPECT_FLOAT_EQ(minX, 220.0f);
    EXPECT_FLOAT_EQ(maxX, 320.0f);
    EXPECT_FLOAT_EQ(minY, 455.0f);
    EXPECT_FLOAT_EQ(maxY, 505.0f);
}

TEST(DrawList, MasksWrapTheirChildrenInStencilSteps) {
    struct Case {
        bool showMaskGraphic;
        bool cover;
    };
    for (auto c : {Case{true, false}, Case{false, false}, Case{false, true}}) {
        test::UiWorld ui;
        Canvas* canvas = ui.MakeCanvas();
        UiImage* cutout = ui.MakeImage("Cutout", &canvas->GetTransform(), {200, 200});
        cutout->color = {100 / 255.0f, 0, 0, 1};
        cutout->GetGameObject().AddComponent<Mask>()->showMaskGraphic = c.showMaskGraphic;
        GameObject* inner = GameObject::Create("Inner", &cutout->GetTransform());
        UiImage* child = c.cover ? inner->AddComponent<Cover>() : inner->AddComponent<UiImage>();
        // At half a pixel per unit this is 1000 pixels each way, more than the whole screen, so
        // only the mask limits where the child shows.
        child->GetUiRect().sizeDelta = {2000, 2000};
        child->color = {200 / 255.0f, 0, 0, 1};
        UiDrawList list;
        ui.ui->BuildDrawList(list);
        // One command raises the stencil in the mask's shape, one draws the child, and one lowers
        // the stencil again with the same shape.
        ASSERT_EQ(list.commands.size(), 3u);
        const UiStencil push = list.commands[0].stencil, draw = list.commands[1].stencil, pop = list.commands[2].stencil;
        EXPECT_EQ(push.pass, UiStencilOp::IncrementSaturate);
        EXPECT_EQ(push.compare, UiStencilCompare::Always);
        // With the mask graphic hidden the step still has to be drawn, as it is what marks the
        // stencil; only its colour is held back.
        EXPECT_EQ(push.colorWrite, c.showMaskGraphic);
        EXPECT_EQ(draw.reference, 1);
        EXPECT_EQ(draw.compare, c.cover ? UiStencilCompare::NotEqual : UiStencilCompare::Equal);
        EXPECT_EQ(draw.pass, UiStencilOp::Keep);
        EXPECT_EQ(pop.pass, UiStencilOp::DecrementSaturate);
        // The step down tests for the level that the step up left behind, which is 1 for a single
        // mask.
        EXPECT_EQ(pop.reference, 1);
        EXPECT_FALSE(pop.colorWrite);
        EXPECT_EQ(Reds(list), (std::vector<int>{100, 200, 100}));

        // The cover is hit outside the hole and the plain child only inside it.
        bool hitInside = false, hitOutside = false;
        for (auto& h : ui.ui->RaycastAll({270, 480})) hitInside = hitInside || h.graphic.Get() == child;
        // The mask covers 430 to 530 in height, so a point at 800 is well outside it but still
        // inside the oversized child.
        for (auto& h : ui.ui->RaycastAll({270, 800})) hitOutside = hitOutside || h.graphic.Get() == child;
        EXPECT_EQ(hitInside, !c.cover);
        EXPECT_EQ(hitOutside, c.cover);
    }
}

TEST(DrawList, TextDrawsFromTheFontAtlas) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    UiImage* back = ui.MakeImage("Back", &canvas->GetTransform(), {600, 200});
    GameObject* o = GameObject::Create("Label", &back->GetTransform());
    auto* text = o->AddComponent<Text>();
    text->GetUiRect().Stretch();
    text->text = "PLAY";
    text->fontSize = 60;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::black;
    UiDrawList list;
    ui.ui->BuildDrawList(list);
    // The image has no texture and the text uses the font atlas, so they cannot share a command.
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].texture, nullptr);
    ASSERT_NE(list.commands[1].texture, nullptr);
    EXPECT_EQ(list.commands[1].texture->Format(), UiTextureFormat::Alpha8);
    // One quad for each letter of "PLAY".
    EXPECT_EQ(list.commands[1].indexCount, 4u * 6u);
    // Centred on the label: the glyph quads' middle is near the screen centre.
    float sumX = 0.0f;
    // Corners shared by a quad's two triangles are counted twice, but they lie opposite each
    // other, so the mean is still the quad's middle.
    for (uint32_t k = 0; k < list.commands[1].indexCount; ++k)
        sumX += list.vertices[list.indices[list.commands[1].firstIndex + k]].x;
    EXPECT_NEAR(sumX / list.commands[1].indexCount, 270.0f, 6.0f);
}

// The main camera at the origin and a 2 x 0.5 world canvas ten units ahead of it, filled by one image.
struct WorldBar {
    Camera* camera;
    GameObject* object;
    Canvas* canvas;
};

// Objects are created without naming a world, and both callers make their UiWorld first. The
// canvas is not handed a camera either; it finds the tagged one, as the layer test shows through
// ViewCamera.
WorldBar MakeWorldBar() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    GameObject* barObject = GameObject::Create("Health Bar");
    barObject->GetTransform().SetPosition({0, 0, 10});
    auto* canvas = barObject->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    barObject->AddComponent<UiRaycaster>();
    canvas->GetComponent<UiRect>()->sizeDelta = {2, 0.5f};
    GameObject::Create("Bar", &barObject->GetTransform())->AddComponent<UiImage>()->GetUiRect().Stretch();
    return {camera, barObject, canvas};
}

TEST(DrawList, WorldCanvasesAreProjectedThroughTheirCamera) {
    test::UiWorld ui;
    GameObject* barObject = MakeWorldBar().object;
    UiDrawList list;
    ui.ui->BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].depthTest);
    float cx = 0.0f, cy = 0.0f;
    for (const UiDrawVertex& v : list.vertices) {
        // The bar is a single quad, so adding a quarter of each of its four vertices gives the
        // centre.
        cx += v.x / 4.0f;
        cy += v.y / 4.0f;
        EXPECT_GT(v.z, -1.0f);
        EXPECT_LT(v.z, 1.0f);
    }
    EXPECT_NEAR(cx, 270.0f, 0.5f);
    EXPECT_NEAR(cy, 480.0f, 0.5f);
    // Two units wide at ten units: its half-width on screen follows the view angle.
    float halfHeight = 480.0f, tanHalf = std::tan(30.0f * Mathf::Deg2Rad);
    // The view angle of 60 is vertical, so half the screen height corresponds to tan(30) at
    // distance 1, and the same scale holds across. One unit at a distance of 10 gives 1 / (10 *
    // 0.577) * 480, about 83 pixels.
    float expectedHalfWidth = 1.0f / (10.0f * tanHalf) * halfHeight;
    float right = -1e9f;
    for (const UiDrawVertex& v : list.vertices) right = std::max(right, v.x);
    EXPECT_NEAR(right - 270.0f, expectedHalfWidth, 0.5f);

    // And it is hit where it is drawn.
    EXPECT_TRUE(ui.ui->IsPointerOverUi(Vector2{270, 480}));
    // Five pixels past the right edge, which is more than the half pixel allowed above, so
    // rounding cannot decide the result.
    EXPECT_FALSE(ui.ui->IsPointerOverUi(Vector2{270 + expectedHalfWidth + 5, 480}));

    // Behind the camera it is not drawn at all.
    barObject->GetTransform().SetPosition({0, 0, -10});
    ui.ui->BuildDrawList(list);
    EXPECT_TRUE(list.commands.empty());
}

}  // namespace

namespace {

// A world canvas on a layer its camera leaves out is left out with the meshes there: neither drawn nor
// hit, and back once on a layer the camera draws.
TEST(DrawList, AWorldCanvasOnALayerItsCameraLeavesOutIsNeitherDrawnNorHit) {
    test::UiWorld ui;
    auto [camera, barObject, canvas] = MakeWorldBar();
    constexpr int kHidden = 9;
    // Every layer's bit is set except the hidden one's.
    camera->cullingMask = LayerMask(~LayerMask::FromLayer(kHidden).value);
    struct Case {
        int layer;
        bool seen;
    };
    // The first layer comes back in the third row, to show that being left out does not stick.
    for (Case c : {Case{0, true}, Case{kHidden, false}, Case{0, true}}) {
        SCOPED_TRACE(c.layer);
        barObject->SetLayer(c.layer);
        UiDrawList list;
        ui.ui->BuildDrawList(list);
        EXPECT_EQ(list.commands.empty(), !c.seen);
        // The point is the screen's centre, where the bar is drawn, so a miss can only come from
        // the layer.
        EXPECT_EQ(ui.ui->IsPointerOverUi(Vector2{270, 480}), c.seen);
        EXPECT_EQ(canvas->ViewCamera(), c.seen ? camera : nullptr);
    }
}

}  // namespace
