// Camera maths and the render pass's choices, all headless: no window, no GL.

#include "RenderTestScene.h"

#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

// Each axis is checked on its own, so two points can lie up to about 1.7 times the tolerance apart
// and still pass.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

struct CameraCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    float fov;
    bool orthographic;
    Rect rect;
    int targetSize;  // 0: the screen
};

// The rows vary what feeds the projection: pose, field of view, perspective or orthographic, a
// viewport half the width, and a square target in place of the screen. A new row is picked up by
// both tests that loop over this table.
const CameraCase kCameras[] = {
    {"straight ahead", {0, 0, 0}, {0, 0, 0}, 60, false, {0, 0, 1, 1}, 0},
    {"game view", {0, 7, -10}, {35, 20, 0}, 55, false, {0, 0, 1, 1}, 0},
    {"rolled, wide", {3, -2, 5}, {-10, 200, 30}, 100, false, {0, 0, 1, 1}, 0},
    {"orthographic", {1, 2, 3}, {90, 0, 0}, 60, true, {0, 0, 1, 1}, 0},
    {"left half", {0, 1, -4}, {5, -15, 0}, 40, false, {0, 0, 0.5f, 1}, 0},
    {"studio target", {100, 1, -3}, {0, 0, 0}, 30, false, {0, 0, 1, 1}, 256},
};

// Callers declare a World before calling this and never delete the raw pointer they get back.
Camera* MakeCamera(const CameraCase& c) {
    Camera* camera = GameObject::Create(c.name)->AddComponent<Camera>();
    camera->GetTransform().SetPosition(c.position);
    camera->GetTransform().SetEulerAngles(c.euler);
    camera->fieldOfView = c.fov;
    camera->orthographic = c.orthographic;
    camera->rect = c.rect;
    // The camera's field takes the one reference made here, so the target lives on after this
    // function returns. A size of 0 leaves the field alone and the camera draws to the screen.
    if (c.targetSize) camera->targetTexture = std::make_shared<RenderTarget>(c.targetSize, c.targetSize, 32);
    return camera;
}

TEST(Camera, WorldToScreenAndBackRoundTrip) {
    World world;
    // Screen is reached through static calls, so its size is shared by the tests in a process;
    // resetting it keeps the result independent of what ran earlier.
    Screen::ResetToHeadless();
    // Offsets are in the camera's own space with z ahead, from half a unit to 40 units away, so
    // every point is in front of the camera whatever its pose.
    const Vector3 offsets[] = {{0, 0, 5}, {1.5f, -0.7f, 12}, {-3, 2, 40}, {0.2f, 0.1f, 0.5f}};
    for (const CameraCase& c : kCameras) {
        Camera* camera = MakeCamera(c);
        const Transform& t = camera->GetTransform();
        for (const Vector3& o : offsets) {
            Vector3 p = t.TransformPoint(o);
            Vector3 screen = camera->WorldToScreenPoint(p);
            EXPECT_NEAR(screen.z, o.z, 1e-3f) << c.name << ": z is the distance ahead";
            // A small error in screen position grows with distance once it is projected back, so
            // the tolerance does too: 0.002 at z = 0.5 and 0.081 at z = 40.
            ExpectNear(camera->ScreenToWorldPoint(screen), p, 2e-3f * o.z + 1e-3f, c.name);
            Vector3 viewport = camera->WorldToViewportPoint(p);
            ExpectNear(camera->ViewportToWorldPoint(viewport), p, 2e-3f * o.z + 1e-3f, c.name);
        }
    }
}

TEST(Camera, ScreenPointToRayRunsThroughThePointFromTheNearPlane) {
    World world;
    for (const CameraCase& c : kCameras) {
        Camera* camera = MakeCamera(c);
        Vector3 p = camera->GetTransform().TransformPoint({0.8f, -0.4f, 9.0f});
        Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(p));
        // The distance is measured along the forward axis, not along the ray: a slanted
        // perspective ray starts further than nearClipPlane from the camera's position, yet still
        // on the near plane.
        float ahead = Vector3::Dot(ray.origin - camera->GetTransform().Position(), camera->GetTransform().Forward());
        EXPECT_NEAR(ahead, camera->nearClipPlane, 1e-3f) << c.name;
        Vector3 toPoint = p - ray.origin;
        // Projecting onto the ray gives its nearest point to p. The dot product is a distance only
        // for a unit direction, so a direction of another length would miss p as well.
        Vector3 closest = ray.GetPoint(Vector3::Dot(toPoint, ray.direction));
        ExpectNear(closest, p, 5e-3f, c.name);
        // The closest-point check would also pass for a ray pointing backwards, since its
        // parameter would just turn negative; this rules that out.
        EXPECT_GT(Vector3::Dot(ray.direction, camera->GetTransform().Forward()), 0.0f) << c.name;
    }
}

