// The block of flats drawn as its mesh parts: after a hit only the parts the rebuild made anew are sent
// to the GPU, the kept ones draw from the buffers they had, and the picture is the one a whole new mesh of
// the grid gives. Headless, the camera still sees the parts as the one building.

#include "game/voxel/Mesher.h"
#include "game/voxel/RuntimeMesh.h"
#include "game/voxel/VoxelObject.h"

#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quaternion.h"
#include "engine/data/StreamingAssets.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "support/ScreenshotFolder.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <set>
#include <vector>

using namespace engine;
using Shardwell::VoxelObject;

namespace {

// Part meshes with triangles (what a draw sends); the filter's own list, so pointer identity tells
// a kept part from a new one.
std::set<const Mesh*> DrawnParts(const MeshFilter& filter) {
    std::set<const Mesh*> drawn;
    for (const auto& part : filter.MeshParts())
        if (part->TriangleCount() > 0) drawn.insert(part.get());
    return drawn;
}

size_t BytesOf(const std::set<const Mesh*>& meshes) {
    size_t bytes = 0;
    for (const Mesh* m : meshes) {
        // positions, normals, colours, uvs, indices as the renderer sends them
        const size_t n = size_t(m->VertexCount());
        bytes += n * (2 * sizeof(Vector3) + sizeof(Color) + sizeof(Vector2));
        bytes += m->Triangles().size() * (m->GetIndexFormat() == IndexFormat::UInt16 ? 2 : 4);
    }
    return bytes;
}

const Vector3 kEye{18.0f, 9.0f, 16.0f};

struct FlatsScene {
    RenderSystem* render = nullptr;
    VoxelObject* building = nullptr;
};

// The flats on no ground (so every upload is the building's), one sun, one camera on the hit corner.
// The hits take cells without debris or pieces: nothing else gets a mesh.
FlatsScene MakeScene(World& world, Window* window) {
    FlatsScene s;
    s.render = world.AddSubsystem<RenderSystem>(window);
    EXPECT_TRUE(StreamingAssets::Initialise(RAZORLINE_CONTENT_DIR));
    RenderSettings::Reset();
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->intensity = 1.1f;
    sun->GetTransform().SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));

    GameObject* flats = GameObject::Create("Flats");
    s.building = flats->AddComponent<VoxelObject>();
    s.building->path = "Buildings/flats.vox";
    s.building->objectScale = 0.1f;
    s.building->destructible = true;
    s.building->destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
    s.building->generationType = VoxelObject::GenerationType::Fast;
    s.building->destructionSS->collisionClip.clear();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    cameraObject->GetTransform().SetPosition(kEye);
    cameraObject->GetTransform().LookAt(Vector3{6.4f, 5.5f, -6.4f});
    s.render->drawOnlyWhenAsked = true;
    return s;
}

// Hits the first filled cell seen from the camera toward a scene point, so the hit shows in the picture.
void Hit(VoxelObject& building, const Vector3& toward) {
    const Transform& grid = building.MeshChild()->GetTransform();
    const Shardwell::VoxelData& data = building.Data();
    const Vector3 step = (toward - kEye).Normalized() * 0.02f;
    Vector3 at = kEye;
    for (int k = 0; k < 2000; ++k, at = at + step) {
        const Vector3 g = grid.InverseTransformPoint(at);
        const int x = Mathf::RoundToInt(g.x), y = Mathf::RoundToInt(g.y), z = Mathf::RoundToInt(g.z);
        if (data.Contains(x, y, z) && data.Blocks->IsActive(data.To1D(x, y, z))) {
            const int left = building.GetVoxelCount();
            building.AddDestruction(3.0f, at, -step.Normalized());
            EXPECT_LT(building.GetVoxelCount(), left) << "the hit took cells";
            return;
        }
    }
    ADD_FAILURE() << "no cell seen toward the hit point";
}

void DrawFrame(World& world, RenderSystem& render) {
    render.DrawNextFrame();
    world.StepFrames(1);
}

}  // namespace

