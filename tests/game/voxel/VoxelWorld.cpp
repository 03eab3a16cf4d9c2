/*
 * Builds small voxel models in memory, saves them as .vox files in a scratch folder and lets a
 * building object load them in a stepped world. The mesh the building then shows is checked
 * against one made afresh from a copy of its grid. SetUp creates the folder the writers use, so
 * files are written after it and before the building that reads them is stepped. The mesh checks
 * return text rather than asserting: empty means equal, anything else names the first difference
 * found.
 */
#include "VoxelWorld.h"

#include "MeshTestSupport.h"

#include "game/voxel/Mesher.h"

#include "engine/core/math/Random.h"
#include "engine/data/StreamingAssets.h"
#include "engine/jobs/JobSystem.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace ShardwellTest {

using namespace Shardwell;

// Cells next to each other along an axis get different colours once `colours` is 2 or more. With 3
// colours, cell (1, 2, 1) gives 1 + 4 % 3 = 2. `colours` must not be 0, as it is the divisor.
ColourOf Bands(int colours) {
    return [colours](int x, int y, int z) { return 1 + (x + y + z) % colours; };
}

// Coordinates and colours are stored as bytes, so a side longer than 256 would wrap onto cells
// already written.
engine::VoxModel SolidModel(int sx, int sy, int sz, const ColourOf& colour) {
    engine::VoxModel m;
    m.sizeX = sx;
    m.sizeY = sy;
    m.sizeZ = sz;
    for (int z = 0; z < sz; ++z)
        for (int y = 0; y < sy; ++y)
            for (int x = 0; x < sx; ++x)
                m.voxels.push_back({uint8_t(x), uint8_t(y), uint8_t(z), uint8_t(colour(x, y, z))});
    return m;
}

// The raw generator output is used, without a standard distribution, so a seed gives the same
// cells with every standard library. A density of 0.25 keeps draws 0 to 249 of 1000. A filled cell
// takes a second draw for its colour, so changing the density shifts the whole sequence, while
// changing `colours` leaves the same cells filled.
engine::VoxModel SpeckledModel(int sx, int sy, int sz, float density, unsigned seed, int colours) {
    std::mt19937 rng(seed);
    engine::VoxModel m;
    m.sizeX = sx;
    m.sizeY = sy;
    m.sizeZ = sz;
    for (int z = 0; z < sz; ++z)
        for (int y = 0; y < sy; ++y)
            for (int x = 0; x < sx; ++x)
                if (float(rng() % 1000) < density * 1000.0f)
                    m.voxels.push_back({uint8_t(x), uint8_t(y), uint8_t(z), uint8_t(1 + rng() % colours)});
    return m;
}

void VoxelWorld::SetUp() {
    // Inline mode and the sound pool check are static and outlive the fixture, so TearDown resets
    // both for the next test.
    engine::JobSystem::SetInlineMode(true);
    engine::Random::InitState(20240611u);
    std::filesystem::create_directories(folder / "StreamingAssets" / "Buildings");
    ASSERT_TRUE(engine::StreamingAssets::Initialise(folder.Path()));
    Shardwell::VoxelObject::SetSoundPoolCheck({});
}

void VoxelWorld::TearDown() {
    engine::JobSystem::SetInlineMode(false);
    Shardwell::VoxelObject::SetSoundPoolCheck({});
}

std::string VoxelWorld::WriteVox(const std::string& name, const std::vector<engine::VoxModel>& models) {
    engine::VoxFile file;
    file.models = models;
    file.hasPalette = true;
    // The factors share no divisor with their moduli, so red repeats after 200 entries, green
    // after 210 and blue after 220: no two of these 255 entries are the same colour. Entry 1 is
    // (107, 161, 49). The largest value is 239, so nothing overflows a byte.
    for (int k = 1; k < 256; ++k)
        file.palette[size_t(k)] = {uint8_t(40 + (k * 67) % 200), uint8_t(30 + (k * 131) % 210),
                                   uint8_t(20 + (k * 29) % 220), 255};
    std::string relative = "Buildings/" + name + ".vox";
    std::string error;
    // A failed save is recorded without stopping the test, and the path is returned all the same.
    EXPECT_TRUE(file.Save((folder / "StreamingAssets" / relative).string(), error)) << error;
    return relative;
}

