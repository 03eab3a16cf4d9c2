// The render test scene drawn with GL in a hidden window (Xvfb in CI), checked by pixel statistics.

#include "GlTestSupport.h"
#include "RenderTestScene.h"

#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace engine;
using test::Dominant;
using test::Luminance;
using test::MeanAround;

// Each test gets its own window, World and scene, so it can switch off or repaint objects without
// touching the next test. The raw pointers here and inside scene refer to things that belong to
// the World, so they must not be used once TearDown has reset it.
class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        window = test::OpenHiddenWindow();
        RAZOR_REQUIRE_WINDOW(window);
        world = std::make_unique<World>();
        render = world->AddSubsystem<RenderSystem>(window.get());
        ASSERT_FALSE(render->IsHeadless());
        // Build places its objects in the current World, so the World has to exist before this
        // call.
        scene = test::RenderTestScene::Build();
        camera = scene.camera->GetComponent<Camera>();
    }
    void TearDown() override {
        // The render system was given a bare pointer to the window, so the World goes first. The
        // other order would leave that pointer dangling while the World shuts down.
        world.reset();
        window.reset();
    }
    // Advances the World by a sixtieth of a second, then reads back what that step drew. A change
    // to the scene therefore shows only in the next call, and the simulation moves on between two
    // calls.
    Image Frame() {
        world->Step(1.0f / 60.0f);
        return render->ReadFrame();
    }
    // Projects a world point to the pixel that shows it, with y counted upward from the bottom
    // edge. The z check catches a point behind the camera, whose x and y could still look
    // plausible. These are EXPECT checks because ASSERT needs a function that returns void, so a
    // bad point is reported and still returned.
    Vector3 OnScreen(const Vector3& p) {
        Vector3 s = camera->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.0f);
        EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.x < Screen::Width() && s.y < Screen::Height())
            << "point (" << p.x << ", " << p.y << ", " << p.z << ") is off screen at " << s.x << ", " << s.y;
        return s;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    RenderSystem* render = nullptr;
    test::RenderTestScene scene;
    Camera* camera = nullptr;
};

TEST_F(RenderScene, FrameHasTheScreenSizeAndIsNotBlank) {
    Image frame = Frame();
    ASSERT_EQ(frame.Width(), Screen::Width());
    ASSERT_EQ(frame.Height(), Screen::Height());
    EXPECT_EQ(frame.Width(), 540);
    EXPECT_EQ(frame.Height(), 960);
    std::set<uint32_t> colours;
    // On 540 by 960 pixels, a step of 3 gives 180 * 320 = 57600 samples. Alpha is left out of the
    // packed key, so pixels that differ only in alpha count as one colour.
    for (int y = 0; y < frame.Height(); y += 3)
        for (int x = 0; x < frame.Width(); x += 3) {
            Color32 p = frame.GetPixel(x, y);
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 1000u) << "a lit, shaded scene has many colours";
    // One draw for each of the nine visible objects, from the ground to the fountain, would
    // already give 9.
    EXPECT_GT(render->Stats().drawCalls, 8);
}

// Asked-for frames only: the others draw nothing but still list what the camera sees, and the picture kept
// is the last one drawn.
TEST_F(RenderScene, DrawingOnlyWhenAskedDrawsTheAskedFramesAlone) {
    Image drawn = Frame();
    const size_t listed = render->LastFrame().at(0).drawn.size();
    render->drawOnlyWhenAsked = true;
    Frame();
    EXPECT_EQ(render->Stats().drawCalls, 0);
    EXPECT_EQ(render->LastFrame().at(0).drawn.size(), listed) << "what the camera sees is listed still";
    Transform& eye = scene.camera->GetTransform();
    eye.SetPosition(eye.Position() + eye.Right() * 2.0f);
    EXPECT_EQ(Frame().Pixels(), drawn.Pixels()) << "the last drawn picture is kept";
    render->DrawNextFrame();
    EXPECT_NE(Frame().Pixels(), drawn.Pixels()) << "the asked frame shows the moved camera";
    EXPECT_GT(render->Stats().drawCalls, 0);
    Frame();
    EXPECT_EQ(render->Stats().drawCalls, 0) << "one frame per ask";
}

