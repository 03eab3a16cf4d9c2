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
