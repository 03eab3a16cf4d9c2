/*
 * Drives hits on voxel buildings and checks what they take away. A typical test writes a small vox
 * model, builds it with Building, passes a strength and a scene point to AddDestruction, and steps
 * frames until the hit has ended. The result is read from the cells, the destruction events, the
 * spawned debris or fragment objects and the rebuilt mesh. The destruction type picks how cells
 * go: plain removal, debris cubes, random pieces or fragments cut beforehand. Cases in a loop
 * reuse object names, so ClearScene has to run between them or the counts by name would mix.
 */
#include "VoxelWorld.h"

#include "game/voxel/Explodable.h"
#include "game/voxel/VoxelCollider.h"
#include "game/voxel/VoxelFragment.h"
#include "game/voxel/VoxelStruct.h"

#include "engine/core/Log.h"
#include "engine/core/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace Shardwell;
using namespace ShardwellTest;
using engine::Vector3;
using D = VoxelObject::DestructionType;

namespace {

class VoxelHitTest : public VoxelWorld {
protected:
    // Filled cells of the building's grid.
    static std::set<int> Filled(const VoxelObject& b) {
        std::set<int> out;
        for (int i = 0; i < b.Data().CellCount(); ++i)
            if ((*b.Data().Blocks)[i].active) out.insert(i);
        return out;
    }
    // The cells a hit at grid point p should take, worked out the slow way: nearest first (flat order
    // among equals), closer than sqrt(999), within reach.
    static std::set<int> Nearest(const VoxelObject& b, const Vector3& p, float reach, int count) {
        // Pairs sort by squared distance and then by flat index, which gives the tie rule for
        // free. The 999 is compared with the squared distance, about 31.6 cells, and holds even
        // when reach is larger; reach itself is inclusive.
        std::vector<std::pair<float, int>> all;
        for (int i : Filled(b)) {
            Int3 c = b.Data().To3D(i);
            float d = (Vector3{float(c.x), float(c.y), float(c.z)} - p).SqrMagnitude();
            if (d < 999.0f && std::sqrt(d) <= reach) all.emplace_back(d, i);
        }
        std::sort(all.begin(), all.end());
        std::set<int> out;
        for (int k = 0; k < count && k < int(all.size()); ++k) out.insert(all[size_t(k)].second);
        return out;
    }
    // Inactive objects count by default, because debris and fragments may stay hidden until the
    // new mesh is shown.
    static int CountNamed(const std::string& name, bool includeInactive = true) {
        int n = 0;
        engine::World::Current().ForEachObject(
            [&](engine::GameObject& g) {
                if (g.Name() == name) ++n;
            },
            includeInactive);
        return n;
    }
};

// Counts its explosions, so a test can see whether a contact set it off and how often.
struct Blast : Explodable {
    int count = 0;
    void Explode() override { ++count; }
};

}  // namespace

TEST_F(VoxelHitTest, OnlyHitsAboveTheThresholdCount) {
    auto path = WriteVox("threshold", {SolidModel(4, 4, 4)});
    struct Case {
        float strength;
        bool counts;
    };
    // The strength must be greater than 0.35, not equal to it. NaN is ignored too, as a "greater
    // than" comparison with NaN is false. A hit that does not count fires neither event and leaves
    // the cells alone.
    for (auto c : {Case{0.35f, false}, Case{0.36f, true}, Case{0.1f, false}, Case{std::nanf(""), false}}) {
        int hits = 0, shares = 0;
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
            v.onDestruction->Connect([&](Vector3, float) { ++hits; });
            v.onDestructionPercentage->Connect([&](float, VoxelObject*) { ++shares; });
        });
        b->AddDestruction(c.strength, b->GridToScene({1, 1, 1}), Vector3::up);
        Step();
        EXPECT_EQ(hits, c.counts ? 1 : 0) << c.strength;
        EXPECT_EQ(shares, c.counts ? 1 : 0) << c.strength;
        EXPECT_EQ(b->GetVoxelCount() < b->InitialVoxelCount(), c.counts) << c.strength;
        ClearScene();
    }
}