TEST_F(RenderScene, LitPrimitivesShowTheirColours) {
    Image frame = Frame();
    struct Case {
        const char* name;
        Vector3 point;
        int channel;  // expected leading channel; -1: bright and neutral
    };
    // The cube and sphere points lie inside their solids, so the pixel shows the surface in front
    // of them and the exact depth does not matter. The sphere's point is at x 1.35, z 2.1; seen
    // from the camera at x 0, z -9, the line to it crosses the pane's depth at about x 1.24, past
    // the pane's right edge at 1.1.
    const Case cases[] = {
        {"cube", scene.cube->GetTransform().Position() + Vector3{0, 0.3f, -0.3f}, 0},
        {"sphere (right half, clear of the pane)", scene.sphere->GetTransform().Position() + Vector3{0.55f, 0.2f, -0.4f}, 2},
        {"ground", {-0.8f, 0.0f, -4.0f}, 1},
    };
    for (const Case& c : cases) {
        Color seen = MeanAround(frame, OnScreen(c.point));
        EXPECT_EQ(Dominant(seen), c.channel) << c.name << " reads " << seen.r << " " << seen.g << " " << seen.b;
    }
    // Yellow has two strong channels, so a single leading channel would say little; red and green
    // are each compared with blue instead.
    Color capsule = MeanAround(frame, OnScreen(scene.capsule->GetTransform().Position() + Vector3{0, 0, -0.45f}));
    EXPECT_GT(capsule.r, capsule.b + 0.25f);
    EXPECT_GT(capsule.g, capsule.b + 0.2f);
    // Lit from one side: the sunny and the shaded face of the cube differ clearly.
    Vector3 cube = scene.cube->GetTransform().Position();
    // The cube is 1.5 wide, so 0.75 up is its top face. The front point follows the cube's own
    // forward axis, because the cube is turned by 25 degrees, and ends 0.01 outside the face
    // towards the camera.
    Color top = MeanAround(frame, OnScreen(cube + Vector3{0, 0.75f, 0}));
    Color front = MeanAround(frame, OnScreen(cube + scene.cube->GetTransform().Forward() * -0.76f));
    EXPECT_GT(std::abs(Luminance(top) - Luminance(front)), 0.05f);
}

// The surface program is built per set of features a draw uses: each change below must show
// where its feature is used and leave everything else exactly as it was.
TEST_F(RenderScene, EachDrawShadesWithItsOwnFeatures) {
    // The largest change of any channel in the (2r+1)^2 pixels around a point, 0 to 1.
    auto change = [](const Image& a, const Image& b, const Vector3& at, int r) {
        int most = 0;
        for (int y = static_cast<int>(at.y) - r; y <= static_cast<int>(at.y) + r; ++y)
            for (int x = static_cast<int>(at.x) - r; x <= static_cast<int>(at.x) + r; ++x) {
                Color32 p = a.GetScreenPixel(x, y), q = b.GetScreenPixel(x, y);
                most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        return most / 255.0f;
    };
    struct Case {
        const char* name;
        std::function<void(test::RenderTestScene&)> apply;
        Vector3 shows;   // a point where the change must show
        int radius;      // pixels around it
        Vector3 keeps;   // a point drawn without the feature, unchanged to the bit
    };
    const Vector3 sunnyGround = {-0.8f, 0.0f, -4.0f};
    const Case cases[] = {
        {"a smooth sphere gains a highlight",
         [](test::RenderTestScene& s) {
             s.sphere->GetComponent<MeshRenderer>()->SharedMaterial()->SetFloat("_Smoothness", 0.9f);
         },
         Vector3{0.8f, 0.8f, 2.5f}, 20, sunnyGround},
        {"fog off clears the far ground", [](test::RenderTestScene&) { RenderSettings::Current().fog = false; },
         Vector3{0.0f, 0.0f, 20.0f}, 2, sunnyGround},
        {"an unlit cube shows its flat colour",
         [](test::RenderTestScene& s) {
             s.cube->GetComponent<MeshRenderer>()->SetSharedMaterial(
                 Material::Create(Shader::Unlit(), {0.86f, 0.24f, 0.22f, 1.0f}, "Flat"));
         },
         Vector3{-2.0f, 0.75f, 1.5f}, 12, sunnyGround},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Image before = Frame();
        c.apply(scene);
        Image after = Frame();
        EXPECT_GT(change(before, after, OnScreen(c.shows), c.radius), 0.05f);
        EXPECT_EQ(change(before, after, OnScreen(c.keeps), 3), 0.0f);
    }
}

// Edge smoothing blends across the silhouettes and leaves the even areas exactly as drawn.
TEST_F(RenderScene, EdgeSmoothingSoftensEdgesAlone) {
    // Each from a fresh scene: the particles move from frame to frame.
    render->smoothEdges = false;
    Image sharp = Frame();
    TearDown();
    SetUp();
    Image smoothed = Frame();
    ASSERT_EQ(sharp.Width(), smoothed.Width());
    int changed = 0;
    for (int y = 0; y < sharp.Height(); ++y)
        for (int x = 0; x < sharp.Width(); ++x) {
            Color32 a = sharp.GetScreenPixel(x, y), b = smoothed.GetScreenPixel(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++changed;
        }
    int pixels = sharp.Width() * sharp.Height();
    EXPECT_GT(changed, pixels / 500) << "the silhouettes are blended";
    EXPECT_LT(changed, pixels / 10) << "only near edges";
    // Inside the cube's top face and on open ground nothing changes.
    for (Vector3 even : {scene.cube->GetTransform().Position() + Vector3{0, 0.75f, 0}, Vector3{-0.8f, 0.0f, -4.0f}}) {
        Vector3 at = OnScreen(even);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                Color32 a = sharp.GetScreenPixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
                Color32 b = smoothed.GetScreenPixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
                EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "at " << at.x + dx << ", " << at.y + dy;
            }
    }
}

// Every feature of the surface program builds on its own, on desktop GL and on GL ES.
TEST(RenderPrograms, EveryFeatureBuildsAlone) {
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "GL ES 3.0" : "GL 3.3");
        auto window = test::OpenHiddenWindow(gles);
        if (!window) {
            if (gles) continue;  // no ES context on this display: the scene test in ES says so
            GTEST_SKIP() << "no display or no GL context; run under xvfb-run";
        }
        auto renderer = GlRenderer::Create(gles);
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->CompileAll());
    }
}

