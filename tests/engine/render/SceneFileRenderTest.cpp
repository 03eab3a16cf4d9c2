// A scene file with a camera, the sun and every kind of renderer (tests/fixtures/render): what loading it
// builds, what the camera then draws headless, copies of its objects, and under Xvfb its pixels.

#include "GlTestSupport.h"

#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneList.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "support/FixtureLayers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Adjacent string literals are joined at compile time, so RAZORLINE_SOURCE_DIR has to expand to a
// quoted literal and not to a variable.
const char* kFixture = RAZORLINE_SOURCE_DIR "/tests/fixtures/render/content";

// Loads the fixture scene into a world that draws headless or into `window`.
class LookScene {
public:
    // The order matters. The render settings are global, so they are reset before anything reads
    // them; the registry is filled and installed before the list is loaded; the list is installed
    // in the world and the render system added before scene 0 loads. A null window gives the
    // headless renderer.
    explicit LookScene(Window* window = nullptr) {
        RenderSettings::Reset();
        RegisterRenderComponents(registry);
        ComponentRegistry::Install(&registry);
        list = SceneList::Load(library);
        list.Install(world.Scenes(), library);
        render = world.AddSubsystem<RenderSystem>(window);
        // Kept rather than asserted here, because a fatal gtest assertion cannot return out of a
        // constructor. Each test asserts it first and prints the list's last error.
        loaded = world.LoadSceneNow(0);
    }
    // This body runs before any member is destroyed, so the global registry pointer is cleared
    // while the registry still exists. The world is still alive here and goes right afterwards.
    ~LookScene() {
        ComponentRegistry::Install(nullptr);
        RenderSettings::Reset();
    }