TEST_F(VoxelHitTest, RemovalTakesTheNearestCellsInReach) {
    auto path = WriteVox("passive", {SolidModel(12, 12, 12)});
    struct Case {
        const char* name;
        D type;
        float strength;
        float collisionStrength;
        Vector3 at;         // grid point
        float overrideMax;  // -1: the building's reach (10)
        int removed;
    };
    // The wanted count is floor(strength * collisionStrength), so 0.5 * 31 = 15.5 gives 15. The
    // override case asks for 120 cells, but within 1.5 of a cell lie just 1 + 6 + 12 = 19. From
    // (40, 5, 5) the nearest cell is 29 away with a reach of 10, and from (-20, -20, -20) the
    // nearest has squared distance 1200, over 999 despite the reach of 500.
    const Case cases[] = {
        {"strength 1 takes 30", D::PassiveVoxelRemoval, 1.0f, 30.0f, {5.2f, 6.1f, 4.7f}, -1, 30},
        {"fractional counts round down", D::PassiveVoxelRemoval, 0.5f, 31.0f, {5, 5, 5}, -1, 15},
        {"an override narrows the reach", D::PassiveVoxelRemoval, 4.0f, 30.0f, {5, 5, 5}, 1.5f, 19},
        {"at a corner, off the grid", D::PassiveVoxelRemoval, 1.0f, 30.0f, {-2, -2, -2}, -1, 30},
        {"out of reach takes nothing", D::PassiveVoxelRemoval, 1.0f, 30.0f, {40, 5, 5}, -1, 0},
        {"beyond sqrt(999) whatever the reach", D::PassiveVoxelRemoval, 1.0f, 30.0f, {-20, -20, -20}, 500.0f, 0},
        {"active mode takes the same cells", D::ActiveVoxelRemoval, 1.0f, 30.0f, {5.2f, 6.1f, 4.7f}, -1, 30},
    };
    for (const Case& c : cases) {
        std::vector<float> shares;
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
            v.destructionType = c.type;
            v.destructionGS->collisionStrength = c.collisionStrength;
            v.onDestructionPercentage->Connect([&](float s, VoxelObject*) { shares.push_back(s); });
        });
        const float reach = c.overrideMax == -1 ? 10.0f : c.overrideMax;
        const std::set<int> before = Filled(*b);
        // The hit point goes to scene space and back: the expected cells come from the same point.
        const Vector3 local = b->MeshChild()->GetTransform().InverseTransformPoint(b->GridToScene(c.at));
        const std::set<int> expect =
            Nearest(*b, local, reach, engine::Mathf::FloorToInt(c.strength * c.collisionStrength));
        // Checks the expectation itself before it is used: if Nearest went wrong in the same way
        // as the building, the comparison of cells below could pass with a wrong count.
        ASSERT_EQ(int(expect.size()), c.removed) << c.name;
        b->AddDestruction(c.strength, b->GridToScene(c.at), Vector3::up, c.overrideMax);
        std::set<int> gone;
        for (int i : before)
            if (!(*b->Data().Blocks)[i].active) gone.insert(i);
        EXPECT_EQ(gone, expect) << c.name;
        ASSERT_EQ(shares.size(), 1u) << c.name << ": the hit ends normally even when it takes nothing";
        EXPECT_NEAR(shares[0], float(c.removed) / float(before.size()), 1e-6f) << c.name;
        EXPECT_EQ(CountNamed("B Debris"), c.type == D::ActiveVoxelRemoval ? c.removed : 0) << c.name;
        EXPECT_EQ(MatchesFreshMesh(*b), "") << c.name;
        ClearScene();
    }
}

