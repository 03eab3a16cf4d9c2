// The UI test screen drawn with GL in a hidden window (Xvfb in CI): a title, a bar filled to 0.35,
// three buttons and a toggle, checked by pixel statistics. The frame is also written to a PNG
// (its path is printed) so the text can be looked at.

#include "UiTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace engine;
using test::Dominant;
using test::Luminance;
using test::MeanAround;

// Builds one screen of UI in a real window, renders it and samples the pixels read back. The
// fixture makes the window, then the world with a renderer attached to its UI, then the elements;
// a test may change the scene before Frame steps the world and returns the image. Elements are
// placed in reference units from the canvas centre, pixel (270, 480), while samples are in pixels,
// so y 400 becomes 480 + 200 = 680. The colours lie far enough apart for small tolerances to tell
// them from one another.
const Color kBackground{0.08f, 0.10f, 0.16f, 1.0f};
const Color kTrack{0.35f, 0.35f, 0.38f, 1.0f};
const Color kFill{0.15f, 0.80f, 0.25f, 1.0f};
const Color kButton{0.95f, 0.55f, 0.10f, 1.0f};

// The text fills its parent and is centred in it, so a caller places the parent and the label
// follows. It is no raycast target, which leaves the pointer to the button beneath.
Text* Label(GameObject& parent, const std::string& text, float size, const Color& color) {
    auto* t = GameObject::Create("Text", &parent.GetTransform())->AddComponent<Text>();
    t->GetUiRect().Stretch();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

class UiScreen : public ::testing::Test {
protected:
    void SetUp() override {
        window = test::OpenHiddenWindow();
        RAZOR_REQUIRE_WINDOW(window);
        ui = std::make_unique<test::UiWorld>();
        render = ui->world.AddSubsystem<RenderSystem>(window.get());
        // Ties the UI to this renderer; the elements below are drawn through it into the window.
        ASSERT_TRUE(ui->ui->AttachRenderer(*render));

        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = kBackground;

        Canvas* canvas = ui->MakeCanvas();
        Transform* root = &canvas->GetTransform();
        // Reference units; the 540x960 window shows them at half size.
        GameObject* title = GameObject::Create("Title", root);
        title->AddComponent<UiRect>()->sizeDelta = {1000, 200};
        title->GetComponent<UiRect>()->SetAnchoredPosition({0, 700});
        Label(*title, "RAZORLINE", 120, Color::white);

        UiImage* track = ui->MakeImage("Bar", root, {800, 60}, {0, 400});
        track->color = kTrack;
        UiImage* fill = ui->MakeImage("Fill", &track->GetTransform(), {0, 0});
        // Replaces the zero size given above: the fill covers the whole track, and the fill amount
        // alone decides how much of it is drawn.
        fill->GetUiRect().Stretch();
        fill->color = kFill;
        fill->type = ImageType::Filled;
        fill->SetFillAmount(0.35f);

        // Steps of 200 units put the buttons at 100, -100 and -300, which are pixels 530, 430 and
        // 330.
        float y = 100;
        for (const char* name : {"PLAY", "SHOP", "SETTINGS"}) {
            UiImage* b = ui->MakeImage(name, root, {500, 140}, {0, y});
            b->SetSprite(Sprite::RoundedRect(64, 20));
            b->type = ImageType::Sliced;
            b->color = kButton;
            b->GetGameObject().AddComponent<Button>();
            Label(b->GetGameObject(), name, 64, Color::black);
            y -= 200;
        }

        UiImage* box = ui->MakeImage("Toggle", root, {100, 100}, {0, -550});
        box->color = Color::white;
        UiImage* mark = ui->MakeImage("Checkmark", &box->GetTransform(), {70, 70});
        mark->SetSprite(Sprite::Circle(64));
        mark->color = kFill;
        toggle = box->GetGameObject().AddComponent<Toggle>();
        toggle->graphic = mark;
        toggle->SetIsOn(true);
    }
    void TearDown() override {
        // The render system was given a raw pointer to the window, so the world goes first. The
        // render and toggle pointers belong to that world and dangle from here on.
        ui.reset();
        window.reset();
    }
    Image Frame() {
        // Moves time on by two frames, about 0.033 s, so running fades advance by that much as
        // well.
        ui->world.StepFrames(2, 1.0f / 60.0f);
        return render->ReadFrame();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<test::UiWorld> ui;
    RenderSystem* render = nullptr;
    Toggle* toggle = nullptr;
};

// The cover of a cutout transition: drawn only outside its mask.
class Cover : public UiImage {
public:
    // Changes the comparison and keeps the rest of the state the enclosing masks set up. With
    // their own comparison the cover would be drawn inside the hole instead of around it.
    UiStencil ModifyStencil(const UiStencil& fromMasks) const override {
        UiStencil s = fromMasks;
        s.compare = UiStencilCompare::NotEqual;
        return s;
    }
};

// Sum of the channel differences, alpha ignored, from 0 to 3 for channels within 0 to 1. The
// background and the track are 0.74 apart, well over the tolerances used here.
float Distance(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(UiScreen, DrawsTheTestScreen) {
    Image frame = Frame();
    ASSERT_EQ(frame.Width(), 540);
    ASSERT_EQ(frame.Height(), 960);
    std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "razorline_ui_test_screen.png";
    EXPECT_TRUE(render->SaveScreenshot(png));
    std::cout << "UI test screen: " << png.string() << "\n";

    // Away from every element: the camera's background.
    EXPECT_LT(Distance(MeanAround(frame, {30, 30, 0}), kBackground), 0.06f);

    // The bar: 400 pixels from x = 70, filled to 35 % (x = 210), at y = 680.
    EXPECT_LT(Distance(MeanAround(frame, {100, 680, 0}, 2), kFill), 0.08f);
    EXPECT_LT(Distance(MeanAround(frame, {350, 680, 0}, 2), kTrack), 0.08f);
    // Stays -1 if the whole row is green, which fails the check below. The scan starts just inside
    // the bar and stops at the first pixel whose strongest channel is not green; the fill should
    // end at 70 + 0.35 * 400 = 210.
    int edge = -1;
    for (int x = 72; x < 468; ++x)
        if (Dominant(MeanAround(frame, {static_cast<float>(x), 680, 0}, 0)) != 1) {
            edge = x;
            break;
        }
    EXPECT_NEAR(edge, 210, 2) << "the fill ends at 35 % of the bar";

    // Three orange buttons, 250 pixels wide at x 145..395, each with dark text in its middle.
    for (float y : {530.0f, 430.0f, 330.0f}) {
        // x 160 is 15 pixels inside the button's left edge and left of its label, so the sample is
        // plain button colour.
        Color side = MeanAround(frame, {160, y, 0}, 2);
        EXPECT_EQ(Dominant(side), 0) << "button at y " << y;
        EXPECT_LT(Distance(side, kButton), 0.1f) << "button at y " << y;
        // Counts dark pixels in a block of 180 by 25, 4500 in all. The threshold of 150 asks for
        // some lettering without depending on the exact glyph shapes.
        int dark = 0;
        for (int x = 180; x < 360; ++x)
            for (int dy = -12; dy <= 12; ++dy)
                if (Luminance(MeanAround(frame, {static_cast<float>(x), y + dy, 0}, 0)) < 0.25f) ++dark;
        EXPECT_GT(dark, 150) << "the label of the button at y " << y;
    }

    // The toggle: a white box with a green mark in its middle.
    EXPECT_EQ(Dominant(MeanAround(frame, {270, 205, 0}, 3)), 1);
    // The box covers x 245 to 295 and y 180 to 230. This point is about 32 pixels from its centre,
    // outside the mark's radius of 17.5.
    EXPECT_GT(Luminance(MeanAround(frame, {247, 183, 0}, 1)), 0.9f) << "the box's corner";

    // The title: white glyphs on the dark background, spread across its middle.
    int lit = 0, left = 540, right = 0;
    // The bounds start at opposite ends, so the first lit pixel sets both. With none lit their
    // mean would still be 270, so a missing title is caught by the count and the spread, not by
    // the centring check.
    for (int y = 800; y < 860; ++y)
        for (int x = 20; x < 520; ++x)
            if (Luminance(MeanAround(frame, {static_cast<float>(x), static_cast<float>(y), 0}, 0)) > 0.6f) {
                ++lit;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(lit, 1500);
    // At most half of the 500x60 block may be lit, which tells lettering from a solid white area.
    EXPECT_LT(lit, 500 * 60 / 2);
    EXPECT_NEAR((left + right) / 2.0f, 270.0f, 6.0f) << "centred";
    EXPECT_GT(right - left, 250) << "nine letters at 60 pixels";
}

TEST_F(UiScreen, TheToggleMarkGoesWhenItIsSwitchedOff) {
    toggle->SetIsOn(false);
    // Twelve frames are 0.2 s, twice the fade, so the white box shows where the mark was.
    ui->world.StepFrames(12, 1.0f / 60.0f);  // the mark fades out in 0.1 s
    Image frame = Frame();
    EXPECT_GT(Luminance(MeanAround(frame, {270, 205, 0}, 3)), 0.9f);
}

TEST_F(UiScreen, ACutoutShowsTheScreenOnlyThroughItsHole) {
    Canvas* top = ui->MakeCanvas("Transition Canvas");
    top->sortingOrder = 10;
    UiImage* cutout = ui->MakeImage("Cutout", &top->GetTransform(), {400, 400});  // pixels 170..370 x 380..580
    // The image shapes the hole but is not painted itself; otherwise it would hide what should
    // show through.
    cutout->GetGameObject().AddComponent<Mask>()->showMaskGraphic = false;
    auto* cover = GameObject::Create("Cover", &cutout->GetTransform())->AddComponent<Cover>();
    // 2000 pixels square around the canvas centre, so it reaches past each edge of the screen. As
    // a child of the cutout it receives the mask state that ModifyStencil inverts.
    cover->GetUiRect().sizeDelta = {4000, 4000};
    cover->color = Color::black;
    Image frame = Frame();
    EXPECT_LT(Luminance(MeanAround(frame, {30, 30, 0})), 0.02f) << "covered";
    EXPECT_LT(Luminance(MeanAround(frame, {270, 205, 0})), 0.02f) << "the toggle is under the cover";
    EXPECT_EQ(Dominant(MeanAround(frame, {200, 430, 0}, 2)), 0) << "the PLAY button shows through the hole";
    // y 573 is inside the hole, which ends at 580, and above the top button's edge at 530 + 35 =
    // 565.
    EXPECT_LT(Distance(MeanAround(frame, {200, 573, 0}, 2), kBackground), 0.06f) << "and the background above it";
}

TEST_F(UiScreen, ARawImageShowsARenderTarget) {
    auto target = std::make_shared<RenderTarget>(64, 64);
    GameObject* studio = GameObject::Create("Studio Camera");
    // The camera's clear colour is all the test needs from it, so it stands well away from the
    // origin.
    studio->GetTransform().SetPosition({0, 500, 0});
    auto* camera = studio->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color::magenta;
    // The camera draws into the texture instead of the window, and the RawImage below shares the
    // same target.
    camera->targetTexture = target;
    Canvas* canvas = ui->MakeCanvas("Shop Canvas");
    canvas->sortingOrder = 5;
    auto* avatar = GameObject::Create("Avatar", &canvas->GetTransform())->AddComponent<RawImage>();
    avatar->GetUiRect().sizeDelta = {200, 200};
    avatar->GetUiRect().SetAnchoredPosition({-400, -800});  // pixels 20..120 x 30..130
    avatar->texture = target;
    Image frame = Frame();
    Color c = MeanAround(frame, {70, 80, 0}, 3);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_GT(c.b, 0.8f);
    EXPECT_LT(c.g, 0.2f);
    // 20 pixels right of the image's edge at 120. Background here also shows that the studio
    // camera did not clear the window to magenta.
    EXPECT_LT(Distance(MeanAround(frame, {140, 80, 0}), kBackground), 0.06f) << "only inside the image";
}

}  // namespace