TEST_F(RenderScene, SunCastsTheCubesShadowOnTheGround) {
    // Where the sun's ray through a point high in the cube meets the ground.
    Vector3 high = scene.cube->GetTransform().Position() + Vector3{0, 0.6f, 0};
    Vector3 ray = scene.sun->GetTransform().Forward();
    // Solves high.y + t * ray.y = 0 for t. With high.y = 0.75 + 0.6 = 1.35 and a ray.y of -0.7,
    // say, t is about 1.93 and the point lands at y = 0. The sun must shine downward: a level ray
    // would divide by zero, and a rising one would give a point behind the start.
    Vector3 shadowed = high + ray * (-high.y / ray.y);
    Vector3 sunny = {-0.8f, 0.0f, -4.0f};
    Image frame = Frame();
    float inShadow = Luminance(MeanAround(frame, OnScreen(shadowed)));
    float inSun = Luminance(MeanAround(frame, OnScreen(sunny)));
    EXPECT_LT(inShadow, inSun * 0.8f) << "shadow " << inShadow << " vs sun " << inSun;
    // Without the sun's shadows the same spot is as bright as open ground.
    scene.sun->GetComponent<Light>()->shadows = LightShadows::None;
    // The image in hand was read before the light changed, so a new one is needed. inSun stays the
    // yardstick from the first frame: the spot must go from under 80% of it to over 90%, which a
    // shadow that remained could not do.
    frame = Frame();
    EXPECT_GT(Luminance(MeanAround(frame, OnScreen(shadowed))), inSun * 0.9f);
}

// Stands for a skinned body: a cube in its bind pose whose halves ride on two bones, posed on the GPU.
struct TwoBoneBody : Renderer {
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 bones[2];
    Bounds WorldBounds() const override { return Bounds({0, 0, 0}, {60, 60, 60}); }
    const Mesh* PrepareDraw(const RenderView&, Matrix4x4& model) override {
        model = Matrix4x4::identity;
        return mesh.get();
    }
    bool PrepareSkinnedDraw(const RenderView&, SkinnedDraw& out) override {
        out = {mesh.get(), bones, 2};
        return true;
    }
};