TEST_F(VoxelHitTest, DebrisCubesCarryTheirCellAndWaitForTheRebuild) {
    auto path = WriteVox("debris", {SolidModel(6, 6, 6, Bands(5))});
    for (bool delay : {false, true}) {
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
            v.destructionType = D::ActiveVoxelRemoval;
            v.delayRecalculation = delay;
            v.objectScale = 0.5f;
            v.destructionGS->collisionStrength = 6.0f;
            v.GetTransform().SetPosition({2, 0, 1});
        });
        // A plain copy would share its cells with the building and change with the hit; the deep
        // copy keeps the colours to compare with.
        const VoxelData before = b->Data().DeepCopy();
        b->AddDestruction(1.0f, b->GridToScene({0, 0, 0}), Vector3::up);  // 6 cells
        std::vector<engine::GameObject*> debris;
        engine::World::Current().ForEachObject([&](engine::GameObject& g) {
            if (g.Name() == "B Debris") debris.push_back(&g);
        }, true);
        ASSERT_EQ(debris.size(), 6u);
        for (engine::GameObject* d : debris) {
            EXPECT_EQ(d->ActiveSelf(), !delay) << "hidden until the building shows its new mesh";
            EXPECT_EQ(d->GetTransform().LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
            // The cube stands where its cell was, in its cell's colour.
            int cell = -1;
            // The cube's cell is found by position. The limit of 1e-6 is on the squared distance,
            // so 0.001 units, far below the 0.5 between neighbouring cells, and at most one cell
            // can match.
            for (int i = 0; i < before.CellCount(); ++i) {
                Int3 p = before.To3D(i);
                if ((b->GridToScene({float(p.x), float(p.y), float(p.z)}) - d->GetTransform().Position()).SqrMagnitude() <
                    1e-6f)
                    cell = i;
            }
            ASSERT_GE(cell, 0);
            EXPECT_FALSE((*b->Data().Blocks)[cell].active);
            const auto& colours = d->GetComponent<engine::MeshFilter>()->SharedMesh()->Colors();
            ASSERT_FALSE(colours.empty());
            EXPECT_EQ(colours[0], (*before.Blocks)[cell].color);
            auto* body = d->GetComponent<engine::Rigidbody>();
            ASSERT_TRUE(body);
            // A mass of 10 is spread over the 6 * 6 * 6 = 216 cells, and a cube weighs as much as
            // its one cell.
            EXPECT_FLOAT_EQ(body->Mass(), 10.0f / 216.0f);
        }
        Step();
        for (engine::GameObject* d : debris) EXPECT_TRUE(d->ActiveSelf());
        ClearScene();
    }
}