TEST(Camera, ScreenIsLaidOutFromTheBottomLeft) {
    World world;
    Screen::ResetToHeadless();
    Camera* camera = GameObject::Create("C")->AddComponent<Camera>();
    // A coordinate of -1 means no exact value is expected, just one beyond the middle of the
    // screen on that axis.
    struct Case {
        Vector3 world;
        float x, y;
    };
    const float w = Screen::kHeadlessWidth, h = Screen::kHeadlessHeight;
    for (Case c : {Case{{0, 0, 10}, w / 2, h / 2}, Case{{0, 3, 10}, w / 2, -1}, Case{{3, 0, 10}, -1, h / 2}}) {
        Vector3 s = camera->WorldToScreenPoint(c.world);
        if (c.x >= 0) {
            EXPECT_NEAR(s.x, c.x, 0.01f);
        } else {
            EXPECT_GT(s.x, w / 2) << "right is right";
        }
        if (c.y >= 0) {
            EXPECT_NEAR(s.y, c.y, 0.01f);
        } else {
            EXPECT_GT(s.y, h / 2) << "up is up";
        }
    }
    // The aspect follows the screen's shape until SetAspect puts a fixed value in its place.
    EXPECT_FLOAT_EQ(camera->Aspect(), w / h);
    camera->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
}

TEST(Camera, MainIsTheFirstEnabledTaggedCamera) {
    World world;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* untagged = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr) << "untagged cameras are not the main one";
    GameObject* object = GameObject::Create("Main");
    object->SetTag("MainCamera");
    Camera* main = object->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main);
    object->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "switched off";
    // The object is switched back on first, so the next check depends on the disabled component
    // alone.
    object->SetActive(true);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{untagged});
}

TEST(Camera, AllCamerasComeInDepthOrder) {
    World world;
    std::vector<Camera*> made;
    for (float depth : {2.0f, -1.0f, 0.0f, -1.0f}) {
        made.push_back(GameObject::Create("C")->AddComponent<Camera>());
        made.back()->depth = depth;
    }
    // Sorted by depth this reads -1, -1, 0, 2. The two cameras at -1 keep the order they were made
    // in, so made[1] comes before made[3].
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{made[1], made[3], made[2], made[0]}));
}

// The render pass's choices, seen headless through LastFrame.
class HeadlessPass : public ::testing::Test {
protected:
    void SetUp() override { render = world.AddSubsystem<RenderSystem>(); }
    // The index is a position in the last frame's list of cameras. One past the end gives an empty
    // list, so a camera that was not listed looks the same as one that drew nothing.
    std::vector<Renderer*> Drawn(int cameraIndex = 0) {
        std::vector<Renderer*> out;
        const auto& frame = render->LastFrame();
        if (cameraIndex >= static_cast<int>(frame.size())) return out;
        for (const auto& r : frame[cameraIndex].drawn) out.push_back(r.Get());
        return out;
    }
    static bool Has(const std::vector<Renderer*>& list, GameObject* g) {
        return std::find(list.begin(), list.end(), g->GetComponent<Renderer>()) != list.end();
    }
    World world;
    RenderSystem* render = nullptr;
};

TEST_F(HeadlessPass, CamerasDrawOnlyTheLayersInTheirMaskAndWhatIsInView) {
    constexpr int kUiCamera = 5;
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // Bit n of the mask stands for layer n, so clearing bit 5 leaves every other layer visible.
    camera->cullingMask = ~(1 << kUiCamera);
    GameObject* ahead = Primitives::CreateObject(PrimitiveType::Cube, "Ahead");
    ahead->GetTransform().SetPosition({0, 0, 5});
    GameObject* hidden = Primitives::CreateObject(PrimitiveType::Cube, "Hidden");
    // Same place as the cube that is drawn, so the layer is all that can keep this one out. The
    // disabled cube further down is in view for the same reason.
    hidden->GetTransform().SetPosition({0, 0, 5});
    hidden->SetLayer(kUiCamera);
    GameObject* behind = Primitives::CreateObject(PrimitiveType::Cube, "Behind");
    behind->GetTransform().SetPosition({0, 0, -5});
    GameObject* off = Primitives::CreateObject(PrimitiveType::Cube, "Off");
    off->GetTransform().SetPosition({0, 0, 6});
    off->GetComponent<MeshRenderer>()->SetEnabled(false);

    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(render->IsHeadless());
    auto drawn = Drawn();
    EXPECT_TRUE(Has(drawn, ahead));
    EXPECT_FALSE(Has(drawn, hidden)) << "layer not in the mask";
    EXPECT_FALSE(Has(drawn, behind)) << "outside the view";
    EXPECT_FALSE(Has(drawn, off)) << "renderer disabled";

    // A second camera for that layer alone sees only it.
    Camera* ui = GameObject::Create("UI")->AddComponent<Camera>();
    ui->cullingMask = 1 << kUiCamera;
    // The higher depth sorts this camera after the first one, which is why its list is read at
    // index 1.
    ui->depth = 1;
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Drawn(1), std::vector<Renderer*>{hidden->GetComponent<Renderer>()});
    EXPECT_EQ(render->Stats().cameras, 2);
}