// Shadow maps are cleared and drawn only where the visible receivers can read them and the casters
// can reach, and kept while
// nothing they are drawn from has changed: after each case's change, the frame and the same frame
// drawn again from the kept map are the same, pixel for pixel, as the frame drawn with the whole map
// drawn afresh.
TEST_F(RenderScene, ShadowsAreTheSameFromTheReadPartOfTheMapAsFromTheWholeMap) {
    auto target = std::make_shared<RenderTarget>(96, 96, 24);
    GameObject* roof = nullptr;
    GameObject* block = nullptr;
    TwoBoneBody* body = nullptr;
    Vector3 cubeAt = scene.cube->GetTransform().Position();
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"the scene as built", [] {}},
        {"the cube moved and turned",
         [&] {
             scene.cube->GetTransform().SetPosition(scene.cube->GetTransform().Position() + Vector3{0.4f, 0.1f, 0.3f});
             scene.cube->GetTransform().SetRotation(Quaternion::Euler(0, 35, 10));
         }},
        // Its shadow fills the whole map; once it is gone, a texel read outside the part drawn would
        // still hold it. Without the ground the receivers' edges are in view.
        {"a roof over everything, casting only, and no ground",
         [&] {
             scene.ground->SetActive(false);
             roof = Primitives::CreateObject(PrimitiveType::Cube, "Roof");
             roof->GetTransform().SetPosition({0, 12, 0});
             roof->GetTransform().SetLocalScale({300, 0.2f, 300});
             roof->GetComponent<MeshRenderer>()->shadowCasting = ShadowCasting::ShadowsOnly;
         }},
        {"the roof taken away", [&] { roof->SetActive(false); }},
        // The fountain's and the line's meshes are built anew each frame; without them nothing else
        // changes from one frame to the next.
        {"a block casting only, over the ground, without the fountain and the line",
         [&] {
             scene.ground->SetActive(true);
             scene.fountain->SetActive(false);
             scene.line->SetActive(false);
             block = Primitives::CreateObject(PrimitiveType::Cube, "Block");
             block->GetTransform().SetPosition(scene.cube->GetTransform().Position() + Vector3{-1.0f, 1.5f, 0});
             block->GetComponent<MeshRenderer>()->shadowCasting = ShadowCasting::ShadowsOnly;
         }},
        // Drawn once where it stood, with the same receivers: only the caster differs from the map kept.
        {"the block slid after a frame",
         [&] {
             render->spareShadowWork = true;
             render->Render();
             block->GetTransform().SetPosition(block->GetTransform().Position() + Vector3{0.7f, 0, 0.5f});
         }},
        // Its halves cast where their bones carry them, far from where the bind pose has them; the only
        // caster, so the map is drawn only where they reach.
        {"a body posed on the GPU, its halves carried apart, casting alone",
         [&] {
             block->SetActive(false);
             scene.ground->GetComponent<MeshRenderer>()->shadowCasting = ShadowCasting::Off;
             scene.cube->GetComponent<MeshRenderer>()->shadowCasting = ShadowCasting::Off;
             body = GameObject::Create("Body")->AddComponent<TwoBoneBody>();
             body->mesh = std::make_shared<Mesh>(*Primitives::Cube());
             std::vector<uint16_t> rides;
             for (const Vector3& v : body->mesh->Vertices()) rides.push_back(v.x > 0 ? 1 : 0);
             body->mesh->SetBoneIndices(rides);
             body->SetSharedMaterial(Material::Create(Shader::Lit(), Color::red));
             body->bones[0] = Matrix4x4::Translate(cubeAt + Vector3{-1.5f, 1.2f, 0.5f});
             body->bones[1] = Matrix4x4::TRS(cubeAt + Vector3{1.6f, 2.4f, -0.4f}, Quaternion::Euler(20, 40, 0),
                                             Vector3{1.2f, 0.6f, 1.0f});
         }},
        {"the body's bones moved after a frame",
         [&] {
             render->spareShadowWork = true;
             render->Render();
             body->bones[1] = Matrix4x4::TRS(cubeAt + Vector3{0.3f, 1.8f, 1.5f}, Quaternion::Euler(-30, 10, 15),
                                             Vector3::one);
         }},
        {"the sun turned over the ground",
         [&] { scene.sun->GetTransform().SetRotation(Quaternion::Euler(40, -60, 0)); }},
        {"a close-up camera drawing shadows into a target first",
         [&] {
             GameObject* closeUp = GameObject::Create("Close-up");
             closeUp->GetTransform().SetPosition(scene.cube->GetTransform().Position() + Vector3{0, 1.0f, -2.0f});
             closeUp->GetTransform().SetRotation(Quaternion::Euler(25, 0, 0));
             Camera* c = closeUp->AddComponent<Camera>();
             c->targetTexture = target;
             c->depth = -10;
         }},
        {"the camera moved back", [&] { camera->GetTransform().SetPosition(camera->GetTransform().Position() + Vector3{0, 1, -2}); }},
    };
    auto differing = [](const Image& a, const Image& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
        int n = 0;
        for (size_t i = 0; i < a.Pixels().size(); i += 4)
            n += std::memcmp(&a.Pixels()[i], &b.Pixels()[i], 4) != 0;
        return n;
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        change();
        render->spareShadowWork = true;
        render->Render();  // no step: the particles keep still, so only the case's change differs
        Image fitted = render->ReadFrame();
        render->Render();
        Image kept = render->ReadFrame();
        render->spareShadowWork = false;
        render->Render();
        Image whole = render->ReadFrame();
        EXPECT_EQ(differing(fitted, whole), 0);
        EXPECT_EQ(differing(kept, whole), 0);
    }
}

