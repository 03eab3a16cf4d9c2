#pragma once
// A World with buildings: .vox models and fragment files written into a fresh streaming-assets folder,
// jobs inline (deterministic) unless a test says otherwise, the engine's random generator seeded.

#include "game/voxel/VoxelMeshData.h"
#include "game/voxel/VoxelObject.h"

#include "engine/core/World.h"
#include "engine/data/VoxFile.h"
#include "engine/render/Mesh.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ShardwellTest {

// Colour index of cell (x, y, z) in the models below: 1 .. colours, in diagonal bands.
using ColourOf = std::function<int(int x, int y, int z)>;
ColourOf Bands(int colours);

// Every cell filled.
engine::VoxModel SolidModel(int sx, int sy, int sz, const ColourOf& colour = Bands(3));
// Cells filled with the given density from a seeded generator.
engine::VoxModel SpeckledModel(int sx, int sy, int sz, float density, unsigned seed, int colours = 6);

class VoxelWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Buildings/<name>.vox with these models and returns its streaming-assets path.
    std::string WriteVox(const std::string& name, const std::vector<engine::VoxModel>& models);
    void WriteText(const std::string& relativePath, const std::string& text);
    void WriteBytes(const std::string& relativePath, const std::vector<uint8_t>& bytes);

    // A building object named `name` reading `path`, destructible, with `configure` applied before its
    // first frame; the World is then stepped once, which loads and builds it.
    Shardwell::VoxelObject* Building(const std::string& name, const std::string& path,
                                     const std::function<void(Shardwell::VoxelObject&)>& configure = {},
                                     bool step = true);

    void Step(int frames = 1) { world.StepFrames(frames, 1.0f / 60.0f); }
    // Destroys every root object (buildings, debris, pieces) and steps a frame, for the next case.
    void ClearScene();

    test::TempFolder folder;
    engine::World world;
};

// Empty when the building's shown mesh has exactly the quads of a fresh mesh of its grid (any order).
std::string MatchesFreshMesh(const Shardwell::VoxelObject& building);
// Quads of a shown mesh compared with those of mesh data, as multisets.
std::string CompareShown(const Shardwell::VoxelMeshData& expected, const engine::Mesh& shown);

}  // namespace ShardwellTest