TEST_F(VoxelHitTest, FragmentationBreaksOffPiecesByRandomWalks) {
    auto solid = WriteVox("frag", {SolidModel(16, 16, 16)});
    auto single = WriteVox("single", {SolidModel(1, 1, 1)});
    struct Case {
        const char* name;
        std::string path;
        bool relativeSize;
        float strength;
        float scale;       // relative fragment scale
        int minLen, maxLen;  // without relative size
        int pieces;
        int cells;
    };
    // With relative size a piece's length is strength * scale: 1 * 5 = 5 and 5 * 0.5 = 2.5. The
    // count advances by length + 1, so there are 30 / 6 = 5 pieces and 150 / 3 = 50. A drawn
    // length lies from 3 up to but not including 4, so it is 3: steps of 4 pass 30 after 8 pieces,
    // the last starting at 28, which makes 24 cells.
    const Case cases[] = {
        // 30 to take, pieces of 5: each advances the count by 6.
        {"relative length 5", solid, true, 1.0f, 5.0f, 2, 10, 5, 25},
        // 2.5 rounds half to even: pieces of 2, 150 to take, 3 per piece.
        {"relative length rounds to even", solid, true, 5.0f, 0.5f, 2, 10, 50, 100},
        {"drawn length", solid, false, 1.0f, 0.5f, 3, 4, 8, 24},
        {"a lone cell makes a one-cell piece", single, true, 1.0f, 5.0f, 2, 10, 1, 1},
    };
    struct Timing {
        bool resettable;
        bool delay;  // each piece waits a frame, and shows with the rebuilt mesh
    };
    for (const Case& c : cases) {
        for (auto t : {Timing{false, false}, Timing{true, false}, Timing{false, true}, Timing{true, true}}) {
            VoxelObject* b = Building("B", c.path, [&](VoxelObject& v) {
                v.destructionType = D::FragmentationRemoval;
                v.relativeSize = c.relativeSize;
                v.destructionFRS->relativeFragmentScale = c.scale;
                v.destructionFNRS->minFragmentSize = c.minLen;
                v.destructionFNRS->maxFragmentSize = c.maxLen;
                v.isResetable = t.resettable;
                v.delayRecalculation = t.delay;
                // The farthest cell from (8, 8, 8) is (0, 0, 0), about 13.9 away, so a reach of 30
                // does not limit the walks.
                v.destructionGS->maxVoxelDistance = 30.0f;
                v.destroyWhenFullyDestroyed = false;  // the lone cell's building is emptied
            });
            const int initial = b->GetVoxelCount();
            b->AddDestruction(c.strength, b->GridToScene({8, 8, 8}), Vector3::up);
            // With the delay each piece waits a frame, so the frames needed grow with the pieces;
            // the three extra leave room for the rebuild.
            Step(c.pieces + 3);
            EXPECT_EQ(b->DestructionCount(), 0) << c.name;
            EXPECT_EQ(initial - b->GetVoxelCount(), c.cells) << c.name;
            EXPECT_EQ(CountNamed("B Fragment"), c.pieces) << c.name;
            // Every piece shows in the end, also one whose own mesh was ready after the building's.
            EXPECT_EQ(CountNamed("B Fragment", false), c.pieces) << c.name << (t.delay ? ", delayed" : "");
            int kept = 0;
            for (VoxelStruct* piece : engine::FindObjectsOfType<VoxelStruct>(true)) {
                EXPECT_EQ(piece->voxOrigin.Get(), b);
                ++kept;
            }
            // Pieces of a resettable building keep their component so its reset can find them.
            EXPECT_EQ(kept, t.resettable ? c.pieces : 0) << c.name;
            ClearScene();
        }
    }
}