// The render modes faded level geometry switches between: blended at a third of its alpha the red cube
// lets the ground behind it through and writes no depth; its shadow stays exactly while its shadow pass
// does; the opaque set-up brings back the solid cube and its shadow.
TEST_F(RenderScene, AFadedCubeShowsWhatIsBehindAndCastsAShadowOnlyWithItsShadowPass) {
    Vector3 cube = scene.cube->GetTransform().Position();
    Vector3 high = cube + Vector3{0, 0.6f, 0};
    Vector3 ray = scene.sun->GetTransform().Forward();
    Vector3 shadowed = high + ray * (-high.y / ray.y);
    Vector3 sunny = {-0.8f, 0.0f, -4.0f};
    Material& m = *scene.cube->GetComponent<MeshRenderer>()->GetMaterial();
    Image frame = Frame();
    Color solid = MeanAround(frame, OnScreen(cube));
    float inSun = Luminance(MeanAround(frame, OnScreen(sunny)));

    struct Case {
        bool transparent;
        bool shadowPass;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << (c.transparent ? "faded" : "opaque") << ", shadow pass " << c.shadowPass);
        m.SetInt("_SrcBlend", c.transparent ? 5 : 1);
        m.SetInt("_DstBlend", c.transparent ? 10 : 0);
        m.SetInt("_ZWrite", c.transparent ? 0 : 1);
        m.SetRenderQueue(c.transparent ? 3000 : 2000);
        m.SetShaderPassEnabled("SHADOWCASTER", c.shadowPass);
        Color colour = m.GetColor();
        colour.a = c.transparent ? 0.33f : 1.0f;
        m.SetColor(colour);
        frame = Frame();
        Color centre = MeanAround(frame, OnScreen(cube));
        float redness = centre.r - (centre.g + centre.b) * 0.5f;
        float solidRedness = solid.r - (solid.g + solid.b) * 0.5f;
        if (c.transparent)
            EXPECT_LT(redness, solidRedness * 0.75f) << "the ground shows through the faded cube";
        else
            EXPECT_NEAR(redness, solidRedness, 0.05f) << "solid again";
        float shadow = Luminance(MeanAround(frame, OnScreen(shadowed)));
        if (c.shadowPass)
            EXPECT_LT(shadow, inSun * 0.8f) << "it keeps its shadow";
        else
            EXPECT_GT(shadow, inSun * 0.9f) << "no shadow without its shadow pass";
    }
}

TEST_F(RenderScene, SkyIsAGradientFromHorizonToTop) {
    Image frame = Frame();
    // A far point at the camera's own height projects onto the horizon however the camera is
    // tilted. This one looks down, so the horizon lies above the middle of the screen.
    float horizonY = camera->WorldToScreenPoint(camera->GetTransform().Position() + Vector3{0, 0, 1000}).y;
    // The samples sit 4 rows above the horizon and 3 below the top edge, so a margin of more than
    // 20 rows keeps them over 13 rows apart and in the right order.
    ASSERT_LT(horizonY, Screen::Height() - 20.0f) << "the camera must see some sky";
    Color top = MeanAround(frame, {Screen::Width() * 0.5f, Screen::Height() - 3.0f, 0});
    Color horizon = MeanAround(frame, {Screen::Width() * 0.5f, horizonY + 4.0f, 0});
    EXPECT_GT(top.b, top.r + 0.15f) << "deep blue above";
    EXPECT_GT(Luminance(horizon), Luminance(top) + 0.05f) << "lighter at the horizon";
}

TEST_F(RenderScene, TransparentPaneBlendsWithWhatIsBehindIt) {
    // The pane is 0.1 thick, so -0.06 puts the point 0.01 in front of its near face. The same
    // pixel is then read in three frames: pane blended, pane off, pane opaque.
    Vector3 at = OnScreen(scene.pane->GetTransform().Position() + Vector3{0, 0, -0.06f});
    auto* pane = scene.pane->GetComponent<MeshRenderer>();
    Color blended = MeanAround(Frame(), at, 2);
    // Read before the material is replaced below, since the replacement has an alpha of 1.
    float alpha = pane->GetMaterial()->GetColor().a;

    pane->SetEnabled(false);
    Color behind = MeanAround(Frame(), at, 2);
    pane->SetEnabled(true);
    Color full = pane->GetMaterial()->GetColor();
    full.a = 1.0f;
    // A fresh material carries none of the pane's blend settings, so this frame shows the pane's
    // lit colour by itself.
    pane->SetSharedMaterial(Material::Create(Shader::Lit(), full));
    Color solid = MeanAround(Frame(), at, 2);

    // The pane must visibly change the pixel; otherwise the blend check could also pass where pane
    // and background happen to look alike.
    EXPECT_GT(std::abs(Luminance(blended) - Luminance(behind)) + std::abs(blended.r - behind.r), 0.05f);
    for (int ch = 0; ch < 3; ++ch) {
        // Indexing from the address of r relies on r, g and b being consecutive floats in Color.
        // For the check below, alpha 0.45 with solid 0.9 and behind 0.5 expects 0.405 + 0.275 =
        // 0.68.
        float b = (&blended.r)[ch], s = (&solid.r)[ch], d = (&behind.r)[ch];
        EXPECT_NEAR(b, alpha * s + (1 - alpha) * d, 0.06f) << "channel " << ch;
    }
}

