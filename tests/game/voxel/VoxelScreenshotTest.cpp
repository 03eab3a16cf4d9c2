// The 128-cubed block of flats in a real window, before and after a few hits. The two pictures are kept
// (their paths are printed; RAZORLINE_SCREENSHOT_DIR chooses the folder) so a person can look at them; the
// test itself checks that the hits changed the picture and left the sky alone.

#include "game/voxel/VoxelObject.h"

#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/data/StreamingAssets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "support/ScreenshotFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

using namespace engine;
using Shardwell::VoxelObject;

namespace {

// Share of sampled pixels in a screen box (origin bottom-left) that differ clearly between two frames.
float ChangedShare(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    int changed = 0, total = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            Color32 p = a.GetScreenPixel(x, y), q = b.GetScreenPixel(x, y);
            int d = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            changed += d > 40 ? 1 : 0;
            ++total;
        }
    return total ? float(changed) / float(total) : 0.0f;
}

}  // namespace

TEST(VoxelScreenshot, BlockOfFlatsBeforeAndAfterHits) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    {
        World world;
        auto* render = world.AddSubsystem<RenderSystem>(window.get());
        ASSERT_FALSE(render->IsHeadless());
        ASSERT_TRUE(StreamingAssets::Initialise(RAZORLINE_CONTENT_DIR));
        RenderSettings::Reset();

        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->intensity = 1.1f;
        sun->GetTransform().SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));

        GameObject* ground = Primitives::CreateObject(PrimitiveType::Plane, "Ground");
        ground->GetTransform().SetLocalScale({6, 1, 6});
        ground->GetTransform().SetPosition({6.4f, 0, -6.4f});
        ground->GetComponent<MeshRenderer>()->SetSharedMaterial(
            Material::Create(Shader::Lit(), {0.55f, 0.62f, 0.5f, 1}, "Ground"));
        auto* floor = ground->AddComponent<BoxCollider>();
        floor->SetSize({10, 0.02f, 10});

        // The building stands on the ground, 12.8 m on each side, its front face toward the camera.
        GameObject* flats = GameObject::Create("Flats");
        auto* building = flats->AddComponent<VoxelObject>();
        building->path = "Buildings/flats.vox";
        building->objectScale = 0.1f;
        building->destructible = true;
        building->generationType = VoxelObject::GenerationType::Fast;
        building->scheduleParallel = true;
        building->destructionSS->collisionClip.clear();

        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
        cameraObject->GetTransform().SetPosition({18.0f, 9.0f, 16.0f});
        cameraObject->GetTransform().LookAt(Vector3{6.4f, 5.5f, -6.4f});

        // Software GL is slow: only the two frames looked at are drawn.
        render->drawOnlyWhenAsked = true;
        world.StepFrames(4);
        render->DrawNextFrame();
        world.StepFrames(1);
        ASSERT_TRUE(building->MeshFiler() && building->MeshFiler()->SharedMesh());
        ASSERT_GT(building->Fragments().size(), 1000u);
        const auto before = test::ScreenshotFile("flats-before");
        const auto after = test::ScreenshotFile("flats-after");
        Image first = render->ReadFrame();
        ASSERT_TRUE(render->SaveScreenshot(before));

        // Three hits on the front face (grid y = 0) and one on the corner at the roof.
        const Vector3 hits[] = {{40, 0, 40}, {90, 0, 70}, {64, 0, 100}, {127, 0, 127}};
        for (const Vector3& at : hits) building->AddDestruction(3.0f, building->GridToScene(at), Vector3::back);
        world.StepFrames(89);
        render->DrawNextFrame();
        world.StepFrames(1);
        Image second = render->ReadFrame();
        ASSERT_TRUE(render->SaveScreenshot(after));
        std::cout << "[ screenshots ] " << before.string() << "\n                " << after.string() << "\n";

        EXPECT_LT(building->GetVoxelCount(), building->InitialVoxelCount());
        EXPECT_GT(building->DestructionPercentage(), 0.0f);
        // The facade changed where it was hit; the sky in the top corner did not.
        EXPECT_GT(ChangedShare(first, second, 0, 0, first.Width(), first.Height()), 0.02f);
        EXPECT_LT(ChangedShare(first, second, 0, first.Height() - 60, 60, first.Height()), 0.01f);
    }
}