TEST_F(VoxelHitTest, PreCalculatedHitsReleaseTheNearestFragments) {
    // A 6 x 6 x 6 block cut into 27 blocks of 2 x 2 x 2.
    auto path = WriteVox("blocks", {SolidModel(6, 6, 6)});
    std::string text;
    for (int bz = 0; bz < 3; ++bz)
        for (int by = 0; by < 3; ++by)
            for (int bx = 0; bx < 3; ++bx) {
                // An entry lists one block's cells as flat indices parted by commas and ended by a
                // semicolon. Block (1, 0, 0) gives 2,3,8,9,38,39,44,45. Entry bx + 3 * (by + 3 *
                // bz) belongs to block (bx, by, bz).
                std::string entry;
                for (int z = 0; z < 2; ++z)
                    for (int y = 0; y < 2; ++y)
                        for (int x = 0; x < 2; ++x) {
                            if (!entry.empty()) entry += ',';
                            entry += std::to_string((2 * bx + x) + 6 * ((2 * by + y) + 6 * (2 * bz + z)));
                        }
                text += entry + ";";
            }
    WriteText("Buildings/blocks_0.txt", text);

    struct Case {
        const char* name;
        bool job;
        float strength;
        float reach;
        int released;
    };
    // Without the job, fragments are released until 30 cells are covered: three give 24, the
    // fourth 32. With the short reach only the block at (0, 0, 0) qualifies, since the next ones
    // stand 2 cells away. A strength of 0.1 wants 3 cells, and 3 / 3.5 rounds down to 0.
    const Case cases[] = {
        // floor(30 / ((5 + 2) / 2)) = 8 fragments.
        {"search job", true, 1.0f, 10.0f, 8},
        // 30 cells: four fragments of 8.
        {"without the job", false, 1.0f, 10.0f, 4},
        {"the job, reach short", true, 1.0f, 1.5f, 1},
        {"too weak for one fragment", true, 0.1f, 10.0f, 0},
    };
    for (const Case& c : cases) {
        int hits = 0;
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
            v.destructionType = D::PreCalculatedFragments;
            v.destructionPFS->useJobFragmentation = c.job;
            v.destructionGS->maxVoxelDistance = c.reach;
            // Lowered so that a strength of 0.1 still counts as a hit; otherwise it would be
            // dropped before any fragment count is worked out, and onDestruction would not fire.
            v.destructionGS->minCollisionMag = 0.05f;
            v.onDestruction->Connect([&](Vector3, float) { ++hits; });
        });
        ASSERT_EQ(b->Fragments().size(), 27u);
        const Vector3 hit = b->GridToScene({0, 0, 0});
        // Nearest by the fragment bodies' positions (their minimum cells), lower index among equals.
        std::vector<std::pair<float, int>> order;
        for (size_t k = 0; k < b->Fragments().size(); ++k)
            order.emplace_back((b->Fragments()[k]->GetTransform().Position() - hit).SqrMagnitude(), int(k));
        // Compares distance only; being stable, the sort leaves equal distances in index order,
        // which is the tie rule the expectation needs.
        std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
        std::set<int> expect;
        for (int k = 0; k < c.released; ++k) expect.insert(order[size_t(k)].second);

        b->AddDestruction(c.strength, hit, Vector3::up);
        std::set<int> released;
        for (size_t k = 0; k < b->Fragments().size(); ++k) {
            VoxelFragment* f = b->Fragments()[k].Get();
            ASSERT_TRUE(f);
            // A fragment still in place is inactive and a child of the fragment parent. Release
            // has to change both, so a fragment that was activated but not detached, or the
            // reverse, fails here.
            if (!f->GetGameObject().ActiveSelf()) {
                EXPECT_EQ(f->GetTransform().Parent(), &b->FragmentParent()->GetTransform());
                continue;
            }
            released.insert(int(k));
            EXPECT_EQ(f->GetTransform().Parent(), nullptr) << "a released fragment is detached";
            for (int cell : f->fragment) {
                EXPECT_FALSE((*b->Data().Blocks)[cell].active);
                EXPECT_NE((*b->Data().Blocks)[cell].color, engine::Color::black) << "a released cell keeps its colour";
            }
        }
        EXPECT_EQ(released, expect) << c.name;
        // Each fragment has 8 cells, so eight of them leave 216 - 64 = 152. onDestruction fires
        // once even when nothing is released.
        EXPECT_EQ(b->GetVoxelCount(), 216 - 8 * c.released) << c.name;
        EXPECT_EQ(hits, 1) << c.name;
        EXPECT_EQ(MatchesFreshMesh(*b), "") << c.name;
        ClearScene();
    }
}

TEST_F(VoxelHitTest, TwoHitsInOneFrameShareTheFragmentSearch) {
    auto path = WriteVox("pair", {SolidModel(8, 8, 8)});
    VoxelObject* b = Building("B", path, [](VoxelObject& v) {
        v.destructionType = D::PreCalculatedFragments;
        v.delayRecalculation = true;
    });
    ASSERT_FALSE(b->Fragments().empty());
    int hits = 0;
    b->onDestruction->Connect([&](Vector3, float) { ++hits; });
    // The pointer is compared frame by frame: a changed address means that a rebuilt mesh is now
    // shown. Hits at opposite corners must end in a single swap, and that one mesh must lack the
    // cells of both.
    const engine::Mesh* mesh = b->MeshFiler()->SharedMesh().get();
    b->AddDestruction(1.0f, b->GridToScene({0, 0, 0}), Vector3::up);
    // The delay keeps the first hit open across frames, so the second one arrives before the first
    // has ended.
    b->AddDestruction(1.0f, b->GridToScene({7, 7, 7}), Vector3::up);
    EXPECT_TRUE(b->FragmentSearchRunning());
    int rebuilds = 0;
    for (int frame = 0; frame < 6; ++frame) {
        Step();
        if (b->MeshFiler()->SharedMesh().get() != mesh) ++rebuilds;
        mesh = b->MeshFiler()->SharedMesh().get();
    }
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(b->DestructionCount(), 0);
    EXPECT_FALSE(b->FragmentSearchRunning());
    EXPECT_EQ(MatchesFreshMesh(*b), "");
}

