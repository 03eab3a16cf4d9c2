// Baked files whose tiles lie about themselves: each is refused with the file and the tile named, and
// added navigation never reads past a tile's end.

#include "engine/core/World.h"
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
        {"a corner not a number", [](auto& b) { WriteInt(b, kTile + kHeaderSize + 4, 0x7fc00000); }, "corner 0 outside"},
        {"a corner far away", [](auto& b) { WriteInt(b, kTile + kHeaderSize, 0x4f000000); }, "corner 0 outside"},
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
