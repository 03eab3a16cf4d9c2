// A big blast's fragments go out over a few fixed steps, nearest first; small ones all at once. Either
// way the hit counts every released cell by the time its work is done.
#include "VoxelWorld.h"

#include "game/voxel/VoxelFragment.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Shardwell;
using namespace ShardwellTest;
using engine::Vector3;

namespace {

class FixedStepCounter : public engine::Behaviour {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class StagedReleaseTest : public VoxelWorld {
protected:
    static constexpr int kSide = 10;  // a 10^3 block, every cell its own fragment

    void SetUp() override {
        VoxelWorld::SetUp();
        path = WriteVox("cells", {SolidModel(kSide, kSide, kSide)});
        std::string text;
        for (int i = 0; i < kSide * kSide * kSide; ++i) text += std::to_string(i) + ";";
        WriteText("Buildings/cells_0.txt", text);
    }

    VoxelObject* Block(bool job, int fragments) {
        return Building("B", path, [&](VoxelObject& v) {
            v.isResetable = true;
            v.destructionType = VoxelObject::DestructionType::PreCalculatedFragments;
            v.destructionPFS->useJobFragmentation = job;
            v.destructionPFS->fragmentsPerStrength = float(fragments);
            v.destructionGS->maxVoxelDistance = 100.0f;
            v.destructionGS->minCollisionMag = 0.05f;
        });
    }

    static std::vector<float> ReleasedDistances(const VoxelObject& b, const Vector3& from) {
        std::vector<float> out;
        for (const auto& ref : b.Fragments())
            if (ref.Get() && ref->GetGameObject().ActiveSelf() && ref->GetTransform().Parent() == nullptr)
                out.push_back((ref->GetTransform().Position() - from).Magnitude());
        return out;
    }