TEST_F(HeadlessPass, TargetsCountTheFramesDrawnIntoThemAndReleaseWithTheirOwner) {
    Camera* camera = GameObject::Create("Studio")->AddComponent<Camera>();
    // A weak pointer watches the target without keeping it alive. The local shared pointer ends
    // with the block below, leaving the camera's reference as the one that counts.
    std::weak_ptr<RenderTarget> watch;
    {
        auto target = std::make_shared<RenderTarget>(256, 256, 32);
        watch = target;
        camera->targetTexture = target;
    }
    world.StepFrames(3);
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->RenderedFrames(), 3);
    EXPECT_EQ(watch.lock()->DepthBits(), 32);
    world.Destroy(&camera->GetGameObject());
    // The target is checked after a further step, so the test does not require Destroy to release
    // it within the call itself.
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(watch.expired()) << "the camera was its last owner";
    EXPECT_TRUE(render->ReadPixels(RenderTarget(4, 4)).Empty()) << "no pixels headless";
}

TEST_F(HeadlessPass, FramesNotListedShowNothingYetCountTheirTargetsAndListAgainWhenAsked) {
    GameObject::Create("Camera")->AddComponent<Camera>();
    Camera* studio = GameObject::Create("Studio")->AddComponent<Camera>();
    auto target = std::make_shared<RenderTarget>(64, 64, 24);
    studio->targetTexture = target;
    GameObject* ahead = Primitives::CreateObject(PrimitiveType::Cube, "Ahead");
    ahead->GetTransform().SetPosition({0, 0, 5});
    world.Step(1.0f / 60.0f);
    // Both cameras have the same depth and see the cube, so either position in the list is
    // accepted.
    ASSERT_TRUE(Has(Drawn(), ahead) || Has(Drawn(1), ahead));

    render->listUndrawnFrames = false;
    world.StepFrames(2);
    EXPECT_TRUE(render->LastFrame().empty()) << "nothing listed";
    EXPECT_EQ(render->Stats().cameras, 2);
    EXPECT_EQ(render->Stats().drawnRenderers, 0);
    // One frame was drawn with listing on and two with it off, so the count is 3: turning the list
    // off does not stop the counting.
    EXPECT_EQ(target->RenderedFrames(), 3) << "the studio's target counts every frame";

    render->listUndrawnFrames = true;
    world.Step(1.0f / 60.0f);
    // This has to stop the test on failure, because the next line indexes the list.
    ASSERT_EQ(render->LastFrame().size(), 2u);
    EXPECT_EQ(render->LastFrame()[0].camera.Get(), Camera::AllCameras()[0]);
    EXPECT_TRUE(Has(Drawn(), ahead) || Has(Drawn(1), ahead)) << "listed again";
    EXPECT_EQ(target->RenderedFrames(), 4);
}

TEST_F(HeadlessPass, TheRenderTestSceneRunsWithoutADisplay) {
    test::RenderTestScene scene = test::RenderTestScene::Build();
    world.StepFrames(5);
    auto drawn = Drawn();
    for (GameObject* g : {scene.ground, scene.cube, scene.sphere, scene.capsule, scene.cylinder, scene.pane, scene.panel,
                          scene.line, scene.fountain})
        EXPECT_TRUE(Has(drawn, g)) << g->Name();
    // Without a display there is nothing to read back, and the calls report that through an empty
    // image and a false result.
    EXPECT_TRUE(render->ReadFrame().Empty());
    EXPECT_FALSE(render->SaveScreenshot("unused.png"));
    EXPECT_EQ(render->Description(), "headless");
}

}  // namespace
