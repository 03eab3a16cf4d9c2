// The hero rig mid-run beside an enemy rig mid-swing, drawn in a hidden window (Xvfb in CI) and saved
// as rigs-run-and-swing.png in the screenshot folder (tests/support/ScreenshotFolder.h) to be looked at.
// The checks here are coarse: each figure covers its part of the picture, and shows its own colours.

#include "RigFixture.h"

#include "engine/anim/ControllerFile.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSlicer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "support/ScreenshotFolder.h"

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

class RigScreenshot : public test::RigFixture {
protected:
    // The window outlives each test's World (and its renderer), so it belongs to the suite.
    static void SetUpTestSuite() {
        WindowOptions options;
        options.hidden = true;
        options.width = 900;
        options.height = 640;
        window = Window::Open(options);
    }
    static void TearDownTestSuite() { window.reset(); }

    void SetUp() override {
        RAZOR_REQUIRE_WINDOW(window);
        render = world.AddSubsystem<RenderSystem>(window.get());
        RenderSettings::Reset();

        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 40.0f;
        cam->GetTransform().SetPosition({0.0f, 1.55f, -4.6f});
        cam->GetTransform().LookAt(Vector3{0.0f, 0.95f, 0.0f});
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->intensity = 1.1f;
        sun->GetTransform().SetRotation(Quaternion::Euler(50.0f, 35.0f, 0.0f));
        GameObject* ground = Primitives::CreateObject(PrimitiveType::Plane, "Ground");
        ground->GetComponent<MeshRenderer>()->SetSharedMaterial(
            Material::Create(Shader::Lit(), {0.62f, 0.66f, 0.6f, 1.0f}, "Ground"));
    }
    void TearDown() override { RenderSettings::Reset(); }
    Image Frame() {
        world.Step(1.0f / 60.0f);
        return render->ReadFrame();
    }
    // Share of pixels in the screen box around a figure that differ from the empty picture.
    static float Covered(const Image& with, const Image& without, const Bounds& screenBox) {
        int changed = 0, total = 0;
        for (int y = int(screenBox.Min().y); y < int(screenBox.Max().y); ++y)
            for (int x = int(screenBox.Min().x); x < int(screenBox.Max().x); ++x) {
                if (x < 0 || y < 0 || x >= with.Width() || y >= with.Height()) continue;
                Color32 a = with.GetScreenPixel(x, y), b = without.GetScreenPixel(x, y);
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
                ++total;
            }
        return total ? float(changed) / total : 0.0f;
    }
    Bounds OnScreen(const Bounds& world) {
        Bounds b(camera->WorldToScreenPoint(world.center), Vector3::zero);
        for (int i = 0; i < 8; ++i) {
            Vector3 c{i & 1 ? world.Max().x : world.Min().x, i & 2 ? world.Max().y : world.Min().y,
                      i & 4 ? world.Max().z : world.Min().z};
            b.Encapsulate(camera->WorldToScreenPoint(c));
        }
        return b;
    }