    std::string path;
};

}  // namespace

TEST(StagedReleaseStages, BigReleasesSpreadOverAtMostEightSteps) {
    struct Case {
        int fragments;
        int stages;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {250, 1}, {251, 2}, {600, 3}, {1000, 4}, {2000, 8}, {2001, 8}, {9000, 8}};
    for (const Case& c : cases) EXPECT_EQ(VoxelObject::ReleaseStageCount(c.fragments), c.stages) << c.fragments;
}

TEST_F(StagedReleaseTest, ABigBlastGoesOutNearestFirstOneStagePerFixedStep) {
    for (bool job : {false, true}) {
        const int total = 600;  // three stages of 200
        // Counting from the building's first frame on.
        auto* counter = engine::GameObject::Create("Counter")->AddComponent<FixedStepCounter>();
        VoxelObject* b = Block(job, total);
        const int cells = b->GetVoxelCount();
        ASSERT_EQ(b->Fragments().size(), size_t(cells));
        const Vector3 hit = b->GridToScene({0, 0, 0});
        std::vector<float> all;
        for (const auto& ref : b->Fragments()) all.push_back((ref->GetTransform().Position() - hit).Magnitude());
        std::sort(all.begin(), all.end());
        b->AddDestruction(1.0f, hit, Vector3::up);
        // Every cell is out from the hit's frame on (the search's a frame later), though the bodies
        // take their steps.
        if (!job) {
            EXPECT_EQ(b->GetVoxelCount(), cells - total);
        }
        const int start = counter->steps;
        int frames = 0;
        for (; frames < 30 && (b->FragmentSearchRunning() || b->FragmentReleaseRunning() || frames == 0); ++frames) {
            world.Step(engine::Time::fixedDeltaTime);
            std::vector<float> d = ReleasedDistances(*b, hit);
            if (d.empty()) continue;  // the search's frame
            std::sort(d.begin(), d.end());
            // Out so far: the nearest of the block, however many stages that is.
            EXPECT_LE(d.back(), all[d.size() - 1] + 1e-4f) << "job " << job;
            const int steps = counter->steps - start;
            EXPECT_LE(int(d.size()), std::min(total, 200 * (steps + 1))) << "job " << job << " step " << steps;
        }
        EXPECT_FALSE(b->FragmentReleaseRunning());
        EXPECT_LE(frames, 8) << "job " << job;
        std::vector<float> d = ReleasedDistances(*b, hit);
        ASSERT_EQ(int(d.size()), total) << "job " << job;
        EXPECT_LE(*std::max_element(d.begin(), d.end()), all[size_t(total - 1)] + 1e-4f) << "job " << job;
        // Every released cell counts once the hit's work is done.
        EXPECT_EQ(b->GetVoxelCount(), cells - total) << "job " << job;
        EXPECT_NEAR(b->DestructionPercentage(), float(total) / float(cells), 1e-5f) << "job " << job;
        ClearScene();
    }
}

TEST_F(StagedReleaseTest, ASmallHitReleasesEverythingInItsOwnFrame) {
    VoxelObject* b = Block(false, 200);
    const Vector3 hit = b->GridToScene({5, 5, 5});
    b->AddDestruction(1.0f, hit, Vector3::up);
    EXPECT_FALSE(b->FragmentReleaseRunning());
    EXPECT_EQ(ReleasedDistances(*b, hit).size(), 200u);
    EXPECT_EQ(b->GetVoxelCount(), kSide * kSide * kSide - 200);
}

TEST_F(StagedReleaseTest, AResetStopsAStagedReleaseAndPutsEverythingBack) {
    VoxelObject* b = Block(false, 900);
    const Vector3 hit = b->GridToScene({0, 0, 0});
    b->AddDestruction(1.0f, hit, Vector3::up);
    ASSERT_TRUE(b->FragmentReleaseRunning());
    b->ResetModel(true);
    EXPECT_FALSE(b->FragmentReleaseRunning());
    for (int frame = 0; frame < 6; ++frame) world.Step(engine::Time::fixedDeltaTime);
    EXPECT_TRUE(ReleasedDistances(*b, hit).empty());
    EXPECT_EQ(b->GetVoxelCount(), kSide * kSide * kSide);
}

TEST_F(StagedReleaseTest, ABuildingRemovedMidWaveSendsTheRestAtOnce) {
    VoxelObject* b = Block(false, 900);
    const Vector3 hit = b->GridToScene({0, 0, 0});
    b->AddDestruction(1.0f, hit, Vector3::up);
    ASSERT_TRUE(b->FragmentReleaseRunning());
    // The blast's own: taken off the building, some still waiting for their step.
    std::vector<engine::Ref<VoxelFragment>> fragments;
    for (const auto& ref : b->Fragments())
        if (!ref->GetTransform().Parent()) fragments.push_back(ref);
    ASSERT_LT(ReleasedDistances(*b, hit).size(), fragments.size());
    engine::Destroy(&b->GetGameObject());
    world.Step(engine::Time::fixedDeltaTime);
    // The fragments outlive the building: none is left hidden for good.
    for (const auto& f : fragments) {
        ASSERT_TRUE(f.Get());
        EXPECT_TRUE(f->GetGameObject().ActiveSelf());
    }
}

// The widest blasts: the fragments next to cells that stay cost the most in their first steps (their
// hulls meet what is left), so they are spread over the wave's last steps instead of filling the last.
TEST_F(StagedReleaseTest, AWideBlastSpreadsItsOuterEdgeOverItsLastSteps) {
    constexpr int kWide = 14;  // 2,744 cells, each its own fragment; 2,000 go
    const std::string wide = WriteVox("wide", {SolidModel(kWide, kWide, kWide)});
    std::string text;
    for (int i = 0; i < kWide * kWide * kWide; ++i) text += std::to_string(i) + ";";
    WriteText("Buildings/wide_0.txt", text);
    const int total = 2000;
    VoxelObject* b = Building("Wide", wide, [&](VoxelObject& v) {
        v.destructionType = VoxelObject::DestructionType::PreCalculatedFragments;
        v.destructionPFS->useJobFragmentation = false;
        v.destructionPFS->fragmentsPerStrength = float(total);
        v.destructionGS->maxVoxelDistance = 100.0f;
        v.destructionGS->minCollisionMag = 0.05f;
    });
    const Vector3 hit = b->GridToScene({0, 0, 0});
    // Distances as built, before anything moves.
    std::vector<std::pair<const VoxelFragment*, float>> before;
    for (const auto& ref : b->Fragments()) before.emplace_back(ref.Get(), (ref->GetTransform().Position() - hit).Magnitude());
    b->AddDestruction(1.0f, hit, Vector3::up);
    ASSERT_EQ(b->GetVoxelCount(), kWide * kWide * kWide - total);
    auto staysNextTo = [&](const VoxelFragment& f) {
        const auto& grid = b->Data();
        const Int3 c = grid.To3D(f.fragment[0]);
        for (int axis = 0; axis < 3; ++axis)
            for (int step : {-1, 1}) {
                Int3 n = c;
                n[axis] += step;
                if (n[axis] >= 0 && n[axis] < kWide && (*grid.Blocks)[grid.To1D(n.x, n.y, n.z)].active) return true;
            }
        return false;
    };
    int outerAll = 0;
    for (const auto& [f, d] : before)
        if (!f->GetTransform().Parent() && staysNextTo(*f)) ++outerAll;
    ASSERT_GT(outerAll, 150);  // most of a plain stage
    std::vector<bool> out(before.size(), false);
    float farthestSoFar = 0;
    int steps = 0, outerMost = 0, released = 0;
    for (bool first = true; first || b->FragmentReleaseRunning(); first = false, ++steps) {
        if (!first) world.Step(engine::Time::fixedDeltaTime);
        int now = 0, outer = 0;
        float nearestNew = std::numeric_limits<float>::infinity(), farthestNew = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            const VoxelFragment* f = before[i].first;
            if (out[i] || !f->GetGameObject().ActiveSelf() || f->GetTransform().Parent()) continue;
            out[i] = true;
            ++now;
            outer += staysNextTo(*f) ? 1 : 0;
            nearestNew = std::min(nearestNew, before[i].second);
            farthestNew = std::max(farthestNew, before[i].second);
        }
        SCOPED_TRACE(steps);
        EXPECT_LE(now, 250);
        if (now > 0) {
            EXPECT_GE(nearestNew + 1e-4f, farthestSoFar);  // nearest first
        }
        farthestSoFar = std::max(farthestSoFar, farthestNew);
        outerMost = std::max(outerMost, outer);
        released += now;
    }
    EXPECT_EQ(released, total);
    EXPECT_LE(steps, 10);
    // The plain split sends most of them in its last step; spread, each takes at least two bodies' room.
    EXPECT_LE(outerMost, 125);
}
