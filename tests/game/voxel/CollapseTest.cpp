#include "VoxelWorld.h"

#include "game/voxel/CollapseBuilder.h"
#include "game/voxel/Demo/Demo_Bomb.h"
#include "game/voxel/VoxelStruct.h"

#include "engine/core/GameObject.h"
#include "engine/jobs/JobSystem.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Shardwell;
using namespace ShardwellTest;
using engine::Vector3;

namespace {

std::vector<int> Fill(const std::vector<int>& activity, Int3 size) {
    CollapseBuilder builder(activity, Vector3{float(size.x), float(size.y), float(size.z)});
    return builder.GetResult();
}

std::vector<int> Active(Int3 size, std::initializer_list<int> cells) {
    std::vector<int> v(size_t(size.x * size.y * size.z), 0);
    for (int c : cells) v[size_t(c)] = 1;
    return v;
}

}  // namespace

TEST(CollapseJob, GroupsFaceConnectedCellsInFillOrder) {
    struct Case {
        const char* name;
        Int3 size;
        std::vector<int> activity;
        std::vector<int> expect;
    };
    const Case cases[] = {
        {"solid block: one group, cells as the fill reached them", {3, 3, 1}, std::vector<int>(9, 1),
         {0, 1, 3, 2, 4, 6, 5, 7, 8, -1}},
        {"no active cell: the cell count alone", {3, 3, 3}, std::vector<int>(27, 0), {27}},
        {"two equal blocks: the one with the first cell comes first", {5, 1, 1}, Active({5, 1, 1}, {3, 4, 0, 1}),
         {0, 1, -1, 3, 4, -1}},
        {"edge contact separates", {2, 2, 1}, Active({2, 2, 1}, {0, 3}), {0, -1, 3, -1}},
        {"corner contact separates", {2, 2, 2}, Active({2, 2, 2}, {0, 7}), {0, -1, 7, -1}},
        {"a face along z joins", {1, 1, 3}, Active({1, 1, 3}, {0, 1, 2}), {0, 1, 2, -1}},
        {"a later group first in flat order leads", {4, 2, 1}, Active({4, 2, 1}, {5, 6, 3, 0}),
         {0, -1, 3, -1, 5, 6, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Fill(c.activity, c.size), c.expect);
    }
}

TEST(CollapseBuilder, DisposeIsSafeTwiceAndResultCanBeTakenFirst) {
    CollapseBuilder builder(std::vector<int>(8, 1), Vector3{2, 2, 2});
    EXPECT_EQ(builder.collapseJob.left, 8);
    EXPECT_EQ(builder.GetResult().size(), 9u);
    builder.Dispose();
    builder.Dispose();
    EXPECT_TRUE(builder.GetResult().empty());
}

// The builder over a grid reads the grid as it was when the pass started, on the worker.
TEST(CollapseBuilder, OverAGridItReadsTheGridAsItWasAtTheStart) {
    const Int3 size{40, 30, 20};  // more than one id page
    std::vector<Voxel> cells(size_t(size.x * size.y * size.z));
    std::vector<int> activity(cells.size(), 0);
    for (size_t i = 0; i < cells.size(); ++i)
        if ((i / 7) % 3 != 0) {
            cells[i] = Voxel(engine::Color{200, 100, 50, 255}, true);
            activity[i] = 1;
        }
    VoxelBlocks blocks(std::move(cells));
    const Vector3 s{float(size.x), float(size.y), float(size.z)};
    engine::JobSystem::SetInlineMode(false);
    CollapseBuilder fromGrid(blocks, s);
    // Writes after the start: the pass does not see them.
    for (int i = 0; i < 2000; i += 3) blocks.Clear(i);
    const std::vector<int> result = fromGrid.GetResult();
    engine::JobSystem::SetInlineMode(true);
    EXPECT_EQ(fromGrid.collapseJob.left, int(std::count(activity.begin(), activity.end(), 1)));
    EXPECT_EQ(result, Fill(activity, size));
}

namespace {

class CollapseTest : public VoxelWorld {
protected:
    // A tower of 2 x 2 cells, `height` layers; the hit takes the four cells of layer `cut`.
    VoxelObject* CutTower(int height, int cut, const std::function<void(VoxelObject&)>& configure = {}) {
        auto path = WriteVox("tower" + std::to_string(height) + "_" + std::to_string(cut), {SolidModel(2, 2, height)});
        VoxelObject* b = Building("Tower", path, [&](VoxelObject& v) {
            v.destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
            v.destructionGS->collisionStrength = 4.0f;
            v.collapse = true;
            v.delayRecalculation = false;
            if (configure) configure(v);
        });
        b->AddDestruction(1.0f, b->GridToScene({0.5f, 0.5f, float(cut)}), Vector3::up, 10.0f);
        return b;
    }

    std::vector<engine::GameObject*> Collapsed() {
        std::vector<engine::GameObject*> out;
        for (engine::Rigidbody* body : engine::FindObjectsOfType<engine::Rigidbody>(true))
            if (body->GetGameObject().Name() == "Tower Fragment Collapsed" && !body->GetGameObject().IsDestroyRequested())
                out.push_back(&body->GetGameObject());
        return out;
    }
};

}  // namespace

TEST_F(CollapseTest, AShotAwayMiddleLetsTheSmallerPartFall) {
    struct Case {
        const char* name;
        int height, cut;
        int kept;       // cells left in the building
        int fellLowest; // lowest layer of the fallen part
    };
    const Case cases[] = {
        {"cut low: the upper part is larger and stays", 12, 3, 32, 0},
        {"cut high: the lower part stays", 12, 8, 32, 9},
        {"equal halves: the part with the first cell stays", 11, 5, 20, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoxelObject* b = CutTower(c.height, c.cut);
        EXPECT_TRUE(b->needsCollapsing);
        Step();
        EXPECT_FALSE(b->needsCollapsing);
        EXPECT_FALSE(b->activeCollapsing);
        EXPECT_EQ(b->GetVoxelCount(), c.kept);
        auto fallen = Collapsed();
        ASSERT_EQ(fallen.size(), 1u);
        engine::GameObject* piece = fallen[0];
        auto* body = piece->GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->Velocity(), Vector3::zero);  // no push
        const float startY = piece->GetTransform().Position().y;
        EXPECT_NEAR(startY, b->GridToScene({0, 0, float(c.fellLowest)}).y, 1e-4f);
        Step(20);
        EXPECT_LT(piece->GetTransform().Position().y, startY);  // it falls
        ClearScene();
    }
}

TEST_F(CollapseTest, ASolidBuildingKeepsEverythingAndStillRebuilds) {
    auto path = WriteVox("solid", {SolidModel(4, 4, 4)});
    VoxelObject* b = Building("Tower", path, [](VoxelObject& v) {
        v.destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
        v.destructionGS->collisionStrength = 1.0f;
        v.collapse = true;
    });
    b->AddDestruction(1.0f, b->GridToScene({0, 0, 0}), Vector3::up);
    Step(3);
    EXPECT_EQ(b->GetVoxelCount(), 63);
    EXPECT_TRUE(Collapsed().empty());
    EXPECT_EQ(MatchesFreshMesh(*b), "");
}

// With physicsOnCollapse and a limit of 50, a cut-off group of 51 cells makes the building a body; 50 does not.
TEST_F(CollapseTest, PhysicsLimitTurnsTheBuildingIntoABody) {
    for (int top : {50, 51}) {
        SCOPED_TRACE(top);
        // A 10 x 10 x 3 base, one joining cell at (0, 0, 3), and a layer of `top` cells at z 4.
        engine::VoxModel m = SolidModel(10, 10, 3);
        m.sizeZ = 5;
        m.voxels.push_back({0, 0, 3, 1});
        for (int k = 0; k < top; ++k) m.voxels.push_back({uint8_t(k % 10), uint8_t(k / 10), 4, 2});
        auto path = WriteVox("limit" + std::to_string(top), {m});
        VoxelObject* b = Building("Tower", path, [](VoxelObject& v) {
            v.destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
            v.destructionGS->collisionStrength = 1.0f;
            v.collapse = true;
            v.physicsOnCollapse = true;
            v.collapsePhysicsLimit = 50;
        });
        // The joining cell, at file (0, 0, 3): grid y mirrored.
        b->AddDestruction(1.0f, b->GridToScene({0, 9, 3}), Vector3::up, 0.5f);
        EXPECT_EQ(b->GetVoxelCount(), 300 + top);
        Step();
        EXPECT_EQ(b->GetVoxelCount(), 300);
        EXPECT_EQ(Collapsed().size(), 1u);
        EXPECT_EQ(b->ActiveRb(), top == 51);
        EXPECT_EQ(b->MeshChild()->GetComponent<engine::Rigidbody>() != nullptr, top == 51);
        ClearScene();
    }
}

// A hit after a pass asks for another one; a building that does not collapse never runs one.
TEST_F(CollapseTest, EveryBurstOfHitsGetsItsPass) {
    VoxelObject* b = CutTower(12, 3);
    Step();
    ASSERT_EQ(Collapsed().size(), 1u);
    b->AddDestruction(1.0f, b->GridToScene({0.5f, 0.5f, 8}), Vector3::up, 10.0f);
    EXPECT_TRUE(b->needsCollapsing);
    Step();
    EXPECT_EQ(Collapsed().size(), 2u);
    EXPECT_EQ(b->GetVoxelCount(), 16);
    ClearScene();

    VoxelObject* still = CutTower(12, 3, [](VoxelObject& v) { v.collapse = false; });
    EXPECT_FALSE(still->needsCollapsing);
    Step();
    EXPECT_FALSE(still->activeCollapsing);
    EXPECT_TRUE(Collapsed().empty());
    EXPECT_EQ(still->GetVoxelCount(), 44);
}

// The package's timed bomb: nothing before its delay, then the building in its radius is hit and the bomb
// is gone; it sets off nothing else.
TEST_F(CollapseTest, ATimedBombHitsTheBuildingAfterItsDelay) {
    auto path = WriteVox("bombed", {SolidModel(6, 6, 6)});
    VoxelObject* b = Building("Tower", path, [](VoxelObject& v) {
        v.destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
        v.destructionGS->collisionStrength = 5.0f;
    });
    int hits = 0;
    b->onDestruction->Connect([&](Vector3, float) { ++hits; });
    // Set up inactive, as a template is: the countdown starts with the first enable and reads its delay then.
    engine::GameObject* bomb = engine::GameObject::Create("Bomb");
    bomb->SetActive(false);
    bomb->GetTransform().SetPosition(b->GridToScene({3, 3, 7}));
    auto* timer = bomb->AddComponent<Demo_Bomb>();
    timer->radius = 3.0f;
    timer->force = 2.0f;
    timer->triggerDelay = 0.5f;
    bomb->SetActive(true);
    Step(24);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(b->GetVoxelCount(), 216);
    Step(30);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(b->GetVoxelCount(), 206);
    EXPECT_EQ(engine::GameObject::Find("Bomb"), nullptr);
}

// A hit that lands while a pass runs: the pass's result is still applied (to the grid as it is then), and
// another pass follows for the hit's own cut.
TEST_F(CollapseTest, AHitDuringAPassIsFollowedByAnotherPass) {
    VoxelObject* b = CutTower(12, 3);
    ASSERT_TRUE(b->needsCollapsing);
    // The pass starts as the frame would start it, over the grid with the first cut.
    b->needsCollapsing = false;
    b->collapseBuilder = std::make_unique<CollapseBuilder>(*b->Data().Blocks, Vector3{2, 2, 12});
    b->activeCollapsing = true;
    b->AddDestruction(1.0f, b->GridToScene({0.5f, 0.5f, 8}), Vector3::up, 10.0f);
    EXPECT_TRUE(b->needsCollapsing);
    Step();
    // The first pass dropped the lower part; the second cut still waits for its pass.
    EXPECT_EQ(Collapsed().size(), 1u);
    EXPECT_EQ(b->GetVoxelCount(), 28);
    Step();
    EXPECT_FALSE(b->needsCollapsing);
    EXPECT_EQ(Collapsed().size(), 2u);
    EXPECT_EQ(b->GetVoxelCount(), 16);
}
