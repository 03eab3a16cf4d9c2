// Baked navigation shipped with the content: the level that walks on it carries the bake its layout
// makes today, the mesh is under the walkers while its object lives, and a damaged file is a content
// error naming it.

#include "HeroTestSupport.h"
#include "support/TempFolder.h"

#include "engine/data/ContentError.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/Navigation.h"
#include "game/Scripts/Utilities/NavMeshBuilder.h"
#include "game/Scripts/Utilities/NavMeshUpdateOnEnable.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Guards navigation data that is baked ahead and loaded with a level. One test bakes the level's
// geometry again and compares it with the shipped tiles byte for byte, another follows a mesh
// through enabling, disabling and destruction of its holder, and the last loads a broken file. The
// loaded data reaches the world through the component's instance handle, and OnMesh asks the
// navigation system itself whether that mesh is in use.
constexpr const char* kLevel = "templates/levels/Combo 4.json";
constexpr const char* kBake = "navmeshes/Combo 4.navmesh";

// True when a mesh of whatever area lies within 1.5 units of the point, so the point need not be
// exactly on the surface. The hit itself is not used.
bool OnMesh(const engine::Vector3& at) {
    engine::NavMeshHit hit;
    return engine::NavMesh::SamplePosition(at, hit, 1.5f, engine::NavMesh::AllAreas);
}

TEST(BakedNavigation, TheShippedBakeIsWhatTheLevelsLayoutMakesNow) {
    test::HeroContent content;
    engine::World world;
    world.AddSubsystem<engine::Physics>();
    engine::GameObject* level = engine::Instantiate(content.library.LoadTemplate(kLevel));
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->GetComponent<NavMeshBuilder>()) << "the level loads its mesh, it builds none";
    auto* surface = level->GetComponent<engine::NavMeshSurface>();
    ASSERT_TRUE(surface) << "the surface says what razor_navbake gathers";
    auto* update = level->GetComponent<NavMeshUpdateOnEnable>();
    ASSERT_TRUE(update && update->m_NavMeshData);
    EXPECT_TRUE(update->m_NavMeshInstance.Valid());

    // The fresh bake takes its geometry from the level's own surface and its settings from the
    // current navigation, so a change in either can make the shipped file out of date.
    auto fresh = engine::NavMeshBaker::Bake(surface->CollectGeometry(), engine::Navigation::Current().BuildSettings());
    ASSERT_TRUE(fresh);
    const engine::NavMeshData& shipped = *update->m_NavMeshData;
    // Has to stop the test on a mismatch, because the loop below indexes the shipped tiles by the
    // fresh bake's count.
    ASSERT_EQ(shipped.Tiles().size(), fresh->Tiles().size()) << "rebake with razor_navbake after moving the level";
    for (size_t i = 0; i < fresh->Tiles().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shipped.Tiles()[i].x, fresh->Tiles()[i].x);
        EXPECT_EQ(shipped.Tiles()[i].z, fresh->Tiles()[i].z);
        // Comparing raw bytes relies on the baker giving the same output and the same tile order
        // for the same input.
        EXPECT_EQ(shipped.Tiles()[i].bytes, fresh->Tiles()[i].bytes);
    }
    // Two empty bakes would also match, so the shipped one must hold polygons.
    EXPECT_GT(shipped.PolygonCount(), 0);
}

TEST(BakedNavigation, TheMeshIsThereFromEnableUntilItsObjectGoesAndIsAddedOnce) {
    test::HeroContent content;
    engine::World world;
    auto bake = content.library.Load<engine::NavMeshData>(kBake);
    ASSERT_TRUE(bake);
    engine::Vector3 inside = bake->GetBounds().center;
    // The centre of the bounds may lie above the floor; height 0 brings the point within the reach
    // of OnMesh.
    inside.y = 0.0f;

    engine::GameObject* holder = engine::GameObject::Create("Baked Floor");
    // Kept inactive while the component is added and given its data, since enabling is what puts
    // the mesh into the world.
    holder->SetActive(false);
    auto* update = holder->AddComponent<NavMeshUpdateOnEnable>();
    update->m_NavMeshData = engine::AssetRef<const engine::NavMeshData>(bake.Shared(), kBake);
    EXPECT_FALSE(OnMesh(inside)) << "nothing before the object is enabled";

    holder->SetActive(true);
    ASSERT_TRUE(update->m_NavMeshInstance.Valid());
    EXPECT_TRUE(OnMesh(inside));
    // A copy of the handle, compared after the second enabling to show that the mesh was kept and
    // not added anew.
    const engine::NavMeshDataInstance first = update->m_NavMeshInstance;

    holder->SetActive(false);
    EXPECT_TRUE(OnMesh(inside)) << "a disabled object keeps its mesh; only its removal takes it";
    holder->SetActive(true);
    EXPECT_EQ(update->m_NavMeshInstance, first) << "enabled again: no second copy over the first";

    engine::Destroy(holder);
    // The mesh is looked for after a step, which lets the destruction run its course.
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(OnMesh(inside));
}

TEST(BakedNavigation, ADamagedBakeIsAContentErrorNamingTheFile) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "navmeshes");
    {
        // The inner block closes the stream, so the bytes are on disk before the library reads the
        // file.
        std::ofstream out(folder / "navmeshes" / "Bad.navmesh", std::ios::binary);
        // Four letters and one more byte, then the file ends. The load has to fail while reading
        // the start, and the message is expected to mention the version as well as the path.
        out << "RZNV\x01";
    }
    engine::ComponentRegistry registry;
    test::RegisterEverything(registry);
    engine::ContentLibrary library(registry, folder.Path());
    try {
        library.Load<engine::NavMeshData>("navmeshes/Bad.navmesh");
        // Reached when the load returns normally; without it a damaged file that loads would let
        // the test pass.
        ADD_FAILURE() << "a damaged bake loaded";
    } catch (const engine::ContentError& e) {
        std::string why = e.what();
        EXPECT_NE(why.find("navmeshes/Bad.navmesh"), std::string::npos) << why;
        EXPECT_NE(why.find("version"), std::string::npos) << why;
    }
}

}  // namespace