TEST_F(VoxelHitTest, ReleasingMeshBuildersLeavesAHitsFragmentSearch) {
    auto path = WriteVox("search", {SolidModel(8, 8, 8)});
    for (bool everything : {false, true}) {
        VoxelObject* b = Building("B", path, [](VoxelObject& v) {
            v.destructionType = D::PreCalculatedFragments;
            v.delayRecalculation = true;
        });
        b->AddDestruction(1.0f, b->GridToScene({0, 0, 0}), Vector3::up);
        ASSERT_TRUE(b->FragmentSearchRunning());
        // QuitRecalculation leaves the fragment search running, so the hit still releases its
        // fragments. ForceJobDispose ends the search too; the hit then finishes without taking a
        // cell.
        if (everything)
            b->ForceJobDispose();
        else
            b->QuitRecalculation();  // what collapse does before its rebuild
        EXPECT_EQ(b->FragmentSearchRunning(), !everything);
        Step(2);
        EXPECT_EQ(b->DestructionCount(), 0) << "the hit ends either way";
        // A disposed search finds nothing; a kept one releases as usual.
        EXPECT_EQ(b->GetVoxelCount() < b->InitialVoxelCount(), !everything);
        EXPECT_EQ(MatchesFreshMesh(*b), "");
        ClearScene();
    }
}

TEST_F(VoxelHitTest, DestroyedShareIsWhatIsGoneOfTheLoadedCells) {
    auto path = WriteVox("share", {SolidModel(10, 10, 1)});
    std::vector<std::pair<float, VoxelObject*>> reports;
    std::vector<std::pair<Vector3, float>> hits;
    VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
        v.destructionGS->collisionStrength = 25.0f;
        v.onDestructionPercentage->Connect([&](float s, VoxelObject* sender) { reports.emplace_back(s, sender); });
        v.onDestruction->Connect([&](Vector3 p, float s) { hits.emplace_back(p, s); });
    });
    const Vector3 at = b->GridToScene({5, 5, 0});
    // Each hit takes 25 of the 100 cells. The second strikes the same point and takes the next
    // nearest, so the share grows to 0.5: it is the total gone since loading, not what one hit
    // took. No Step is needed, because here the events fire inside AddDestruction.
    b->AddDestruction(1.0f, at, Vector3::up);
    b->AddDestruction(1.0f, at, Vector3::up);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FLOAT_EQ(reports[0].first, 0.25f);
    EXPECT_FLOAT_EQ(reports[1].first, 0.5f);
    EXPECT_EQ(reports[0].second, b);
    EXPECT_FLOAT_EQ(b->DestructionPercentage(), 0.5f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].first, at);
    EXPECT_FLOAT_EQ(hits[0].second, 1.0f);
}

