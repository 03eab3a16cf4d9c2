// What one hit takes from a building of pre-calculated fragments: sized through collisionStrength as saved
// buildings are (a fragment count through the carving radius when searched, a cell budget when not), or
// counted plainly in fragments when fragmentsPerStrength says so.

#include "VoxelWorld.h"

#include "game/voxel/DestructionGeneralSettings.h"
#include "game/voxel/DestructionPreFragmentSettings.h"
#include "game/voxel/VoxelFragment.h"

#include <gtest/gtest.h>

#include <string>

using namespace Shardwell;
using namespace ShardwellTest;
using engine::Vector3;

namespace {

class HitSizeTest : public VoxelWorld {};

// A 6 x 6 x 6 block cut into 27 fragments of 2 x 2 x 2 cells.
std::string CubeFragments() {
    std::string text;
    for (int b = 0; b < 27; ++b) {
        const int bx = b % 3, by = (b / 3) % 3, bz = b / 9;
        std::string entry;
        for (int c = 0; c < 8; ++c) {
            const int x = 2 * bx + (c & 1), y = 2 * by + ((c >> 1) & 1), z = 2 * bz + (c >> 2);
            entry += (entry.empty() ? "" : ",") + std::to_string(x + 6 * (y + 6 * z));
        }
        text += entry + ";";
    }
    return text;
}

}  // namespace

TEST_F(HitSizeTest, FragmentsPerHitThroughCollisionStrengthOrSaidPlainly) {
    auto path = WriteVox("sized", {SolidModel(6, 6, 6)});
    WriteText("Buildings/sized_0.txt", CubeFragments());
    struct Case {
        const char* name;
        bool job;
        float fragmentsPerStrength;
        float strength;
        int released;
    };
    const Case cases[] = {
        // collisionStrength 30, mean radius (2 + 5) / 2: floor(30 / 3.5) = 8 fragments.
        {"searched, through collisionStrength", true, 0.0f, 1.0f, 8},
        // 30 cells: fragments of 8 until the budget is met.
        {"unsearched, a cell budget", false, 0.0f, 1.0f, 4},
        {"searched, said plainly", true, 3.0f, 1.0f, 3},
        {"searched, said plainly, twice the strength", true, 3.0f, 2.0f, 6},
        {"unsearched, said plainly", false, 3.0f, 1.0f, 3},
        {"said plainly, too weak for one", true, 3.0f, 0.3f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
            v.destructionType = VoxelObject::DestructionType::PreCalculatedFragments;
            v.destructionPFS->useJobFragmentation = c.job;
            v.destructionPFS->fragmentsPerStrength = c.fragmentsPerStrength;
            v.destructionGS->maxVoxelDistance = 10.0f;
            v.destructionGS->minCollisionMag = 0.05f;
        });
        ASSERT_EQ(b->Fragments().size(), 27u);
        b->AddDestruction(c.strength, b->GridToScene({0, 0, 0}), Vector3::up);
        int released = 0;
        for (const auto& f : b->Fragments())
            if (f && f->GetGameObject().ActiveSelf()) ++released;
        EXPECT_EQ(released, c.released);
        EXPECT_EQ(b->GetVoxelCount(), 216 - 8 * c.released);
        ClearScene();
    }
}
