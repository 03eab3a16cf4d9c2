// A shown window gets the smoothed frame and the overlays drawn straight into it; the picture must be
// the one the copied frame gives.

#include "GlTestSupport.h"
#include "RenderTestScene.h"

#include "engine/core/World.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "support/ScreenshotFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>

namespace {

using namespace engine;

// Pixels whose colour differs, and the largest difference in any colour channel (the alpha left in
// the copied frame is the last blend's; the window keeps none).
struct Differences {
    size_t pixels = 0;
    int largest = 0;
};

Differences Compare(const Image& a, const Image& b) {
    Differences d;
    for (size_t i = 0; i < a.Pixels().size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.Pixels()[i + c]) - int(b.Pixels()[i + c])));
        d.pixels += most > 0 ? 1 : 0;
        d.largest = std::max(d.largest, most);
    }
    return d;
}

TEST(RenderIntoWindow, AShownWindowShowsTheSamePictureAsTheCopiedFrame) {
    WindowOptions options;
    options.resizable = false;
    auto window = Window::Open(options);
    RAZOR_REQUIRE_WINDOW(window);
    if (!window->HasDepthStencil()) GTEST_SKIP() << "this display offers no window with depth and stencil";
    auto world = std::make_unique<World>();
    RenderSystem* render = world->AddSubsystem<RenderSystem>(window.get());
    test::RenderTestScene scene = test::RenderTestScene::Build();
    scene.fountain->SetActive(false);  // the same picture frame after frame
    // An overlay over the middle, as the UI draws after the smoothing.
    auto quad = Primitives::Quad();
    auto tint = Material::Create(Shader::Unlit(), Color{0.2f, 0.9f, 0.4f, 1.0f}, "overlay");
    render->AddOverlay([&](RenderSystem& r) {
        r.DrawMeshNow(*quad, *tint, Matrix4x4::Scale({0.5f, 0.25f, 1.0f}));
    });

    world->Step(1.0f / 60.0f);
    Image direct = render->ReadFrame();  // from the window, before it is presented
    world->Step(1.0f / 60.0f);
    Image copied = render->ReadFrame();  // after a read, frames keep a copy of their own
    ASSERT_EQ(direct.Width(), Screen::Width());
    ASSERT_EQ(direct.Height(), Screen::Height());
    ASSERT_EQ(copied.Width(), direct.Width());
    ASSERT_EQ(copied.Height(), direct.Height());
    // The smoothing's blend samples sit where the interpolated screen position puts them, which the
    // window's own (flipped) buffer rounds in its last bits: a level at most, on a few edge pixels.
    Differences d = Compare(direct, copied);
    EXPECT_LE(d.largest, 1);
    EXPECT_LT(d.pixels, direct.Pixels().size() / 4 / 1000) << "one pixel in a thousand at most";
    Image shown = direct;
    for (size_t i = 3; i < shown.Pixels().size(); i += 4) shown.Pixels()[i] = 255;
    shown.WritePng(test::ScreenshotFile("render_scene_in_window"));
    Color32 middle = direct.GetScreenPixel(Screen::Width() / 2, Screen::Height() / 2);
    EXPECT_EQ(test::Dominant(Color{middle.r / 255.0f, middle.g / 255.0f, middle.b / 255.0f, 1.0f}), 1)
        << "the overlay is in the window's picture";
}

}  // namespace