TEST_F(RenderScene, VertexColoursReachTheirCorners) {
    Image frame = Frame();
    // Corners 0 and 2 are diagonal, so their midpoint is the panel's centre.
    Vector3 centre = (scene.panelCorners[0] + scene.panelCorners[2]) * 0.5f;
    const int expected[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        // Moving 15% towards the centre keeps the sampled block off the panel's edge, while the
        // corner's colour still has 85% of the weight. In panel space corner 0 goes from (-0.7,
        // 0.1) to (-0.595, 0.22).
        Vector3 near = Vector3::Lerp(scene.panelCorners[i], centre, 0.15f);
        Color seen = MeanAround(frame, OnScreen(near), 2);
        EXPECT_EQ(Dominant(seen), expected[i]) << "corner " << i << " reads " << seen.r << " " << seen.g << " " << seen.b;
    }
    Color yellow = MeanAround(frame, OnScreen(Vector3::Lerp(scene.panelCorners[3], centre, 0.15f)), 2);
    EXPECT_GT(yellow.r, yellow.b + 0.25f);
    EXPECT_GT(yellow.g, yellow.b + 0.25f);
}

TEST_F(RenderScene, LineAndParticlesAreDrawn) {
    Image frame = Frame();
    Color line = MeanAround(frame, OnScreen(scene.lineMiddle), 1);
    EXPECT_GT(line.r, line.g + 0.2f);
    EXPECT_GT(line.b, line.g + 0.2f);

    Vector3 base = OnScreen(scene.fountain->GetTransform().Position());
    Vector3 top = OnScreen(scene.fountain->GetTransform().Position() + Vector3{0, 2.5f, 0});
    auto orange = [&](const Image& image) {
        int count = 0;
        // The strip runs from the fountain's foot to 2.5 units above it and is 81 pixels wide.
        // Screen y grows upward, so base.y is the lower bound.
        for (int y = int(base.y); y <= int(top.y); ++y)
            for (int x = int(base.x) - 40; x <= int(base.x) + 40; ++x) {
                Color32 p = image.GetScreenPixel(x, y);
                // The particles' start colour is about (255, 140, 26) and passes. The capsule's
                // yellow, about (245, 204, 56), can pass too when fully lit, which is why the
                // count is compared with a frame without particles and not with zero.
                if (p.r > 170 && p.b < 120 && p.r > p.g + 25) ++count;
            }
        return count;
    };
    int with = orange(frame);
    scene.fountain->SetActive(false);
    int without = orange(Frame());
    EXPECT_GT(with, without + 60) << "orange pixels with particles " << with << ", without " << without;
}

TEST_F(RenderScene, ScreenshotIsThePngOfTheFrame) {
    Image frame = Frame();
    test::TempFolder folder;
    // No step may come between Frame and this call, or the file would hold a later picture than
    // the one it is compared with.
    ASSERT_TRUE(render->SaveScreenshot(folder / "shot.png"));
    // Setting this variable to a path keeps a copy to look at; the result of that extra save does
    // not affect the test.
    if (const char* keep = std::getenv("RAZORLINE_KEEP_SCREENSHOT")) render->SaveScreenshot(keep);
    auto png = Image::ReadPng(folder / "shot.png");
    ASSERT_TRUE(png);
    ASSERT_EQ(png->Width(), frame.Width());
    ASSERT_EQ(png->Height(), frame.Height());
    for (int y = 0; y < frame.Height(); y += 37)
        for (int x = 0; x < frame.Width(); x += 29) {
            Color32 a = frame.GetPixel(x, y), b = png->GetPixel(x, y);
            // The file must be fully opaque whatever alpha the frame has, so a.a is not compared.
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && b.a == 255) << x << "," << y;
        }
}