    static inline std::unique_ptr<Window> window;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(RigScreenshot, HeroMidRunBesideAnEnemyMidSwing) {
    Image empty = Frame();

    GameObject* hero = Spawn("Hero", {-0.75f, 0, 0}, 235.0f);
    auto* heroAnim = hero->GetComponent<Animator>();
    heroAnim->SetFloat("MovementSpeed", 1.0f);
    heroAnim->Play("Run", 0, 0.2f);
    GameObject* enemy = Spawn("Businessman", {0.8f, 0, 0.1f}, 125.0f);
    auto* enemyAnim = enemy->GetComponent<Animator>();
    enemyAnim->SetController(ControllerFile::Cached(std::string(RAZORLINE_CONTENT_DIR) + "/anim/Chaser.json"));
    enemyAnim->Play("Chase Attack", 0, 0.3f);
    heroAnim->speed = enemyAnim->speed = 0.0f;  // hold the poses
    Image frame = Frame();

    std::filesystem::path file = test::ScreenshotFile("rigs-run-and-swing");
    ASSERT_TRUE(frame.WritePng(file)) << file;
    std::printf("screenshot: %s\n", std::filesystem::absolute(file).c_str());

    for (GameObject* figure : {hero, enemy}) {
        SCOPED_TRACE(figure->Name());
        auto* body = figure->GetComponent<SkinnedMeshRenderer>();
        ASSERT_NE(body, nullptr);
        Bounds box = OnScreen(body->WorldBounds());
        EXPECT_GT(box.Size().y, frame.Height() * 0.35f) << "a person-sized figure in the middle of the view";
        EXPECT_GT(Covered(frame, empty, box), 0.3f) << "the figure fills a good part of its box";
    }
    // The hero's lightsaber glows cyan along its blade.
    Transform* saber = hero->GetTransform().Find("Hips/Spine/Chest/UpperArm_R/LowerArm_R/Hand_R/WeaponSocket_R/Swords/Lightsaber");
    ASSERT_NE(saber, nullptr);
    Color blade = test::MeanAround(frame, camera->WorldToScreenPoint(saber->TransformPoint({0, 0, 0.6f})), 1);
    EXPECT_GT(blade.b, blade.r + 0.15f) << "blade colour " << blade.r << "," << blade.g << "," << blade.b;
    EXPECT_GT(blade.g, blade.r + 0.15f);
    // The hero's face (skin) shows where the head is.
    Transform* head = hero->GetTransform().Find("Hips/Spine/Chest/Neck/Head");
    Color face = test::MeanAround(frame, camera->WorldToScreenPoint(head->TransformPoint({0, 0.09f, 0.1f})), 1);
    EXPECT_GT(face.r, face.b + 0.1f) << "face colour " << face.r << "," << face.g << "," << face.b;
}

// Bodies are posed by the GPU when drawn; the picture must be the one their CPU-posed copy (what slicing
// reads back) gives, shadows included, and slicing after a GPU draw still cuts the body where it stands.
TEST_F(RigScreenshot, BodiesPosedOnTheGpuMatchTheirCpuPose) {
    GameObject* hero = Spawn("Hero", {-0.75f, 0, 0}, 235.0f);
    auto* heroAnim = hero->GetComponent<Animator>();
    heroAnim->SetFloat("MovementSpeed", 1.0f);
    heroAnim->Play("Run", 0, 0.2f);
    GameObject* enemy = Spawn("Businessman", {0.8f, 0, 0.1f}, 125.0f);
    auto* enemyAnim = enemy->GetComponent<Animator>();
    enemyAnim->SetController(ControllerFile::Cached(std::string(RAZORLINE_CONTENT_DIR) + "/anim/Chaser.json"));
    enemyAnim->Play("Chase Attack", 0, 0.3f);
    heroAnim->speed = enemyAnim->speed = 0.0f;  // hold the poses
    Image empty;
    {
        for (GameObject* g : {hero, enemy}) g->SetActive(false);
        empty = Frame();
        for (GameObject* g : {hero, enemy}) g->SetActive(true);
    }
    Image gpu = Frame();

    std::vector<SkinnedMeshRenderer*> bodies;
    for (GameObject* figure : {hero, enemy}) {
        auto* body = figure->GetComponent<SkinnedMeshRenderer>();
        ASSERT_NE(body, nullptr);
        SkinnedDraw skinned;
        ASSERT_TRUE(body->PrepareSkinnedDraw(RenderView{}, skinned)) << figure->Name() << " is posed on the GPU";
        EXPECT_EQ(skinned.mesh->BoneIndices().size(), size_t(skinned.mesh->VertexCount()));
        EXPECT_EQ(skinned.boneCount, int(body->Bones().size()));
        bodies.push_back(body);
    }
    // The same bodies as still meshes posed on the CPU, in the same materials, in their place.
    for (SkinnedMeshRenderer* body : bodies) {
        GameObject* still = GameObject::Create(body->Name() + " (CPU pose)");
        still->AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>(body->BakeMesh()));
        still->AddComponent<MeshRenderer>()->SetSharedMaterials(body->SharedMaterials());
        body->SetEnabled(false);
    }
    Image cpu = Frame();
    std::filesystem::path file = test::ScreenshotFile("rigs-gpu-pose");
    ASSERT_TRUE(gpu.WritePng(file)) << file;
    std::printf("screenshot: %s\n", std::filesystem::absolute(file).c_str());

    for (SkinnedMeshRenderer* body : bodies) {
        SCOPED_TRACE(body->Name());
        Bounds box = OnScreen(body->WorldBounds());
        EXPECT_GT(Covered(gpu, empty, box), 0.3f) << "the GPU-posed figure fills a good part of its box";
        EXPECT_LT(Covered(gpu, cpu, box), 0.01f) << "the two poses differ in more than stray edge pixels";
    }

    // Slicing reads the pose back: the cut at chest height parts the hero there, in world space.
    for (SkinnedMeshRenderer* body : bodies) body->SetEnabled(true);
    float cut = Bone(*hero, "Chest").Position().y;
    auto [upper, lower] = MeshSlicer::SliceObject(*hero, Plane(Vector3::up, Vector3{0, cut, 0}));
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    // What each piece draws, as the next frame shows it (a cut body keeps drawing on its bones).
    auto pieceBounds = [](GameObject* piece) {
        std::optional<Bounds> all;
        for (Renderer* r : piece->GetComponentsInChildren<Renderer>()) {
            if (!r->IsDrawable()) continue;
            Matrix4x4 model;
            const Mesh* mesh = r->PrepareDraw(RenderView{}, model);
            if (!mesh) continue;
            for (const Vector3& v : mesh->Vertices()) {
                Vector3 p = model.MultiplyPoint3x4(v);
                if (all) all->Encapsulate(p); else all = Bounds(p, Vector3::zero);
            }
        }
        return all.value_or(Bounds{});
    };
    Bounds top = pieceBounds(upper), bottom = pieceBounds(lower);
    EXPECT_NEAR(top.Min().y, cut, 0.02f);
    EXPECT_NEAR(bottom.Max().y, cut, 0.02f);
    EXPECT_LT(bottom.Min().y, 0.1f) << "the legs reach the ground";
    EXPECT_GT(top.Max().y, cut + 0.3f) << "the head is above the chest";
    EXPECT_NEAR(top.center.x, -0.75f, 0.5f) << "where the hero stands";
}
