// Baked files whose tiles lie about themselves: each is refused with the file and the tile named, and
// added navigation never reads past a tile's end.

#include "engine/core/World.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/Navigation.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using engine::NavMeshData;
using engine::Vector3;

// Where the first tile's bytes begin in the file form: magic, version, ten settings, six bounds, the
// tile count, then the tile's x, z and length.
constexpr size_t kTile = 88;
// Offsets inside a tile: its header's counts, bounds, and the first polygon after the corners.
constexpr size_t kPolyCount = 24, kVertCount = 28, kMaxLinkCount = 32, kDetailMeshCount = 36, kBvNodeCount = 48;
constexpr size_t kBoundsMin = 72, kHeaderSize = 100;
constexpr size_t kPolyVerts = 4, kPolyNeis = 16, kPolyCorners = 30;

int32_t ReadInt(const std::vector<uint8_t>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void WriteInt(std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
void WriteShort(std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

// Moves the first polygon's second corner to the middle of its first and third corners' line and a
// little inside past it, so the outline turns the other way there.
void PullInward(std::vector<uint8_t>& b, size_t poly) {
    auto corner = [&](int j) {
        uint16_t v;
        std::memcpy(&v, b.data() + poly + kPolyVerts + 2 * static_cast<size_t>(j), 2);
        return kTile + kHeaderSize + 12 * static_cast<size_t>(v);
    };
    float a[3], c[3], m[3], far[3];
    std::memcpy(a, b.data() + corner(0), 12);
    std::memcpy(c, b.data() + corner(2), 12);
    std::memcpy(far, b.data() + corner(1), 12);
    for (int k = 0; k < 3; ++k) m[k] = (a[k] + c[k]) / 2 + ((a[k] + c[k]) / 2 - far[k]) * 0.5f;
    std::memcpy(b.data() + corner(1), m, 12);
}

std::vector<uint8_t> GoodFile() {
    engine::NavGeometry g;
    g.AddBox(engine::Matrix4x4::identity, {0, -0.5f, 0}, {8, 1, 8}, 0);
    auto data = engine::NavMeshBaker::Bake(g, engine::NavBuildSettings{});
    std::vector<uint8_t> bytes;
    if (!data || data->Tiles().empty()) return bytes;
    // The file form, through the one writer there is.
    std::string error;
    test::TempFolder folder;  // tests run side by side: a folder of its own
    if (!data->Save(folder / "good.navmesh", error)) return bytes;
    std::ifstream in(folder / "good.navmesh", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

TEST(NavMeshTileCheck, TilesWhoseCountsOrIndicesLieAreRefusedNamingFileAndTile) {
    const std::vector<uint8_t> good = GoodFile();
    ASSERT_GT(good.size(), kTile + kHeaderSize);
    std::string error;
    ASSERT_TRUE(NavMeshData::FromBytes(good, "good.navmesh", error)) << error;
    const size_t verts = static_cast<size_t>(ReadInt(good, kTile + kVertCount));
    const size_t poly = kTile + kHeaderSize + 12 * verts;

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* says;
    };
    const Case cases[] = {
        {"too many polygons", [](auto& b) { WriteInt(b, kTile + kPolyCount, 0x7fffffff); }, "fewer bytes"},
        {"negative corners", [](auto& b) { WriteInt(b, kTile + kVertCount, -1); }, "negative count"},
        {"too many search nodes", [](auto& b) { WriteInt(b, kTile + kBvNodeCount, 1 << 24); }, "fewer bytes"},
        {"no detail meshes", [](auto& b) { WriteInt(b, kTile + kDetailMeshCount, 0); }, "detail meshes"},
        {"bounds not finite", [](auto& b) { WriteInt(b, kTile + kBoundsMin, 0x7fc00000); }, "not finite"},
        {"corner past the last", [poly](auto& b) { WriteShort(b, poly + kPolyVerts, 0xfff0); }, "corner"},
        {"neighbour past the last", [poly](auto& b) { WriteShort(b, poly + kPolyNeis, 0x7ff0); }, "neighbour"},
        {"nine corners", [poly](auto& b) { b[poly + kPolyCorners] = 9; }, "9 corners"},
        {"an area past the last", [poly](auto& b) { b[poly + kPolyCorners + 1] = 63; }, "area 63"},
        {"a corner not a number", [](auto& b) { WriteInt(b, kTile + kHeaderSize + 4, 0x7fc00000); }, "corner 0 outside"},
        {"a corner far away", [](auto& b) { WriteInt(b, kTile + kHeaderSize, 0x4f000000); }, "corner 0 outside"},
        {"its own neighbour", [poly](auto& b) { WriteShort(b, poly + kPolyNeis, 1); }, "not another ground polygon"},
        {"a corner pulled inward", [poly](auto& b) { PullInward(b, poly); }, "not convex"},
        {"bounds inside out", [](auto& b) { WriteInt(b, kTile + kBoundsMin, 0x49742400); }, "least corner"},
        // Fewer links shift the detail meshes onto the links' empty room: no triangles to pull a point onto.
        {"fewer links than laid out", [](auto& b) { WriteInt(b, kTile + kMaxLinkCount, 1); }, "outline edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        std::string why;
        EXPECT_FALSE(NavMeshData::FromBytes(bad, "bad.navmesh", why));
        EXPECT_NE(why.find("bad.navmesh"), std::string::npos) << why;
        EXPECT_NE(why.find("tiles[0].bytes"), std::string::npos) << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

TEST(NavMeshTileCheck, AClaimedLengthBeyondTheFileAllocatesNothingAndIsRefused) {
    std::vector<uint8_t> good = GoodFile();
    ASSERT_GT(good.size(), kTile);
    struct Case {
        const char* name;
        size_t at;
        int32_t value;
        const char* field;
    };
    const Case cases[] = {
        {"four billion tiles", kTile - 16, -1, "].x"},  // the tile after the last real one
        {"a tile longer than the file", kTile - 4, 60 << 20, "tiles[0].bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = good;
        WriteInt(bad, c.at, c.value);
        std::string why;
        EXPECT_FALSE(NavMeshData::FromBytes(bad, "long.navmesh", why));
        EXPECT_NE(why.find("long.navmesh"), std::string::npos) << why;
        EXPECT_NE(why.find(c.field), std::string::npos) << why;
        EXPECT_NE(why.find("cut short"), std::string::npos) << why;
    }
}

// The checks refuse nothing a bake makes: a floor with turned blocks, a raised deck and gaps, over many
// tiles, comes back whole.
TEST(NavMeshTileCheck, EveryBakeOfAClutteredFloorReadsBack) {
    engine::NavGeometry g;
    g.AddBox(engine::Matrix4x4::identity, {0, -0.5f, 0}, {36, 1, 36}, 0);
    for (int i = 0; i < 12; ++i) {
        float x = -14.0f + 2.5f * static_cast<float>(i), z = (i % 2 ? 6.0f : -6.0f) + static_cast<float>(i % 3);
        engine::Matrix4x4 turned = engine::Matrix4x4::TRS({x, 0, z}, engine::Quaternion::Euler(0, 17.0f * i, 0),
                                                          Vector3::one);
        g.AddBox(turned, {0, 0.6f, 0}, {1.2f, 1.2f, 0.8f + 0.1f * static_cast<float>(i)}, 1);
    }
    g.AddBox(engine::Matrix4x4::identity, {8, 0.35f, -12}, {6, 0.3f, 4}, 0);  // a deck to step onto
    auto data = engine::NavMeshBaker::Bake(g, engine::NavBuildSettings{});
    ASSERT_TRUE(data);
    ASSERT_GT(data->Tiles().size(), 4u);
    test::TempFolder folder;
    std::string error;
    ASSERT_TRUE(data->Save(folder / "cluttered.navmesh", error)) << error;
    std::ifstream in(folder / "cluttered.navmesh", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto back = NavMeshData::FromBytes(bytes, "cluttered.navmesh", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->PolygonCount(), data->PolygonCount());
}

TEST(NavMeshTileCheck, AGoodFileReadFromBytesNavigates) {
    engine::World world;
    std::string error;
    auto data = NavMeshData::FromBytes(GoodFile(), "good.navmesh", error);
    ASSERT_TRUE(data) << error;
    ASSERT_TRUE(engine::NavMesh::AddNavMeshData(data).Valid());
    engine::NavMeshHit hit;
    EXPECT_TRUE(engine::NavMesh::SamplePosition({1, 0, 1}, hit, 0.5f, engine::NavMesh::AllAreas));
}

}  // namespace