TEST(PartUpload, AfterAHitOnlyTheNewPartsAreSentAndThePictureIsAWholeRebuilds) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    World world;
    FlatsScene s = MakeScene(world, window.get());
    ASSERT_FALSE(s.render->IsHeadless());
    world.StepFrames(4);
    DrawFrame(world, *s.render);
    const MeshFilter* filter = s.building->MeshFiler();
    ASSERT_TRUE(filter && filter->SharedMesh());
    EXPECT_FALSE(filter->HasParts()) << "the first build is one mesh";

    // The first rebuild makes every part; each is sent once.
    Hit(*s.building, {4.0f, 4.0f, -3.0f});
    world.StepFrames(4);
    ASSERT_TRUE(filter->HasParts());
    const std::set<const Mesh*> first = DrawnParts(*filter);
    DrawFrame(world, *s.render);
    EXPECT_EQ(s.render->Stats().meshUploads, int(first.size()));
    const size_t whole = BytesOf(first);
    EXPECT_EQ(s.render->Stats().uploadedBytes, whole);

    // Unchanged frames send nothing.
    DrawFrame(world, *s.render);
    EXPECT_EQ(s.render->Stats().meshUploads, 0);

    // A second hit elsewhere on the facade: only the parts it made anew are sent, a small share of the whole.
    Hit(*s.building, {9.0f, 8.0f, -5.0f});
    world.StepFrames(4);
    const std::set<const Mesh*> second = DrawnParts(*filter);
    std::set<const Mesh*> made;
    for (const Mesh* m : second)
        if (!first.count(m)) made.insert(m);
    ASSERT_FALSE(made.empty()) << "the hit changed the mesh";
    ASSERT_LT(made.size(), second.size() / 4) << "most parts are kept";
    DrawFrame(world, *s.render);
    EXPECT_EQ(s.render->Stats().meshUploads, int(made.size()));
    EXPECT_EQ(s.render->Stats().uploadedBytes, BytesOf(made));
    EXPECT_LT(s.render->Stats().uploadedBytes, whole / 2);
    std::cout << "[ parts ] sent " << made.size() << " of " << second.size() << " parts, "
              << s.render->Stats().uploadedBytes << " of " << whole << " bytes\n";
    const Image parts = s.render->ReadFrame();
    const auto shot = test::ScreenshotFile("flats-parts-after-two-hits");
    ASSERT_TRUE(s.render->SaveScreenshot(shot));
    std::cout << "[ screenshot ] " << shot.string() << "\n";

    // The same grid meshed whole, shown in their place: the same picture, pixel for pixel.
    Shardwell::Mesher fresh;
    fresh.Start(s.building->Data().DeepCopy(), Shardwell::MeshMode::Safe, Allocator::Persistent);
    auto mesh = fresh.Take(false);
    fresh.Dispose();
    ASSERT_TRUE(mesh);
    s.building->MeshFiler()->SetMesh(Shardwell::RuntimeMesh::ToMesh(*mesh, "Whole"));
    DrawFrame(world, *s.render);
    EXPECT_EQ(s.render->Stats().meshUploads, 1);
    const Image single = s.render->ReadFrame();
    ASSERT_EQ(parts.Width(), single.Width());
    ASSERT_EQ(parts.Height(), single.Height());
    int differing = 0;
    for (int y = 0; y < parts.Height(); ++y)
        for (int x = 0; x < parts.Width(); ++x) {
            const Color32 p = parts.GetScreenPixel(x, y), q = single.GetScreenPixel(x, y);
            differing += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
}

TEST(PartUpload, HeadlessTheCameraSeesThePartsAsOneRenderer) {
    World world;
    FlatsScene s = MakeScene(world, nullptr);
    ASSERT_TRUE(s.render->IsHeadless());
    s.render->drawOnlyWhenAsked = false;
    world.StepFrames(4);
    for (const Vector3& at : {Vector3{4.0f, 4.0f, -3.0f}, Vector3{9.0f, 8.0f, -5.0f}}) {
        Hit(*s.building, at);
        world.StepFrames(4);
        ASSERT_TRUE(s.building->MeshFiler()->HasParts());
        ASSERT_EQ(s.render->LastFrame().size(), 1u);
        ASSERT_EQ(s.render->LastFrame()[0].drawn.size(), 1u);
        EXPECT_EQ(s.render->LastFrame()[0].drawn[0].Get(), s.building->MeshChild()->GetComponent<engine::Renderer>());
    }
}