void VoxelWorld::WriteText(const std::string& relativePath, const std::string& text) {
    std::ofstream out(folder / "StreamingAssets" / relativePath, std::ios::binary);
    out << text;
}

void VoxelWorld::WriteBytes(const std::string& relativePath, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder / "StreamingAssets" / relativePath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void VoxelWorld::ClearScene() {
    world.ForEachObject(
        [](engine::GameObject& g) {
            if (!g.GetTransform().Parent()) engine::Destroy(&g);
        },
        true);
    Step();
}

// The defaults are set before `configure` runs, so a test can override each of them. With `step`
// false the caller steps the world itself. The pointer must not be used after ClearScene, which
// destroys the object.
VoxelObject* VoxelWorld::Building(const std::string& name, const std::string& path,
                                  const std::function<void(VoxelObject&)>& configure, bool step) {
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* building = object->AddComponent<VoxelObject>();
    building->path = path;
    building->destructible = true;
    building->destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
    building->delayRecalculation = false;
    building->destructionSS->collisionClip.clear();
    if (configure) configure(*building);
    if (step) Step();
    return building;
}

namespace {

// Relies on each quad owning four consecutive vertices and six consecutive indices, and on there
// being as many colours as vertices, which CompareShown checks first.
std::vector<QuadBits> QuadsOfShown(const engine::Mesh& mesh) {
    std::vector<QuadBits> out(size_t(mesh.VertexCount() / 4));
    const auto& vertices = mesh.Vertices();
    const auto& colours = mesh.Colors();
    const auto& triangles = mesh.Triangles();
    for (size_t q = 0; q < out.size(); ++q) {
        std::memcpy(out[q].corners, vertices.data() + 4 * q, sizeof(out[q].corners));
        std::memcpy(out[q].color, colours.data() + 4 * q, sizeof(out[q].color));
        // Indices are made relative to the quad's first vertex, so equal quads match wherever they
        // sit in the buffers: in quad 5, index 22 becomes 22 - 20 = 2.
        for (size_t k = 0; k < 6; ++k) out[q].triangles[k] = int32_t(triangles[6 * q + k]) - int32_t(4 * q);
    }
    return out;
}

}  // namespace

std::string CompareShown(const VoxelMeshData& expected, const engine::Mesh& shown) {
    std::ostringstream why;
    // Equal sizes also keep the loop below inside both lists. If the message shows the same
    // numbers on both sides, the colour count is what differs.
    if (size_t(expected.vertices.Length()) != shown.Vertices().size() ||
        size_t(expected.triangles.Length()) != shown.Triangles().size() ||
        shown.Colors().size() != shown.Vertices().size()) {
        why << "sizes differ: " << expected.vertices.Length() << " vs " << shown.Vertices().size()
            << " vertices, " << expected.triangles.Length() << " vs " << shown.Triangles().size() << " indices";
        return why.str();
    }
    // Sorting removes the order of the quads but keeps duplicates, so a quad drawn twice must
    // appear twice in both. The number reported is a place in the sorted list, not in the mesh.
    std::vector<QuadBits> e = QuadsOf(expected), a = QuadsOfShown(shown);
    std::sort(e.begin(), e.end());
    std::sort(a.begin(), a.end());
    for (size_t q = 0; q < e.size(); ++q)
        if (e[q] != a[q]) {
            why << "quad " << q << " of " << e.size() << " differs";
            return why.str();
        }
    return "";
}

std::string MatchesFreshMesh(const VoxelObject& building) {
    const engine::MeshFilter* filter = building.MeshFiler();
    if (!filter || !filter->SharedMesh()) return "the building shows no mesh";
    Mesher fresh;
    // The reference is always meshed in Safe mode, whatever mode the building uses, so the other
    // modes are held to the same quads. It works on a deep copy, leaving the building's own grid
    // alone.
    fresh.Start(building.Data().DeepCopy(), MeshMode::Safe, engine::Allocator::Persistent);
    auto expected = fresh.Take(false);
    fresh.Dispose();
    if (!expected) return "the fresh mesh failed";
    return CompareShown(*expected, *filter->SharedMesh());
}

}  // namespace ShardwellTest