    GameObject* Find(const std::string& name) { return world.ActiveScene().FindRoot(name); }
    // Null means either that no object has this name or that it lacks the component. Tests that
    // dereference the result directly rely on the fixture having both.
    template <typename T>
    T* Get(const std::string& name) {
        GameObject* object = Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Reads only the first entry of the last frame, which is enough while the scene has one
    // camera. Matching is by name, so a copy with the same name would count too. The Ref is tested
    // before use because it can be empty.
    bool Drew(const std::string& name) {
        // With no frame drawn yet the answer is also false, so a check that something was not
        // drawn means little until a frame is known to exist.
        if (render->LastFrame().empty()) return false;
        for (const Ref<Renderer>& r : render->LastFrame()[0].drawn)
            if (r.Get() && r->GetGameObject().Name() == name) return true;
        return false;
    }

    // Members are built in this order and destroyed in reverse. The library holds on to the
    // registry and so comes after it; the world comes after all of these, so its objects go first,
    // while list, library and registry still exist.
    test::FixtureLayers layers;
    ComponentRegistry registry;
    ContentLibrary library{registry, kFixture};
    SceneList list;
    World world;
    RenderSystem* render = nullptr;
    bool loaded = false;
};

TEST(SceneFileRender, ComponentsGetTheirFieldsAndAssets) {
    LookScene s;
    ASSERT_TRUE(s.loaded) << s.list.LastError();

    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr) << "the camera tagged MainCamera";
    EXPECT_EQ(&camera->GetGameObject(), s.Find("Main Camera"));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 200.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.3f) << "left out: the default";
    EXPECT_EQ(camera->clearFlags, CameraClear::Sky);
    EXPECT_TRUE(camera->DrawsLayer(0) && camera->DrawsLayer(10) && camera->DrawsLayer(1));
    EXPECT_FALSE(camera->DrawsLayer(5)) << "UI is not in the mask";
    auto* noise = s.Get<CameraNoise>("Main Camera");
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(noise->seed, 7u);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(noise->positionAmplitude, (Vector3{0.1f, 0.1f, 0}));

    Light* sun = Light::Sun();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->shadows, LightShadows::Soft);
    EXPECT_FLOAT_EQ(sun->intensity, 1.1f);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.7f);

    // Compares pointers, not geometry: an equal cube built separately would fail.
    EXPECT_EQ(s.Get<MeshFilter>("Red Box")->SharedMesh(), Primitives::Cube()) << "the shared built-in cube";
    EXPECT_EQ(s.Get<MeshFilter>("Ground")->SharedMesh(), Primitives::Plane());
    auto* box = s.Get<MeshRenderer>("Red Box");
    auto* ball = s.Get<MeshRenderer>("Red Ball");
    // Fatal on purpose: two missing materials would compare equal on the next line, and reading
    // the name after that would dereference null.
    ASSERT_TRUE(box->SharedMaterial());
    EXPECT_EQ(box->SharedMaterial(), ball->SharedMaterial()) << "one material file, one material";
    EXPECT_EQ(box->SharedMaterial()->Name(), "Red Paint");
    EXPECT_EQ(s.Get<MeshRenderer>("Ground")->shadowCasting, ShadowCasting::Off);
    EXPECT_EQ(s.Get<MeshRenderer>("Backstage")->SharedMaterial(), Material::Default()) << "no materials given";
    EXPECT_EQ(s.Get<MeshRenderer>("Pane")->sortingOrder, 2);
    EXPECT_TRUE(s.Get<MeshRenderer>("Pane")->SharedMaterial()->ResolveState().Transparent());

    std::shared_ptr<Mesh> ramp = s.Get<MeshFilter>("Ramp")->SharedMesh();
    ASSERT_TRUE(ramp);
    EXPECT_EQ(ramp->Name(), "Ramp");
    EXPECT_EQ(ramp->TriangleCount(), 6);
    EXPECT_TRUE(ramp->HasColors());
    EXPECT_EQ(s.Get<MeshFilter>("Post")->SharedMesh()->Name(), "Post");

    auto* path = s.Get<LineRenderer>("Path");
    ASSERT_EQ(path->PositionCount(), 3);
    EXPECT_EQ(path->GetPosition(1), (Vector3{0, 0.05f, -2}));
    EXPECT_FLOAT_EQ(path->startWidth, 0.2f);
    EXPECT_EQ(path->startColor, (Color{1, 0, 1, 1}));
    EXPECT_EQ(path->SharedMaterial()->GetShader().Name(), "Line") << "the line keeps its own default material";

    auto* sparks = s.Get<ParticleSystem>("Sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(sparks->main.looping);
    EXPECT_FLOAT_EQ(sparks->main.startSize.min, 0.1f);
    EXPECT_FLOAT_EQ(sparks->main.startSize.max, 0.2f);
    EXPECT_FLOAT_EQ(sparks->main.startSpeed.min, 2.0f);
    EXPECT_FLOAT_EQ(sparks->main.startSpeed.max, 2.0f);
    EXPECT_EQ(sparks->main.maxParticles, 1000) << "left out of \"main\": the default";
    // Stops the test if the list is empty, since the next line indexes into it.
    ASSERT_EQ(sparks->emission.bursts.size(), 1u);
    EXPECT_EQ(sparks->emission.bursts[0].count, 20);
    EXPECT_EQ(sparks->shape.type, ParticleShapeType::Sphere);
    EXPECT_FLOAT_EQ(sparks->lifetime.endSize, 0.5f);
    EXPECT_EQ(sparks->randomSeed, 11u);
    EXPECT_EQ(sparks->SharedMaterial()->GetShader().Name(), "Particles");

    auto* marker = s.Get<SpriteRenderer>("Marker");
    EXPECT_EQ(marker->shape, SpriteShape::Circle);
    EXPECT_EQ(marker->size, (Vector2{0.4f, 0.4f}));
    EXPECT_EQ(marker->shadowCasting, ShadowCasting::Off) << "a sprite's own default stays";
    auto* tail = s.Get<TrailRenderer>("Tail");
    EXPECT_FALSE(tail->emitting);
    EXPECT_FLOAT_EQ(tail->time, 0.3f);
}

TEST(SceneFileRender, SceneLightingHoldsTheLookWhileItLives) {
    LookScene s;
    ASSERT_TRUE(s.loaded) << s.list.LastError();
    // Later checks call Current() again instead of using this reference, so they hold even if
    // switching the look changes which object is current.
    const RenderSettings& now = RenderSettings::Current();
    EXPECT_TRUE(now.fog);
    EXPECT_FLOAT_EQ(now.fogStartDistance, 40.0f);
    EXPECT_FLOAT_EQ(now.fogEndDistance, 120.0f);
    EXPECT_FLOAT_EQ(now.shadowDistance, 30.0f);
    EXPECT_EQ(now.skyTopColor, *Color::FromHex("#2F6FD0"));
    EXPECT_EQ(now.skyBottomColor, RenderSettings{}.skyBottomColor) << "left out: the default";

    // Switching the object off or on must show at once, with no frame stepped in between. Destroy
    // below is given one frame before its effect is checked.
    s.Find("Look")->SetActive(false);
    EXPECT_FALSE(RenderSettings::Current().fog) << "switched off, the defaults are back";
    s.Find("Look")->SetActive(true);
    // Fog has to be back on here, or the last check would pass merely because it was still off.
    EXPECT_TRUE(RenderSettings::Current().fog);
    Destroy(s.Find("Look"));
    s.world.StepFrames(1);
    EXPECT_FALSE(RenderSettings::Current().fog) << "destroyed with its scene, the next scene starts clean";
}