// Front faces turn clockwise on screen (our left-handed rule): a quad seen from its back is culled.
TEST(RenderWinding, QuadIsVisibleOnlyFromItsFront) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    struct Case {
        float yaw;
        bool visible;
    };
    for (Case c : {Case{0.0f, true}, Case{180.0f, false}}) {
        // A new World for each case, destroyed at the end of the loop body while the window lives
        // on for the next one.
        World world;
        auto* render = world.AddSubsystem<RenderSystem>(window.get());
        GameObject* cam = GameObject::Create("Camera");
        Camera* camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = Color::black;
        GameObject* quad = Primitives::CreateObject(PrimitiveType::Quad);
        quad->GetTransform().SetPosition({0, 0, 3});
        quad->GetTransform().SetRotation(Quaternion::Euler(0, c.yaw, 0));
        // Unlit white on a black background needs no light: the centre's red is near 1 if the quad
        // is drawn and near 0 if it is culled.
        quad->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(Shader::Unlit(), Color::white));
        world.Step(1.0f / 60.0f);
        Color centre = MeanAround(render->ReadFrame(), {Screen::Width() / 2.0f, Screen::Height() / 2.0f, 0});
        EXPECT_EQ(centre.r > 0.9f, c.visible) << "yaw " << c.yaw;
    }
}

TEST(RenderCameras, DrawInDepthOrder) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    // A full-screen red camera and a left-half blue one; the later (deeper) one paints over.
    struct Case {
        float redDepth, blueDepth;
        bool leftIsBlue;
    };
    // Red is created first in both cases, so the second case shows that depth decides the order
    // and not creation.
    for (Case c : {Case{0, 1, true}, Case{1, 0, false}}) {
        World world;
        auto* render = world.AddSubsystem<RenderSystem>(window.get());
        Camera* red = GameObject::Create("Red")->AddComponent<Camera>();
        red->clearFlags = CameraClear::SolidColor;
        red->backgroundColor = Color::red;
        red->depth = c.redDepth;
        Camera* blue = GameObject::Create("Blue")->AddComponent<Camera>();
        blue->clearFlags = CameraClear::SolidColor;
        blue->backgroundColor = Color::blue;
        blue->depth = c.blueDepth;
        // There are no objects to draw; the two background clears make the picture. The blue clear
        // has to stay inside this rectangle, or the right half would turn blue as well.
        blue->rect = {0, 0, 0.5f, 1};
        world.Step(1.0f / 60.0f);
        Image frame = render->ReadFrame();
        Color left = MeanAround(frame, {Screen::Width() * 0.25f, Screen::Height() * 0.5f, 0});
        Color right = MeanAround(frame, {Screen::Width() * 0.75f, Screen::Height() * 0.5f, 0});
        EXPECT_EQ(Dominant(left), c.leftIsBlue ? 2 : 0);
        EXPECT_EQ(Dominant(right), 0);
        EXPECT_EQ(render->Stats().cameras, 2);
    }
}

// A shop-style studio: a camera on its own layer draws into a 256-pixel target with 32-bit depth;
// the main camera does not see the studio.
TEST(RenderTargets, StudioCameraDrawsItsLayerIntoTheTarget) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    constexpr int kStudio = 8;
    World world;
    auto* render = world.AddSubsystem<RenderSystem>(window.get());
    Camera* main = GameObject::Create("Main")->AddComponent<Camera>();
    // The mask has one bit per layer: 1 << 8 is 256, and its complement keeps every layer but the
    // studio's.
    main->cullingMask = ~(1 << kStudio);
    main->clearFlags = CameraClear::SolidColor;
    main->backgroundColor = Color::black;

    GameObject* studio = GameObject::Create("Studio");
    studio->GetTransform().SetPosition({0, 0, 2});  // in the main camera's view too
    auto target = std::make_shared<RenderTarget>(256, 256, 32);
    Camera* studioCamera = GameObject::Create("Studio Camera", &studio->GetTransform())->AddComponent<Camera>();
    // Relative to the studio at z 2, this puts the camera at z -1, three units in front of the
    // model.
    studioCamera->GetTransform().SetLocalPosition({0, 0, -3});
    studioCamera->targetTexture = target;
    studioCamera->cullingMask = 1 << kStudio;
    studioCamera->clearFlags = CameraClear::SolidColor;
    studioCamera->backgroundColor = Color::white;
    GameObject* model = Primitives::CreateObject(PrimitiveType::Cube, "Model", &studio->GetTransform());
    model->SetLayer(kStudio);
    model->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(Shader::Unlit(), Color::green));

    world.Step(1.0f / 60.0f);
    Image picture = render->ReadPixels(*target);
    ASSERT_EQ(picture.Width(), 256);
    EXPECT_EQ(Dominant(MeanAround(picture, {128, 128, 0})), 1);
    EXPECT_GT(Luminance(MeanAround(picture, {4, 4, 0})), 0.95f) << "the target's own background";
    Color mainCentre = MeanAround(render->ReadFrame(), {Screen::Width() / 2.0f, Screen::Height() / 2.0f, 0});
    // The model stands straight ahead of the main camera, so a culling mask that failed would turn
    // this pixel green.
    EXPECT_LT(Luminance(mainCentre), 0.05f) << "the studio layer is hidden from the main camera";
    EXPECT_EQ(target->RenderedFrames(), 1);
}

