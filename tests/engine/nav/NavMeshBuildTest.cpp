/*
 * Bakes small box and triangle levels into navigation meshes, then checks what point queries,
 * saved files, the bake cache and surface components make of them. A mesh becomes queryable by one
 * of two routes: a surface component gathers the geometry under its object and adds the result
 * itself, or a direct bake is handed over by the test in return for a handle. Queries are static
 * calls that take no world, so the tests that query keep a World alive for their whole length. The
 * bad-settings, damaged-file and cache tests run without one and look at the returned data and
 * messages instead.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometryCollectors.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/Navigation.h"

#include "NavTestLevel.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::NavBuildSettings;
using engine::NavGeometry;
using engine::Navigation;
using engine::NavMesh;
using engine::NavMeshBaker;
using engine::NavMeshData;
using engine::NavMeshHit;
using engine::Vector3;

// The box is one metre thick and lowered by half of that, so its top face lies at the height of
// `center`. With the default centre it spans y = -1 to 0, which lets tests probe the floor at y =
// 0.
NavGeometry FloorGeometry(float sizeX, float sizeZ, const Vector3& center = Vector3::zero, int area = 0) {
    NavGeometry g;
    g.AddBox(engine::Matrix4x4::identity, center + Vector3{0, -0.5f, 0}, {sizeX, 1, sizeZ}, area);
    return g;
}

TEST(NavMeshBuild, FloorWithAnObstacleSamplesTheNearestWalkablePoint) {
    engine::World world;
    engine::GameObject* level = test::MakeFloorLevel(20, 20);
    // The pillar covers x and z from -2 to 2 and stands on the floor. Its area makes it cut a hole
    // in the mesh instead of offering a second walkable surface on its top.
    test::AddBlock(level, "Pillar", {0, 1, 0}, {4, 2, 4}, NavMesh::kNotWalkableArea);
    ASSERT_TRUE(test::SurfaceOf(level).BuildNavMesh());
    ASSERT_TRUE(test::SurfaceOf(level).Instance().Valid());

    // The walkable area is the floor shrunk by the agent radius (0.5) at its rim and around the pillar.
    struct Case {
        const char* what;
        Vector3 source;
        float radius;
        bool hit;
        Vector3 expected;
    };
    // The floor ends at 10, so the walkable rim is at 9.5: from x = 11 it is 1.5 away and inside
    // the radius of 2, from x = 13 it is 3.5 away and missed. The hole around the pillar reaches 2
    // + 0.5 = 2.5, so from z = 1 the nearest edge is 1.5 ahead along z, while the edges along x
    // are 2.5 away. That leaves one clear answer.
    const Case cases[] = {
        {"above the floor", {3, 1, 2}, 2, true, {3, 0, 2}},
        {"beside the rim", {11, 0, 4}, 2, true, {9.5f, 0, 4}},
        {"beyond the radius", {13, 0, 4}, 2, false, {}},
        {"inside the pillar", {0, 0.5f, 1}, 3, true, {0, 0, 2.5f}},
        {"below the floor", {-4, -1.5f, -4}, 2, true, {-4, 0, -4}},
        {"zero radius off the mesh", {11, 0, 0}, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        bool found = NavMesh::SamplePosition(c.source, hit, c.radius, NavMesh::AllAreas);
        // A mismatch stops the test here, because the position checks below mean something only
        // for a hit that was both expected and found.
        ASSERT_EQ(found, c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        if (!c.hit) continue;
        // The bake works on a grid of cells, so edges may lie slightly off the ideal values and
        // the position gets a loose tolerance. The distance is measured to the returned position,
        // not the expected one, and can be held to a tight one.
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.2f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.2f);
        EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, c.source), 1e-4f);
        // The query asked for all areas, yet the hit reports the single bit of the area it landed
        // on.
        EXPECT_EQ(hit.mask, 1 << NavMesh::kWalkableArea);
    }
}

TEST(NavMeshBuild, AreaMaskLimitsSampling) {
    engine::World world;
    // An area number is a bit index: area 3 is selected by the mask 1 << 3 = 8, and a hit on it
    // reports the same bit.
    constexpr int kMud = 3;
    engine::GameObject* level = test::MakeFloorLevel(10, 10);
    // The mud spans x from 15 to 25 and the floor ends at x = 5. With a query radius of 1, no
    // query can slip across the gap and find the other area.
    test::AddBlock(level, "Mud", {20, -0.5f, 0}, {10, 1, 10}, kMud);
    ASSERT_TRUE(test::SurfaceOf(level).BuildNavMesh());

    struct Case {
        const char* what;
        Vector3 source;
        int mask;
        bool hit;
        int hitMask;
    };
    // A miss has to leave the hit's mask at 0. The last case asks at the centre of the floor with
    // an empty mask and still misses, so 0 means no area and not "no filter".
    const Case cases[] = {
        {"walkable only, on the mud", {20, 0, 0}, 1 << NavMesh::kWalkableArea, false, 0},
        {"mud only, on the mud", {20, 0, 0}, 1 << kMud, true, 1 << kMud},
        {"all areas, on the mud", {20, 0, 0}, NavMesh::AllAreas, true, 1 << kMud},
        {"mud only, on the floor", {0, 0, 0}, 1 << kMud, false, 0},
        {"no areas", {0, 0, 0}, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, 1.0f, c.mask), c.hit);
        EXPECT_EQ(hit.mask, c.hitMask);
    }
}

TEST(NavMeshBuild, SteepFacesAreNotWalkable) {
    engine::World world;
    // The ramp goes in as raw triangles, since this test depends on a slope that the axis-aligned
    // floor boxes do not have.
    NavGeometry ramp;
    // 60 degrees: steeper than the 45-degree limit.
    float h = 10.0f * std::tan(60.0f * engine::Mathf::Deg2Rad);  // rise over the 10 m run
    // Both triangles are wound so that their normals point up, as on the gentle ramp below, which
    // leaves the slope as the one thing that differs.
    ramp.AddMesh(engine::Matrix4x4::identity, {{-5, 0, -5}, {-5, h, 5}, {5, 0, -5}, {5, h, 5}},
                 {0, 1, 2, 2, 1, 3}, 0);
    auto data = NavMeshBaker::Bake(ramp, NavBuildSettings{});
    // A bake that finds nothing walkable still succeeds: it returns data with zero polygons, not
    // null.
    ASSERT_TRUE(data);
    EXPECT_EQ(data->PolygonCount(), 0);

    // Same footprint and winding, but a rise of 2 over 10 metres, about 11 degrees. Without this
    // half, the zero above could also come from mesh triangles being ignored altogether.
    NavGeometry gentle;
    gentle.AddMesh(engine::Matrix4x4::identity, {{-5, 0, -5}, {-5, 2, 5}, {5, 0, -5}, {5, 2, 5}},
                   {0, 1, 2, 2, 1, 3}, 0);
    auto walkable = NavMeshBaker::Bake(gentle, NavBuildSettings{});
    ASSERT_TRUE(walkable);
    EXPECT_GT(walkable->PolygonCount(), 0);
}

TEST(NavMeshBuild, BadSettingsNameTheField) {
    struct Case {
        const char* field;
        void (*spoil)(NavBuildSettings&);
    };
    // Each case spoils one field of otherwise default settings, so the refusal can come from that
    // field alone. NaN needs its own case because ordered comparisons with it are false, so a test
    // such as `value <= 0` would let it through. The lambdas capture nothing and therefore convert
    // to plain function pointers.
    const Case cases[] = {
        {"agentRadius", [](NavBuildSettings& s) { s.agentRadius = 0; }},
        {"cellSize", [](NavBuildSettings& s) { s.cellSize = -1; }},
        {"agentMaxSlope", [](NavBuildSettings& s) { s.agentMaxSlope = 90; }},
        {"tileSizeCells", [](NavBuildSettings& s) { s.tileSizeCells = 4; }},
        {"agentHeight", [](NavBuildSettings& s) { s.agentHeight = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        NavBuildSettings s;
        c.spoil(s);
        std::string error;
        EXPECT_FALSE(NavMeshBaker::Bake(FloorGeometry(10, 10), s, error));
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

TEST(NavMeshBuild, DataAddedAndRemovedByHandle) {
    engine::World world;
    Navigation& nav = Navigation::Current();
    // Both floors are baked with the settings the current Navigation holds, because data with
    // another tile size would be turned away when added.
    auto west = NavMeshBaker::Bake(FloorGeometry(8, 8, {-10, 0, 0}), nav.BuildSettings());
    auto east = NavMeshBaker::Bake(FloorGeometry(8, 8, {10, 0, 0}), nav.BuildSettings());
    ASSERT_TRUE(west && east);

    // The floors cover x from -14 to -6 and from 6 to 14, so a probe of radius 0.5 at one centre
    // says nothing about the other.
    auto onMesh = [](const Vector3& p) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(p, hit, 0.5f, NavMesh::AllAreas);
    };
    // Baking alone does not make data queryable; it has to be added first.
    EXPECT_FALSE(onMesh({-10, 0, 0}));
    engine::NavMeshDataInstance w = NavMesh::AddNavMeshData(west);
    engine::NavMeshDataInstance e = NavMesh::AddNavMeshData(east);
    // The same data twice overlaps itself on a second layer of the grid.
    engine::NavMeshDataInstance w2 = NavMesh::AddNavMeshData(west);
    ASSERT_TRUE(w.Valid() && e.Valid() && w2.Valid());
    // Adding the same data again yields a different handle, which is what lets the two copies be
    // removed one at a time.
    EXPECT_NE(w, w2);
    EXPECT_EQ(nav.DataCount(), 3);
    EXPECT_TRUE(onMesh({-10, 0, 0}));
    EXPECT_TRUE(onMesh({10, 0, 0}));

    NavMesh::RemoveNavMeshData(w);
    EXPECT_TRUE(onMesh({-10, 0, 0}));  // the second copy still stands
    NavMesh::RemoveNavMeshData(w2);
    EXPECT_FALSE(onMesh({-10, 0, 0}));
    EXPECT_TRUE(onMesh({10, 0, 0}));
    EXPECT_FALSE(nav.RemoveData(w));  // already gone: harmless
    NavMesh::RemoveNavMeshData({});
    NavMesh::RemoveNavMeshData(e);
    EXPECT_FALSE(onMesh({10, 0, 0}));
    // Zero tiles at the end shows that the second layer's tiles went away together with their
    // copy.
    EXPECT_EQ(nav.TileCount(), 0);
}

TEST(NavMeshBuild, DataOfAnotherTileSizeIsRefused) {
    engine::World world;
    NavBuildSettings coarse;
    // This differs from the tile size the world navigates with. The bake itself succeeds, and the
    // mismatch comes to light only when the data is added.
    coarse.tileSizeCells = 120;
    auto data = NavMeshBaker::Bake(FloorGeometry(8, 8), coarse);
    ASSERT_TRUE(data);
    engine::LogCapture log;
    // The refusal shows as an invalid handle plus a logged error, so callers have to check the
    // handle. Null data gives an invalid handle too.
    EXPECT_FALSE(NavMesh::AddNavMeshData(data).Valid());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "tiles"));
    EXPECT_FALSE(NavMesh::AddNavMeshData(nullptr).Valid());
}

TEST(NavMeshBuild, SavedDataLoadsBackAndNavigatesTheSame) {
    engine::World world;
    test::TempFolder folder;
    auto data = NavMeshBaker::Bake(FloorGeometry(24, 12), Navigation::Current().BuildSettings());
    ASSERT_TRUE(data);
    // The floor has to span several tiles, or the loop below would compare a single record and
    // prove nothing about tile order and coordinates.
    ASSERT_GT(data->Tiles().size(), 1u);
    std::string error;
    ASSERT_TRUE(data->Save(folder / "level.navmesh", error)) << error;
    auto loaded = NavMeshData::Load(folder / "level.navmesh", error);
    ASSERT_TRUE(loaded) << error;
    ASSERT_EQ(loaded->Tiles().size(), data->Tiles().size());
    for (size_t i = 0; i < data->Tiles().size(); ++i) {
        EXPECT_EQ(loaded->Tiles()[i].x, data->Tiles()[i].x);
        EXPECT_EQ(loaded->Tiles()[i].z, data->Tiles()[i].z);
        EXPECT_EQ(loaded->Tiles()[i].bytes, data->Tiles()[i].bytes);
    }
    EXPECT_EQ(loaded->Settings().tileSizeCells, data->Settings().tileSizeCells);
    // The loaded copy is added and the baked original is not, so the query below is answered
    // purely from what came out of the file.
    ASSERT_TRUE(NavMesh::AddNavMeshData(loaded).Valid());
    NavMeshHit hit;
    // The probe sits one metre inside both edges of the floor, which end at x = 12 and z = 6, so
    // it would notice a tile lost near the corner.
    EXPECT_TRUE(NavMesh::SamplePosition({11, 0, 5}, hit, 1.0f, NavMesh::AllAreas));
}

TEST(NavMeshBuild, DamagedFilesNameTheFileAndField) {
    test::TempFolder folder;
    auto data = NavMeshBaker::Bake(FloorGeometry(8, 8), NavBuildSettings{});
    ASSERT_TRUE(data);
    std::string error;
    ASSERT_TRUE(data->Save(folder / "good.navmesh", error));
    // Binary mode keeps the bytes exactly as stored. Text mode may translate line ends on some
    // platforms and would shift the offsets used below.
    std::ifstream in(folder / "good.navmesh", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    struct Case {
        const char* name;
        std::string bytes;
        const char* field;
    };
    std::string badVersion = good;
    // The version follows the magic at offset 4, and the settings begin at offset 8 with the agent
    // radius.
    badVersion[4] = 9;
    std::string badRadius = good;
    // The explicit length is needed: without it the string would end at its first zero byte, and
    // the call would delete four bytes instead of zeroing them. Four zero bytes read back as a
    // radius of 0, a value the baker refuses as well.
    badRadius.replace(8, 4, std::string("\0\0\0\0", 4));
    std::string badTileSize = good;
    // Tile count at 8 + 4 * 10 + 4 * 6 = 72; the first tile's size follows its x and z.
    badTileSize.replace(84, 4, std::string("\x01\0\0\0", 4));
    std::string badTileBytes = good;
    // The first tile's bytes begin at 88, right after its size at 84 to 87. Flipping bits there
    // leaves all lengths correct, so the damage can be noticed only from the content.
    badTileBytes[88] ^= 0x5a;
    // Cut to 22 bytes, the file ends in the middle of the four-byte value at 20 to 23, and that is
    // the field the message has to name. One byte too many after the last tile is an error too.
    const Case cases[] = {
        {"magic.navmesh", "PNG" + good.substr(3), "magic"},
        {"version.navmesh", badVersion, "version"},
        {"radius.navmesh", badRadius, "agentRadius"},
        {"short.navmesh", good.substr(0, 22), "agentMaxSlope"},
        {"tilesize.navmesh", badTileSize, "tiles[0].size"},
        {"tilebytes.navmesh", badTileBytes, "tiles[0].bytes"},
        {"extra.navmesh", good + "x", "tiles"},
        {"empty.navmesh", "", "magic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The enclosing block closes the stream, so the bytes are on disk before Load opens
            // the file.
            std::ofstream out(folder / c.name, std::ios::binary);
            out << c.bytes;
        }
        // A fresh string per case keeps an earlier message from satisfying the checks below.
        std::string why;
        EXPECT_FALSE(NavMeshData::Load(folder / c.name, why));
        EXPECT_NE(why.find(c.name), std::string::npos) << why;
        EXPECT_NE(why.find(c.field), std::string::npos) << why;
    }
    std::string why;
    EXPECT_FALSE(NavMeshData::Load(folder / "missing.navmesh", why));
    EXPECT_NE(why.find("missing.navmesh"), std::string::npos);
}

TEST(NavMeshBuild, CacheServesTheStoredBakeAndRebuildsDamagedOnes) {
    test::TempFolder folder;
    NavBuildSettings settings;
    // The two floors differ enough in size to give different tile counts, which is how the test
    // later tells whose bake it was handed.
    NavGeometry small = FloorGeometry(8, 8);
    NavGeometry large = FloorGeometry(30, 30);

    auto first = engine::NavMeshCache::LoadOrBake(small, settings, folder.Path());
    ASSERT_TRUE(first);
    auto file = engine::NavMeshCache::FileFor(small, settings, folder.Path());
    ASSERT_TRUE(std::filesystem::exists(file));
    // The file name depends on the geometry and on the settings. If either were left out, a
    // changed level or agent would be served a stale bake.
    EXPECT_NE(file, engine::NavMeshCache::FileFor(large, settings, folder.Path()));
    NavBuildSettings wider = settings;
    wider.agentRadius = 0.8f;
    EXPECT_NE(file, engine::NavMeshCache::FileFor(small, wider, folder.Path()));

    // What is read back is the file, not a new bake: plant another level's bake under this name.
    auto other = NavMeshBaker::Bake(large, settings);
    std::string error;
    ASSERT_TRUE(other->Save(file, error));
    auto served = engine::NavMeshCache::LoadOrBake(small, settings, folder.Path());
    ASSERT_TRUE(served);
    // Matching the planted bake shows that the file was read. Differing from the first bake guards
    // that check, since equal tile counts would make it prove nothing.
    EXPECT_EQ(served->Tiles().size(), other->Tiles().size());
    EXPECT_NE(served->Tiles().size(), first->Tiles().size());

    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "garbage";
    }
    // A damaged cache file costs a warning and a new bake, not a failure: the caller gets the
    // small floor's tile count again.
    engine::LogCapture log;
    auto rebuilt = engine::NavMeshCache::LoadOrBake(small, settings, folder.Path());
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->Tiles().size(), first->Tiles().size());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, file.filename().string()));
    EXPECT_TRUE(NavMeshData::Load(file, error)) << "the damaged file is replaced: " << error;
}

TEST(NavMeshSurface, GathersActiveGeometryOnItsLayersAndFromCollectors) {
    engine::World world;
    engine::GameObject* level = test::MakeFloorLevel(10, 10);
    // Hidden, Ignored and Crate stand 30 metres from the floor in three directions, so a probe of
    // radius 0.5 at one of them cannot be answered by another's geometry.
    engine::GameObject* hidden = test::AddBlock(level, "Hidden", {30, -0.5f, 0}, {10, 1, 10});
    hidden->SetActive(false);
    engine::GameObject* ignored = test::AddBlock(level, "Ignored", {-30, -0.5f, 0}, {10, 1, 10});
    ignored->SetLayer(5);
    // The crate gets no geometry source of its own. Whatever is walkable there has to come from
    // the collector registered below.
    engine::GameObject* crate = engine::GameObject::Create("Crate", &level->GetTransform());
    crate->GetTransform().SetPosition({0, 0, 30});

    // A stand-in for the physics module's collider collector.
    engine::NavGeometryCollectors::Register(
        engine::NavGeometryKind::PhysicsColliders, "test.crates",
        [](const engine::GameObject& object, int area, NavGeometry& out) {
            // The collector is offered other objects of the level too and has to pick out its own.
            // The box is given in the crate's local space, so its top face lands at y = 0 around z
            // = 30.
            if (object.Name() != "Crate") return;
            out.AddBox(object.GetTransform().LocalToWorldMatrix(), {0, -0.5f, 0}, {10, 1, 10}, area);
        });
    engine::NavMeshSurface& surface = test::SurfaceOf(level);
    // All bits are set except bit 5, the layer that Ignored was moved to.
    surface.layerMask = ~(1 << 5);
    ASSERT_TRUE(surface.BuildNavMesh());
    // The collector was registered by name through a static call, not on the world, so it is taken
    // out again before the next registration. The mesh is already built and the queries below do
    // not need it.
    engine::NavGeometryCollectors::Unregister("test.crates");

    struct Case {
        const char* what;
        Vector3 at;
        bool walkable;
    };
    const Case cases[] = {
        {"floor", {0, 0, 0}, true},
        {"inactive child", {30, 0, 0}, false},
        {"excluded layer", {-30, 0, 0}, false},
        {"collector geometry", {0, 0, 30}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.at, hit, 0.5f, NavMesh::AllAreas), c.walkable);
    }

    // Render-mesh builds do not ask the collider collectors.
    surface.useGeometry = engine::NavGeometryKind::RenderMeshes;
    engine::NavGeometryCollectors::Register(engine::NavGeometryKind::PhysicsColliders, "test.crates",
                                            [](const engine::GameObject&, int, NavGeometry& out) {
                                                out.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0);
                                            });
    // A box has six faces of two triangles each, 12 in all. The collector adds a triangle for any
    // object it is asked about, so a single call to it would raise the count.
    EXPECT_EQ(surface.CollectGeometry().TriangleCount(), 12);  // the floor box alone
    engine::NavGeometryCollectors::Unregister("test.crates");
}

TEST(NavMeshSurface, KeepsItsDataAddedOnlyWhileEnabled) {
    engine::World world;
    engine::GameObject* level = test::MakeFloorLevel(10, 10);
    engine::NavMeshSurface& surface = test::SurfaceOf(level);
    ASSERT_TRUE(surface.BuildNavMesh());
    auto onMesh = [] {
        NavMeshHit hit;
        return NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas);
    };
    EXPECT_TRUE(onMesh());
    // Disabling withdraws the data and invalidates the handle. Enabling adds the data again with
    // no new build call in between.
    surface.SetEnabled(false);
    EXPECT_FALSE(onMesh());
    EXPECT_FALSE(surface.Instance().Valid());
    surface.SetEnabled(true);
    EXPECT_TRUE(onMesh());
    // Rebuilding replaces the data instead of stacking a copy.
    ASSERT_TRUE(surface.BuildNavMesh());
    EXPECT_EQ(Navigation::Current().DataCount(), 1);
    engine::Destroy(level);
    // Destruction takes effect at the end of a frame, so the world has to step before the surface
    // lets go of its data.
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(onMesh());
    EXPECT_EQ(Navigation::Current().DataCount(), 0);
}

}  // namespace