TEST_F(VoxelHitTest, NearestVoxelAndRandomNeighbour) {
    // Two filled cells: (1, 1, 1) and (1, 1, 0) below it, in a 3 x 3 x 3 grid; and a lone cell.
    engine::VoxModel pair;
    pair.sizeX = pair.sizeY = pair.sizeZ = 3;
    pair.voxels = {{1, 1, 1, 1}, {1, 1, 0, 2}};
    auto path = WriteVox("pair", {pair});
    VoxelObject* b = Building("B", path);
    // centre is 1 + 3 * 4 = 13 and below is 4, so below comes first in flat order and wins a tie.
    const int centre = 1 + 3 * (1 + 3 * 1), below = 1 + 3 * 1;
    struct Case {
        const char* name;
        Vector3 at;
        float maxDistance;
        int expect;
    };
    // Points are in grid units and the reach is inclusive: (1, 1, 4) is exactly 3 from the centre
    // cell and finds it. (1, 1, 33) has squared distance 32 * 32 = 1024, over 999, while 31.5 *
    // 31.5 = 992.25 is under it. The result is -1 when no cell qualifies.
    const Case cases[] = {
        {"at a cell", {1, 1, 1}, 10, centre},
        {"equally near: the first in flat order", {1, 1, 0.5f}, 10, below},
        {"nearer the lower cell", {1, 1, -3}, 10, below},
        {"farther than the reach", {1, 1, 5}, 3.5f, -1},
        {"on the reach", {1, 1, 4}, 3.0f, centre},
        {"negative reach", {1, 1, 1}, -1.0f, -1},
        {"beyond sqrt(999) cells", {1, 1, 33}, 1000.0f, -1},
        {"just inside sqrt(999)", {1, 1, 32.5f}, 1000.0f, centre},
    };
    for (const Case& c : cases) EXPECT_EQ(b->GetNearestVoxel(c.at, c.maxDistance), c.expect) << c.name;

    // Whatever direction the walk starts in, it finds the only neighbour within six tries.
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        engine::Random::InitState(seed);
        EXPECT_EQ(b->GetRandomNeighboar(centre), below) << seed;
    }
    EXPECT_EQ(b->GetRandomNeighboar(0), -1) << "an empty cell's only filled neighbours are diagonal";
    EXPECT_EQ(b->GetRandomNeighboar(-1), -1);
    EXPECT_EQ(b->GetRandomNeighboar(27), -1);

    auto lone = WriteVox("lone", {SolidModel(1, 1, 1)});
    VoxelObject* one = Building("One", lone);
    EXPECT_EQ(one->GetRandomNeighboar(0), -1);
}

TEST_F(VoxelHitTest, GridHelpers) {
    auto path = WriteVox("helpers", {SolidModel(2, 3, 4)});
    VoxelObject* b = Building("B", path);
    EXPECT_EQ(b->To1D({1, 2, 3}), 23);
    // The static form needs just X and Y: 23 / (2 * 3) = 3 is z, and the remaining 5 splits into y
    // = 5 / 2 = 2 and x = 1.
    EXPECT_EQ(VoxelObject::To3D(23, 2, 3), (Vector3{1, 2, 3}));
    EXPECT_EQ(b->GetVoxelCount(), 24);
    EXPECT_TRUE(b->Exists());
    std::vector<PlacedVoxel> voxels{{{3, 1, 7}, {}, {}}, {{2, 5, 9}, {}, {}}, {{4, 0, 8}, {}, {}}};
    // The minimum is taken per axis, so the result need not be one of the voxels: x comes from the
    // second, y from the third and z from the first.
    EXPECT_EQ(VoxelObject::GetMinV3(voxels), (Vector3{2, 0, 7}));
    std::vector<int> cells{23, 5, 12};  // (1, 2, 3), (1, 2, 0), (0, 0, 2)
    EXPECT_EQ(b->GetMinV3I(cells), (Vector3{0, 0, 0}));
}