// The cut-out transition: a mask writes the stencil, a cover drawn with "_StencilComp" 6 (not
// equal) keeps out of the mask's shape.
TEST(RenderStencil, CoverSkipsWhereTheMaskWrote) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    struct Case {
        int coverCompare;
        bool hole;
    };
    for (Case c : {Case{6, true}, Case{8, false}}) {
        World world;
        auto* render = world.AddSubsystem<RenderSystem>(window.get());
        Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = Color::black;
        camera->orthographic = true;

        GameObject* mask = Primitives::CreateObject(PrimitiveType::Quad, "Mask");
        mask->GetTransform().SetPosition({0, 0, 5});
        auto maskMaterial = Material::Create(Shader::Unlit(), Color::white);
        maskMaterial->SetInt("_StencilComp", 8);
        maskMaterial->SetInt("_StencilOp", 2);
        maskMaterial->SetInt("_Stencil", 1);
        // The mask's material is white, yet the hole has to show the black background, so the mask
        // may leave a mark in the stencil but no colour.
        maskMaterial->SetInt("_ColorMask", 0);
        // The mask is nearer than the cover, at z 5 against 6. If it wrote depth, the cover would
        // fail the depth test behind it and the hole would appear in both cases.
        maskMaterial->SetInt("_ZWrite", 0);
        // The mask's queue of 1000 comes before the cover's 3000, because the stencil must be
        // written before the cover is tested against it.
        maskMaterial->SetRenderQueue(1000);
        mask->GetComponent<MeshRenderer>()->SetSharedMaterial(maskMaterial);

        GameObject* cover = Primitives::CreateObject(PrimitiveType::Quad, "Cover");
        cover->GetTransform().SetPosition({0, 0, 6});
        cover->GetTransform().SetLocalScale({40, 40, 1});
        auto coverMaterial = Material::Create(Shader::Unlit(), Color::white);
        coverMaterial->SetInt("_StencilComp", c.coverCompare);
        coverMaterial->SetInt("_Stencil", 1);
        coverMaterial->SetRenderQueue(3000);
        cover->GetComponent<MeshRenderer>()->SetSharedMaterial(coverMaterial);

        world.Step(1.0f / 60.0f);
        Image frame = render->ReadFrame();
        float centre = Luminance(MeanAround(frame, {Screen::Width() / 2.0f, Screen::Height() / 2.0f, 0}));
        float edge = Luminance(MeanAround(frame, {10, 10, 0}));
        EXPECT_GT(edge, 0.95f);
        // With compare 6 the centre holds 1 and the reference is 1, so "not equal" fails and black
        // stays. With 8 the cover is painted over the mask's area too.
        EXPECT_EQ(centre < 0.05f, c.hole) << "compare " << c.coverCompare;
    }
}

// Phones run OpenGL ES 3.0: the same shaders must build there and draw the scene.
TEST(RenderGles, SceneDrawsInAnEsContext) {
    auto window = test::OpenHiddenWindow(true);
    if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context on this display";
    World world;
    auto* render = world.AddSubsystem<RenderSystem>(window.get());
    // A render system that could not build its shaders reports itself as headless, so this must be
    // checked before pixels are read.
    ASSERT_FALSE(render->IsHeadless()) << "the shaders did not build as GLSL ES 3.00";
    test::RenderTestScene scene = test::RenderTestScene::Build();
    world.Step(1.0f / 60.0f);
    Image frame = render->ReadFrame();
    Vector3 cube = scene.camera->GetComponent<Camera>()->WorldToScreenPoint(scene.cube->GetTransform().Position() +
                                                                            Vector3{0, 0.3f, -0.3f});
    EXPECT_EQ(Dominant(MeanAround(frame, cube)), 0);
}

}  // namespace