TEST(SceneFileRender, TheCameraDrawsWhatItsMaskAndViewHold) {
    LookScene s;
    ASSERT_TRUE(s.loaded) << s.list.LastError();
    s.world.StepFrames(3);
    // Makes the negative checks below meaningful, as Drew also returns false when there is no
    // frame.
    ASSERT_EQ(s.render->LastFrame().size(), 1u);
    for (const char* name : {"Ground", "Red Box", "Red Ball", "Ramp", "Post", "Pane", "Path", "Sparks", "Marker"})
        EXPECT_TRUE(s.Drew(name)) << name;
    EXPECT_FALSE(s.Drew("Backstage")) << "on the UI layer, outside the camera's mask";
    EXPECT_EQ(s.Get<ParticleSystem>("Sparks")->ParticleCount(), 20) << "the burst went off as the scene played";

    // Turned away, the camera sees none of it.
    s.Find("Main Camera")->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    // Drew reports the last finished frame, so the turn shows only after another step.
    s.world.StepFrames(1);
    EXPECT_FALSE(s.Drew("Red Box"));
}

TEST(SceneFileRender, CopiesKeepMeshAndMaterialUntilTheyTakeTheirOwn) {
    LookScene s;
    ASSERT_TRUE(s.loaded) << s.list.LastError();
    GameObject* original = s.Find("Red Box");
    GameObject* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    auto* from = original->GetComponent<MeshRenderer>();
    auto* to = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->SharedMesh(), Primitives::Cube());
    EXPECT_EQ(to->SharedMaterial(), from->SharedMaterial());

    // GetMaterial gives the renderer a material of its own on the first call and returns that same
    // one afterwards; SharedMaterial only reads what is in use.
    std::shared_ptr<Material> own = to->GetMaterial();
    own->SetColor(Color::blue);
    EXPECT_NE(own, from->SharedMaterial());
    EXPECT_EQ(from->SharedMaterial()->GetColor(), *Color::FromHex("#D02828")) << "the shared material is left alone";
    EXPECT_EQ(to->GetMaterial(), own) << "the copy keeps its own from then on";

    // A copy of an object that already has its own material shares that until it asks for one.
    GameObject* second = Instantiate(*copy);
    auto* third = second->GetComponent<MeshRenderer>();
    // Must come before GetMaterial, which would end the sharing. The new material starts as a copy
    // of the blue one, not of the red original.
    EXPECT_EQ(third->SharedMaterial(), own);
    EXPECT_NE(third->GetMaterial(), own);
    EXPECT_EQ(third->GetMaterial()->GetColor(), Color::blue);
}

TEST(SceneFileRender, DrawnItLooksAsItsFileSays) {
    // Declared outside the inner block so that the scene, whose render system was given the raw
    // window pointer, is gone before the window closes.
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    {
        LookScene s(window.get());
        ASSERT_TRUE(s.loaded) << s.list.LastError();
        ASSERT_FALSE(s.render->IsHeadless());
        s.world.StepFrames(2);
        Image frame = s.render->ReadFrame();
        // Screen points are used as pixel positions in this image, so the two sizes must agree.
        ASSERT_EQ(frame.Width(), Screen::Width());
        Camera* camera = Camera::Main();
        // A point behind the camera can still project to plausible x and y, so its depth is
        // checked too. The check is non-fatal because a lambda returning a value cannot use a
        // fatal one.
        auto at = [&](const Vector3& world) {
            Vector3 p = camera->WorldToScreenPoint(world);
            EXPECT_GT(p.z, 0.0f);
            return test::MeanAround(frame, p, 2);
        };
        // Dominant gives the strongest channel's index: 0 red, 1 green, 2 blue.
        EXPECT_EQ(test::Dominant(at({0, 0.5f, -0.5f})), 0) << "the red box's front face";
        EXPECT_EQ(test::Dominant(at({0, 0, -4})), 1) << "the grass between camera and box";
        Color ramp = at({1.2f, 0.5f, -2.0f});
        // Yellow is strong in both red and green, so each is compared with blue instead of asking
        // for one dominant channel.
        EXPECT_GT(ramp.r, ramp.b + 0.2f) << "the ramp's yellow vertex colour";
        EXPECT_GT(ramp.g, ramp.b + 0.2f);
        // Screen y grows upward, so ten less than the height is close to the top edge: 630 in a
        // picture 640 high.
        Color sky = test::MeanAround(frame, {Screen::Width() * 0.5f, Screen::Height() - 10.0f, 0}, 3);
        EXPECT_EQ(test::Dominant(sky), 2) << "the sky gradient above the horizon";
        EXPECT_GT(test::Luminance(sky), 0.4f);
    }
    window.reset();
}

}  // namespace