TEST_F(VoxelHitTest, ProjectileContactsFollowTheirCollider) {
    auto path = WriteVox("target", {SolidModel(6, 6, 6)});
    struct Case {
        const char* name;
        bool onlyDetectRb;
        bool buildingHasBody;
        bool onBuilding;  // the collider sits on the building's mesh child
        bool damages;
        bool destroysItself;
    };
    // A projectile goes after its contact even when it spares the building; a collider on the
    // building stays.
    const Case cases[] = {
        {"a projectile damages and goes", false, false, false, true, true},
        {"only bodies: a static building is spared", true, false, false, false, true},
        {"only bodies: a building with a body is hit", true, true, false, true, true},
        {"on the building itself it stays", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
            v.addVoxelCollider = c.onBuilding;
            v.startWithPhysics = c.buildingHasBody;
            // Frozen, a building with a body cannot fall or drift during Step, so it differs from
            // the static one just in having a body.
            v.constraints = engine::RigidbodyConstraints::FreezeAll;
        });
        engine::GameObject* shot = engine::GameObject::Create("Shot");
        auto* blast = shot->AddComponent<Blast>();
        VoxelCollider* collider = c.onBuilding ? b->MeshChild()->GetComponent<VoxelCollider>()
                                               : shot->AddComponent<VoxelCollider>();
        ASSERT_TRUE(collider) << c.name;
        collider->onlyDetectRb = c.onlyDetectRb;
        collider->collisionScale = 2.0f;

        // The other side of the contact, as the physics world reports it.
        engine::Collision contact;
        engine::ContactPoint point;
        point.point = b->GridToScene({3, 3, 5});
        point.normal = Vector3::down;
        contact.contacts.push_back(point);
        contact.relativeVelocity = {0, -1, 0};  // strength 1 * scale 2
        if (c.onBuilding) {
            contact.collider = shot->AddComponent<engine::SphereCollider>();
        } else {
            contact.collider = b->MeshChild()->GetComponent<engine::MeshCollider>();
            contact.rigidbody = b->MeshChild()->GetComponent<engine::Rigidbody>();
        }
        // The contact may destroy the collider's object. The Ref can still be asked whether the
        // object lives, when the plain pointer could no longer be used.
        engine::Ref<engine::GameObject> own(&collider->GetGameObject());
        // Called by hand, so the contact's point and speed are exact and no simulation has to
        // bring the two together.
        collider->OnCollisionEnter(contact);
        Step();
        EXPECT_EQ(b->GetVoxelCount() < b->InitialVoxelCount(), c.damages) << c.name;
        if (c.damages) {
            // The strength of 1 * 2 = 2 times 30 cells takes 60.
            EXPECT_EQ(b->InitialVoxelCount() - b->GetVoxelCount(), 60) << c.name;
        }
        EXPECT_EQ(!own.IsAlive(), c.destroysItself) << c.name;
        if (c.onBuilding) {
            EXPECT_EQ(blast->count, 1) << c.name << ": what it hit is set off";
        }
        ClearScene();
    }
}

TEST_F(VoxelHitTest, AFallingProjectileBreaksTheRoof) {
    auto path = WriteVox("roof", {SolidModel(8, 8, 4)});
    VoxelObject* b = Building("B", path);
    int hits = 0;
    b->onDestruction->Connect([&](Vector3, float) { ++hits; });
    engine::GameObject* shot = engine::GameObject::Create("Shot");
    // Starts 4 units above the top layer, z = 3 of 0..3, and falls: here the physics engine finds
    // the contact that the test above builds by hand.
    shot->GetTransform().SetPosition(b->GridToScene({4, 4, 3}) + Vector3{0, 4, 0});
    shot->AddComponent<engine::SphereCollider>();
    shot->AddComponent<engine::Rigidbody>();
    shot->AddComponent<VoxelCollider>();
    engine::Ref<engine::GameObject> ref(shot);
    // Stops as soon as the projectile is gone; the limit of 120 frames turns a miss into a failed
    // test instead of an endless loop.
    for (int frame = 0; frame < 120 && ref.IsAlive(); ++frame) Step();
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(hits, 1);
    EXPECT_LT(b->GetVoxelCount(), b->InitialVoxelCount());
    EXPECT_EQ(MatchesFreshMesh(*b), "");
}
