/*
 * Exercises VoxelObject from file to scene: a small model file is written, Building makes an
 * object from it after a lambda has set its fields, AddDestruction hits it, and Step advances
 * frames so that delayed hits and mesh jobs can finish. What comes out is checked through the
 * grid, the events, the log and MatchesFreshMesh, which compares the shown mesh with a newly built
 * one and gives an empty string when they agree. Loops over cases clear the scene between rounds
 * because the same object names are used again. JobSystem::SetInlineMode is a static switch, so it
 * is set before the building whose jobs it should govern.
 */
#include "VoxelWorld.h"

#include "game/voxel/VoxelStruct.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/DataDocument.h"
#include "engine/data/ReadContext.h"
#include "engine/data/VoxFile.h"
#include "engine/jobs/JobSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/render/MeshFilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

using namespace Shardwell;
using namespace ShardwellTest;
using engine::Vector3;

namespace {

// Adds nothing to VoxelWorld but a suite name; gtest makes a new fixture object for each test, so
// members of the fixture are not carried from one test to the next.
class VoxelObjectTest : public VoxelWorld {};

// Gives the address of the mesh on display, or null both when there is no filter and when the
// filter holds no mesh. Tests compare addresses, since a rebuild shows up as a different mesh
// object.
const engine::Mesh* Shown(const VoxelObject& b) {
    const engine::MeshFilter* filter = b.MeshFiler();
    return filter ? filter->SharedMesh().get() : nullptr;
}

// Reads values outside any file of objects: nothing here names an object or an asset.
class FieldsOnly final : public engine::ReadContext {
public:
    // The name passed here is the same one the reading test gives its DataDocument, and that test
    // looks for it in the error text.
    explicit FieldsOnly(const engine::ComponentRegistry& r) : ReadContext("Building.json", r) {}
    // None of the three overrides returns anything after Fail, so they depend on Fail leaving by
    // an exception; a Fail that came back would run off the end of a function with a result.
    engine::GameObject* ResolveObject(const std::string&) override { Fail("no objects here"); }
    engine::Component* ResolveComponent(const std::string&, const engine::ComponentQuery&) override {
        Fail("no objects here");
    }
    engine::AssetHandle ResolveAsset(std::type_index, const std::string&, const engine::DataValue&) override {
        Fail("no assets here");
    }
};

// Compares axis by axis with non-fatal checks, so one failure still reports the other two axes.
// The tolerance is absolute, which suits the small coordinates used here.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

TEST_F(VoxelObjectTest, GridStandsUprightUnderItsMeshChild) {
    // The file's z-up grid stands y-up: cell (x, y, z) at (x, z, -y) + (-0.5, 0.5, 0.5), then the object's
    // own scale and place.
    struct Case {
        Vector3 position;
        float scale;
        Vector3 cell;
        Vector3 expect;
    };
    // The last row traced: cell (1, 2, 3) goes to (1, 3, -2), plus the half-cell shift gives (0.5,
    // 3.5, -1.5), times scale 2 gives (1, 7, -3), and adding the position (10, -2, 4) gives (11,
    // 5, 1). Scale therefore applies to the shift as well, and position comes last.
    const Case cases[] = {
        {{0, 0, 0}, 1.0f, {1, 2, 3}, {0.5f, 3.5f, -1.5f}},
        {{0, 0, 0}, 1.0f, {0, 0, 0}, {-0.5f, 0.5f, 0.5f}},
        {{10, -2, 4}, 2.0f, {1, 2, 3}, {11.0f, 5.0f, 1.0f}},
    };
    auto path = WriteVox("upright", {SolidModel(4, 4, 4)});
    // The file is written once and loaded by each case; only the transform and the scale differ.
    for (const Case& c : cases) {
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
            v.GetTransform().SetPosition(c.position);
            v.objectScale = c.scale;
        });
        ExpectNear(b->GridToScene(c.cell), c.expect, "cell centre");
        ClearScene();
    }
}

// The file is right-handed with z up: its x, y and z axes must come out as our x, z and y (not mirrored), so
// a model reads as its author drew it.
TEST_F(VoxelObjectTest, FileAxesMapToOursWithoutMirroring) {
    // One cell at the corner and one step along each file axis, each with its own colour index, so
    // a cell can be recognised after loading whatever index the grid gives it.
    engine::VoxModel model{4, 5, 6, {{0, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 3}, {0, 0, 1, 4}}};
    auto path = WriteVox("axes", {model});
    VoxelObject* b = Building("B", path);
    // The scene position of each filled cell by its colour.
    std::map<int, Vector3> at;
    const VoxelData& grid = b->Data();
    for (int i = 0; i < grid.CellCount(); ++i) {
        if (!(*grid.Blocks)[i].active) continue;
        const Int3 p = grid.To3D(i);
        const engine::Color c = (*grid.Blocks)[i].color;
        // Recognises a cell by its red channel, which for index k is 40 + (k * 67) % 200: 107,
        // 174, 41 and 108 for k = 1 to 4. Indices 1 and 4 differ by only one step of 255, so the
        // tolerance has to stay below half a step.
        for (int k = 1; k <= 4; ++k)
            if (std::abs(c.r * 255.0f - float(40 + (k * 67) % 200)) < 0.5f)
                at[k] = b->GridToScene(Vector3{float(p.x), float(p.y), float(p.z)});
    }
    // Must stop the test on failure: at[] inserts a zero vector for a missing key, and the
    // differences below would then be taken from cells that were never found.
    ASSERT_EQ(at.size(), 4u);
    // Subtracting the corner cell cancels the half-cell shift and the object's place, which leaves
    // only the direction of the axis.
    ExpectNear(at[2] - at[1], Vector3{1, 0, 0}, "file x");
    ExpectNear(at[3] - at[1], Vector3{0, 0, 1}, "file y");
    ExpectNear(at[4] - at[1], Vector3{0, 1, 0}, "file z");
    // The model stands on the object's floor as before: its lowest layer at height 0.5.
    EXPECT_NEAR(at[1].y, 0.5f, 1e-4f);
}

// A file whose scene graph places two models apart is assembled as drawn: the second model's object sits
// where the graph puts it relative to the first, not piled on it.
TEST_F(VoxelObjectTest, SceneGraphModelsAreAssembledNotPiledUp) {
    engine::VoxModel left = SolidModel(2, 3, 4);
    engine::VoxModel right = SolidModel(2, 3, 4);
    right.offsetX = 6;   // file x: our x
    right.offsetY = -5;  // file y: our z
    right.offsetZ = 2;   // file z: our y
    auto path = WriteVox("pair", {left, right});
    VoxelObject* b = Building("Pair", path, [](VoxelObject& v) {
        v.GetTransform().SetPosition({1, 0, 1});
        v.objectScale = 0.5f;
    });
    // The further models get objects of their own, named after the first with a number that starts
    // at 2.
    engine::GameObject* second = engine::GameObject::Find("Pair 2");
    ASSERT_TRUE(second);
    VoxelObject* other = second->GetComponent<VoxelObject>();
    ASSERT_TRUE(other);
    // The same file cell of both models, moved by the graph's offset (scaled).
    const Vector3 a = b->GridToScene({0, 0, 0}), c = other->GridToScene({0, 0, 0});
    // The file offset (6, -5, 2) becomes (6, 2, -5) in our axes and (3, 1, -2.5) after the scale
    // of 0.5. The first building's own position drops out of the difference.
    ExpectNear(c - a, Vector3{6, 2, -5} * 0.5f, "second model's place");
}

TEST_F(VoxelObjectTest, ExtraModelsBecomeSiblingsSharingSettingsAndEvents) {
    auto path = WriteVox("three", {SolidModel(3, 3, 3), SolidModel(2, 4, 2), SolidModel(5, 1, 1)});
    std::vector<std::string> senders;
    VoxelObject* tower = Building("Tower", path, [&](VoxelObject& b) {
        // Connected before the build, so the siblings made during the build can take over the same
        // event object. The sender's name then tells which model raised it.
        b.onDestructionPercentage->Connect([&](float, VoxelObject* sender) { senders.push_back(sender->Name()); });
        b.createCollider = false;
        b.scheduleParallel = true;
        b.totalMass = 42.0f;
    });

    struct Expect {
        const char* object;
        const char* child;
        Int3 size;
    };
    // Objects count from one, with the first left unnumbered, while mesh children count from zero.
    // Size keeps the axis order of the file, so {2, 4, 2} is not turned to y-up.
    const Expect expect[] = {{"Tower", "VoxelModel 0", {3, 3, 3}},
                             {"Tower 2", "VoxelModel 1", {2, 4, 2}},
                             {"Tower 3", "VoxelModel 2", {5, 1, 1}}};
    std::vector<VoxelObject*> models;
    for (const Expect& e : expect) {
        engine::GameObject* object = engine::GameObject::Find(e.object);
        ASSERT_TRUE(object) << e.object;
        VoxelObject* model = object->GetComponent<VoxelObject>();
        ASSERT_TRUE(model && model->MeshChild()) << e.object;
        EXPECT_EQ(model->MeshChild()->Name(), e.child);
        EXPECT_EQ(model->Data().Size, e.size) << e.object;
        EXPECT_EQ(MatchesFreshMesh(*model), "") << e.object;
        models.push_back(model);
    }
    for (VoxelObject* extra : {models[1], models[2]}) {
        // Equal pointers mean one record used by all three models, not equal copies. totalMass is
        // a plain value and is copied over.
        EXPECT_EQ(extra->destructionGS, tower->destructionGS);
        EXPECT_EQ(extra->onDestructionPercentage, tower->onDestructionPercentage);
        EXPECT_EQ(extra->totalMass, 42.0f);
        // Without this flag a sibling would load the same file in its own start and make further
        // siblings; the object count at the end of the test, after two frames, would show it.
        EXPECT_TRUE(extra->notBuildOnStart);
        // These keep their construction values on the extra models.
        EXPECT_TRUE(extra->createCollider);
        EXPECT_FALSE(extra->scheduleParallel);
        EXPECT_EQ(extra->GetTransform().Parent(), tower->GetTransform().Parent());
    }
    // A change to the shared records reaches every model.
    tower->destructionGS->maxVoxelDistance = 3.0f;
    EXPECT_EQ(models[2]->destructionGS->maxVoxelDistance, 3.0f);

    // The events are checked before any Step, so each hit has to raise its event within the call,
    // in the order of the calls.
    for (VoxelObject* model : models) model->AddDestruction(1.0f, model->GridToScene({0, 0, 0}), Vector3::up);
    EXPECT_EQ(senders, (std::vector<std::string>{"Tower", "Tower 2", "Tower 3"}));
    Step(2);
    EXPECT_EQ(engine::FindObjectsOfType<VoxelObject>().size(), 3u) << "no model built its siblings again";
}

TEST_F(VoxelObjectTest, WhatCannotBeLoadedBuildsNothing) {
    WriteBytes("Buildings/bad.vox", {'V', 'O', 'X', ' ', 150, 0, 0, 0, 'M', 'A', 'I', 'N', 0xff, 0xff});
    auto one = WriteVox("one", {SolidModel(2, 2, 2)});
    struct Case {
        const char* name;
        std::string path;
        int buildModel;
        bool buildEntire;
        engine::LogLevel level;  // of the one line expected; Info means none at all
        const char* says;
    };
    const Case cases[] = {
        {"missing file", "Buildings/none.vox", 0, true, engine::LogLevel::Warning,
         "File with path Buildings/none.vox not found!"},
        {"malformed file", "Buildings/bad.vox", 0, true, engine::LogLevel::Error, "Buildings/bad.vox"},
        {"model past the file's models", one, 5, false, engine::LogLevel::Info, ""},
    };
    for (const Case& c : cases) {
        // The capture has to exist before Building, because the expected line is written while the
        // file is loaded.
        engine::LogCapture log;
        int events = 0;
        VoxelObject* b = Building("B", c.path, [&](VoxelObject& v) {
            v.buildEntire = c.buildEntire;
            v.buildModel = c.buildModel;
            v.onDestruction->Connect([&](Vector3, float) { ++events; });
        });
        EXPECT_EQ(b->MeshChild(), nullptr) << c.name;
        // A building that got no mesh must survive a hit and must not raise its event.
        b->AddDestruction(1.0f, Vector3::zero, Vector3::up);
        EXPECT_EQ(events, 0) << c.name;
        // Warnings and errors are added together, so a second line of the other level fails the
        // case too, not just a repeat of the expected one.
        int lines = log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error);
        if (c.level == engine::LogLevel::Info) {
            EXPECT_EQ(lines, 0) << c.name;
        } else {
            EXPECT_EQ(lines, 1) << c.name;
            EXPECT_TRUE(log.Contains(c.level, c.says)) << c.name;
        }
        ClearScene();
    }
}

TEST_F(VoxelObjectTest, FirstBuildIsSafeAndRebuildsFollowGenerationType) {
    auto path = WriteVox("gen", {SolidModel(6, 6, 6)});
    for (auto type : {VoxelObject::GenerationType::Normal, VoxelObject::GenerationType::Fast,
                      VoxelObject::GenerationType::Safe}) {
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) { v.generationType = type; });
        // The very first build uses Safe whatever the setting says; the chosen type takes effect
        // from the first rebuild on.
        EXPECT_EQ(b->LastBuildType(), VoxelObject::GenerationType::Safe);
        // No Step follows the hit, so the rebuild is expected to be done by the time the checks
        // run.
        b->AddDestruction(1.0f, b->GridToScene({0, 0, 0}), Vector3::up);
        EXPECT_EQ(b->LastBuildType(), type);
        EXPECT_EQ(MatchesFreshMesh(*b), "");
        ClearScene();
    }
}

TEST_F(VoxelObjectTest, RebuiltMeshAfterHitsMatchesAFreshMesh) {
    auto path = WriteVox("speckled", {SpeckledModel(20, 18, 22, 0.6f, 7u)});
    struct Case {
        VoxelObject::GenerationType type;
        bool parallel;
        bool inlineJobs;
        bool delay;
    };
    using G = VoxelObject::GenerationType;
    // The rows mix the three generation types with inline and worker jobs, parallel scheduling and
    // delayed rebuilds. Parallel scheduling is paired only with real workers.
    const Case cases[] = {
        {G::Normal, false, true, false}, {G::Fast, false, true, false}, {G::Safe, false, true, true},
        {G::Normal, true, false, false}, {G::Fast, true, false, true},  {G::Safe, false, false, false},
    };
    // Takes in two opposite corners of the 20 x 18 x 22 grid, one place hit twice, where cells may
    // already be gone, and (-4, 8, 8), which lies outside the grid.
    const Vector3 hits[] = {{3, 4, 5}, {10, 9, 11}, {19, 17, 21}, {0, 0, 0}, {10, 9, 11}, {-4, 8, 8}};
    for (const Case& c : cases) {
        // Set before Building so that the first build already runs in the mode of this case.
        engine::JobSystem::SetInlineMode(c.inlineJobs);
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
            v.generationType = c.type;
            v.scheduleParallel = c.parallel;
            v.delayRecalculation = c.delay;
            v.createCollider = false;  // a concave collider of a speckled grid only costs time here
        });
        // Lets a build that runs on workers reach the filter; comparing earlier could look at a
        // mesh that is not there yet.
        Step(2);
        EXPECT_EQ(MatchesFreshMesh(*b), "") << "first build";
        float strength = 0.5f;
        for (const Vector3& at : hits) {
            b->AddDestruction(strength, b->GridToScene(at), Vector3::up);
            // Each hit is stronger than the one before, from 0.5 up to 2.5 for the sixth, so the
            // second hit on (10, 9, 11) reaches further than the first.
            strength += 0.4f;
            Step(3);
            // Checked before the mesh: with a build still pending, the shown mesh would lag behind
            // the grid and the comparison would mean nothing.
            EXPECT_EQ(b->PendingMeshBuilds(), 0);
            EXPECT_EQ(MatchesFreshMesh(*b), "") << "type " << int(c.type) << " after hit at " << at.x;
        }
        // Proves that the hits removed something. On an untouched grid the first mesh would go on
        // matching and the checks in the loop would pass for nothing.
        EXPECT_LT(b->GetVoxelCount(), b->InitialVoxelCount());
        ClearScene();
    }
}

TEST_F(VoxelObjectTest, OneBurstOfHitsRebuildsOnceAfterTheLastEnds) {
    auto path = WriteVox("burst", {SolidModel(12, 12, 12)});
    VoxelObject* b = Building("B", path, [](VoxelObject& v) { v.delayRecalculation = true; });
    const engine::Mesh* before = Shown(*b);
    ASSERT_TRUE(before);
    // The hits fall on cells x = 0, 4 and 8 within one frame. With the delay on, each one only
    // adds to the count and waits.
    for (int k = 0; k < 3; ++k) b->AddDestruction(0.5f, b->GridToScene({float(k * 4), 0, 0}), Vector3::up);
    EXPECT_EQ(b->DestructionCount(), 3);
    EXPECT_EQ(Shown(*b), before) << "no rebuild while the hits wait";

    int rebuilds = 0;
    const engine::Mesh* last = before;
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        // A new address counts as a rebuild. Looking after each frame, and not just at the end,
        // shows a rebuild per hit as several changes.
        if (Shown(*b) != last) ++rebuilds;
        last = Shown(*b);
    }
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(b->DestructionCount(), 0);
    EXPECT_EQ(MatchesFreshMesh(*b), "");
}

TEST_F(VoxelObjectTest, PivotPlacesTheMeshOnceAndKeepsIt) {
    // Three different side lengths, so swapped axes would move the pivot point and be noticed.
    auto path = WriteVox("pivot", {SolidModel(6, 4, 8)});
    struct Case {
        VoxelObject::PivotType pivot;
        bool centre;  // else the minimum corner lies at the origin
    };
    for (auto c : {Case{VoxelObject::PivotType::Center, true}, Case{VoxelObject::PivotType::Min, false}}) {
        const Vector3 origin{4, 1, -3};
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
            v.pivotType = c.pivot;
            v.GetTransform().SetPosition(origin);
        });
        const engine::Bounds bounds = Shown(*b)->GetBounds();
        const engine::Transform& child = b->MeshChild()->GetTransform();
        // The bounds are in the mesh's own space, so the point goes through the child's transform
        // before it is compared with the place of the building.
        ExpectNear(child.TransformPoint(c.centre ? bounds.center : bounds.Min()), origin, "pivot point");
        const Vector3 placed = child.LocalPosition();
        // Take away the whole top layer so the bounds shrink.
        b->AddDestruction(3.0f, b->GridToScene({2.5f, 1.5f, 7}), Vector3::up);
        // Stops the test if the bounds did not shrink, since only a change of bounds could tempt a
        // rebuild to place the child anew.
        ASSERT_NE(Shown(*b)->GetBounds(), bounds);
        ExpectNear(child.LocalPosition(), placed, "the building does not move as it loses cells");
        ClearScene();
    }
}

TEST_F(VoxelObjectTest, EmptiedBuildingIsFullyDestructedOnce) {
    auto path = WriteVox("small", {SolidModel(2, 2, 2)});
    for (bool destroy : {true, false}) {
        int fully = 0, hits = 0;
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
            v.destroyWhenFullyDestroyed = destroy;
            v.destructionType = VoxelObject::DestructionType::ActiveVoxelRemoval;
            v.delayRecalculation = true;
            v.onFullyDestructed->Connect([&] { ++fully; });
            v.onDestruction->Connect([&](Vector3, float) { ++hits; });
        });
        // The raw pointer dangles once the building destroys itself; the Ref can still be asked
        // whether its target is alive.
        engine::Ref<VoxelObject> ref(b);
        b->AddDestruction(1.0f, b->GridToScene({0, 0, 0}), Vector3::up);
        Step(3);
        EXPECT_EQ(fully, 1);
        // The last hit's debris is shown all the same.
        int shown = 0;
        for (auto* filter : engine::FindObjectsOfType<engine::MeshFilter>())
            if (filter->GetGameObject().Name() == "B Debris") {
                ++shown;
                // The round with destroy set leaves by continue and skips ClearScene, so cubes
                // left standing could be counted again in the second round.
                engine::Destroy(&filter->GetGameObject());
            }
        // One cube for each of the 2 x 2 x 2 cells, even though the building is emptied by the
        // same hit.
        EXPECT_EQ(shown, 8);
        if (destroy) {
            Step();
            EXPECT_FALSE(ref.IsAlive());
            continue;
        }
        ASSERT_TRUE(ref.IsAlive());
        // An emptied building that stays in the scene switches this off itself, and the hit
        // further down is then ignored. Mesh and collider are both cleared, so nothing invisible
        // is left to collide with.
        EXPECT_FALSE(b->destructible);
        EXPECT_EQ(Shown(*b), nullptr);
        EXPECT_EQ(b->MeshChild()->GetComponent<engine::MeshCollider>()->Mesh(), nullptr);
        b->AddDestruction(1.0f, Vector3::zero, Vector3::up);
        Step(2);
        EXPECT_EQ(hits, 1) << "hits on an emptied building are ignored";
        EXPECT_EQ(fully, 1);
        ClearScene();
    }
}

TEST_F(VoxelObjectTest, ResetRestoresTheLoadedGridAgainAndAgain) {
    auto path = WriteVox("reset", {SolidModel(10, 10, 10)});
    using D = VoxelObject::DestructionType;
    struct Case {
        D type;
        bool removeFragments;
        int piecesLeft;  // run-time pieces still in the scene after the reset
    };
    // Only fragmentation pieces go with a reset; debris cubes stay where they fell.
    const Case cases[] = {{D::FragmentationRemoval, true, 0}, {D::FragmentationRemoval, false, -1},
                          {D::ActiveVoxelRemoval, true, -1}, {D::PassiveVoxelRemoval, true, 0}};
    for (const Case& c : cases) {
        // isResetable is set before the build; the next test shows that a building without it
        // refuses the reset.
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
            v.isResetable = true;
            v.destructionType = c.type;
            v.relativeSize = true;
            v.destructionFRS->relativeFragmentScale = 6.0f;
        });
        const int initial = b->InitialVoxelCount();
        // The second round finds out whether the first reset handed out the stored grid itself:
        // had it done so, the second hit would have damaged the copy to restore from.
        for (int round = 0; round < 2; ++round) {
            b->AddDestruction(1.0f, b->GridToScene({5, 5, 5}), Vector3::up);
            Step();
            // Makes sure there is damage to undo before the reset is judged.
            ASSERT_LT(b->GetVoxelCount(), initial);
            EXPECT_GT(b->DestructionPercentage(), 0.0f);
            auto pieces = [&] {
                int n = 0;
                engine::World::Current().ForEachObject(
                    [&](engine::GameObject& g) {
                        if (g.Name() == "B Fragment" || g.Name() == "B Debris") ++n;
                    },
                    true);
                return n;
            };
            // Counted between the hit and the reset. A piecesLeft of -1 means this number must
            // come through unchanged, while 0 means no piece may remain.
            const int before = pieces();
            b->ResetModel(c.removeFragments);
            // Gives destroyed pieces a frame to leave the scene before they are counted again.
            Step();
            EXPECT_EQ(b->GetVoxelCount(), initial);
            // Compared exactly, as a full grid must give zero and not merely something close to
            // it.
            EXPECT_EQ(b->DestructionPercentage(), 0.0f);
            EXPECT_TRUE(b->destructible);
            EXPECT_EQ(b->DestructionCount(), 0);
            EXPECT_EQ(MatchesFreshMesh(*b), "");
            EXPECT_EQ(pieces(), c.piecesLeft < 0 ? before : c.piecesLeft) << "type " << int(c.type);
        }
        ClearScene();
    }
}

TEST_F(VoxelObjectTest, ResetOfABuildingNotMadeResettableWarnsAndChangesNothing) {
    auto path = WriteVox("fixed", {SolidModel(4, 4, 4)});
    VoxelObject* b = Building("B", path);
    b->AddDestruction(0.5f, b->GridToScene({0, 0, 0}), Vector3::up);
    // Taken after the hit, so a reset that went ahead in spite of the warning would raise the
    // count and be caught.
    const int left = b->GetVoxelCount();
    engine::LogCapture log;
    b->ResetModel(true);
    Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "You can not reset a Voxel Object that is not set to be resetable"));
    EXPECT_EQ(b->GetVoxelCount(), left);
}

TEST_F(VoxelObjectTest, ResetStopsHitsInProgressAndAbandonsCollapse) {
    auto path = WriteVox("midhit", {SolidModel(8, 8, 8)});
    VoxelObject* b = Building("B", path, [](VoxelObject& v) {
        v.isResetable = true;
        v.delayRecalculation = true;
        v.collapse = true;
    });
    int hits = 0;
    b->onDestruction->Connect([&](Vector3, float) { ++hits; });
    b->AddDestruction(1.0f, b->GridToScene({0, 0, 0}), Vector3::up);
    b->AddDestruction(1.0f, b->GridToScene({7, 7, 7}), Vector3::up);
    // Both hits must still be waiting here, otherwise the reset would have nothing to stop.
    ASSERT_EQ(b->DestructionCount(), 2);
    b->activeCollapsing = true;  // as if a collapse pass were running
    b->ResetModel(false);
    EXPECT_FALSE(b->activeCollapsing) << "a pass abandoned by the reset must not block collapse for ever";
    EXPECT_EQ(b->DestructionCount(), 0);
    // Long enough for the waiting hits to have ended. If they still ran, the count would drop
    // below zero or the event would fire.
    Step(4);
    EXPECT_EQ(b->DestructionCount(), 0) << "the stopped hits never end their count";
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(b->GetVoxelCount(), b->InitialVoxelCount());
    EXPECT_EQ(MatchesFreshMesh(*b), "");
}

TEST_F(VoxelObjectTest, ResetFromAHitListenerEndsThatHit) {
    auto path = WriteVox("listener", {SolidModel(6, 6, 6)});
    VoxelObject* b = Building("B", path, [](VoxelObject& v) { v.isResetable = true; });
    // The reset runs inside the hit's own call: it clears the count while AddDestruction is still
    // at work. The hit must then neither lower the count again nor write its damage into the
    // restored grid.
    b->onDestruction->Connect([b](Vector3, float) { b->ResetModel(false); });
    b->AddDestruction(1.0f, b->GridToScene({0, 0, 0}), Vector3::up);
    Step(2);
    EXPECT_EQ(b->DestructionCount(), 0);
    EXPECT_EQ(b->GetVoxelCount(), b->InitialVoxelCount());
    EXPECT_EQ(MatchesFreshMesh(*b), "");
}

TEST_F(VoxelObjectTest, CollisionClipsNeedASoundPool) {
    auto path = WriteVox("sound", {SolidModel(3, 3, 3)});
    struct Case {
        bool destructible;
        bool pool;
        bool warned;
    };
    // The rows are: destructible without a pool, which warns; destructible with a pool; and not
    // destructible, where no pool is needed.
    for (auto c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        // The check belongs to the class and not to one building, and it is asked during the
        // build, so it is replaced before Building in each round.
        VoxelObject::SetSoundPoolCheck([&] { return c.pool; });
        engine::LogCapture log;
        VoxelObject* b = Building("B", path, [&](VoxelObject& v) {
            v.destructible = c.destructible;
            v.destructionSS->collisionClip = {"Destruction1"};
        });
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "there is no Sound Manager in the scene"), c.warned);
        // The warning goes together with dropping the clips, so a building without a pool has none
        // left to play. In the two other cases the list stays filled.
        EXPECT_EQ(b->destructionSS->collisionClip.empty(), c.warned);
        ClearScene();
    }
}

TEST_F(VoxelObjectTest, DataFilesSetEveryBuildingItsOwnRecords) {
    // Two buildings set up from the field table start with records of their own.
    const auto& fields = engine::FieldsOf<VoxelObject>();
    auto* object = engine::GameObject::Create("Holder");
    // The holder is inactive and no frame is run, so the values checked below come from
    // construction and the field table alone.
    object->SetActive(false);
    VoxelObject& a = *object->AddComponent<VoxelObject>();
    VoxelObject& b = *object->AddComponent<VoxelObject>();
    fields.ApplyDefaults(a);
    fields.ApplyDefaults(b);
    // Different pointers matter because these records can be changed at run time: with one shared
    // record, a change to one building would reach the other. Only models from the same file are
    // meant to share.
    EXPECT_NE(a.destructionGS, b.destructionGS);
    EXPECT_NE(a.onDestruction, b.onDestruction);
    EXPECT_EQ(a.destructionSS->collisionClip, std::vector<std::string>{"Destruction1"});
    EXPECT_EQ(a.destructionPFS->fragSphereRadiusMax, 5.0f);
    EXPECT_EQ(a.destructionType, VoxelObject::DestructionType::PreCalculatedFragments);
    EXPECT_EQ(a.generationType, VoxelObject::GenerationType::Safe);
    EXPECT_EQ(a.interpolation, engine::RigidbodyInterpolation::Interpolate);
}

TEST_F(VoxelObjectTest, ReadsItsSettingsFromADataFile) {
    // The voxel part of the game's registry, as game/Registry.cpp lists it.
    engine::ComponentRegistry registry;
    // Also supplies the names for interpolation and constraints, which the data below uses and
    // which are not added here.
    engine::RegisterPhysicsComponents(registry);
    using VO = VoxelObject;
    registry.AddEnum<VO::PivotType>(
        {{"Standard", VO::PivotType::Standard}, {"Center", VO::PivotType::Center}, {"Min", VO::PivotType::Min}});
    registry.AddEnum<VO::GenerationType>(
        {{"Normal", VO::GenerationType::Normal}, {"Safe", VO::GenerationType::Safe}, {"Fast", VO::GenerationType::Fast}});
    registry.AddEnum<VO::DestructionType>({{"PassiveVoxelRemoval", VO::DestructionType::PassiveVoxelRemoval},
                                           {"FragmentationRemoval", VO::DestructionType::FragmentationRemoval}});
    registry.AddEnum<engine::Allocator>({{"TempJob", engine::Allocator::TempJob},
                                         {"Persistent", engine::Allocator::Persistent}});
    registry.Add<VO>("VoxelObject");
    // Gives an empty string when the data was read and the error text when it was refused, so both
    // outcomes can be compared as strings. Exceptions other than ContentError pass through and
    // fail the test.
    auto read = [&](const std::string& json, engine::Component& target) -> std::string {
        engine::DataDocument doc(json, "Building.json");
        FieldsOnly ctx(registry);
        ctx.SetComponent("VoxelObject");
        try {
            registry.FindComponent("VoxelObject")->read(target, doc.Root(), ctx);
            return "";
        } catch (const engine::ContentError& e) {
            return e.what();
        }
    };
    auto made = registry.FindComponent("VoxelObject")->create();
    auto& b = static_cast<VoxelObject&>(*made);
    // Holds on to the record from before the reading. The check for 10 further down can then tell
    // a new record from one that was overwritten in place.
    const auto defaults = b.destructionGS;
    ASSERT_EQ(read(R"({"path": "Buildings/flats.vox", "pivotType": "Center", "generationType": "Fast",
                       "allocator": "TempJob", "destructionType": "FragmentationRemoval",
                       "interpolation": "None", "constraints": "FreezeRotation",
                       "destructionGS": {"maxVoxelDistance": 4, "collisionStrength": 12},
                       "destructionFNRS": {"minFragmentSize": 3}})",
                   b),
              "");
    EXPECT_EQ(b.path, "Buildings/flats.vox");
    EXPECT_EQ(b.pivotType, VO::PivotType::Center);
    EXPECT_EQ(b.generationType, VO::GenerationType::Fast);
    EXPECT_EQ(b.allocator, engine::Allocator::TempJob);
    EXPECT_EQ(b.destructionType, VO::DestructionType::FragmentationRemoval);
    EXPECT_EQ(b.interpolation, engine::RigidbodyInterpolation::None);
    EXPECT_EQ(b.constraints, engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(b.destructionGS->maxVoxelDistance, 4.0f);
    EXPECT_EQ(b.destructionGS->collisionStrength, 12.0f);
    // Not named in the nested object above, so a record that was only partly given must be filled
    // up with defaults, not with zeros.
    EXPECT_EQ(b.destructionGS->minCollisionMag, 0.35f) << "fields the file leaves out keep their defaults";
    EXPECT_EQ(b.destructionFNRS->minFragmentSize, 3);
    EXPECT_EQ(b.destructionFNRS->maxFragmentSize, 10);
    EXPECT_EQ(defaults->maxVoxelDistance, 10.0f) << "reading made a record of the building's own";

    struct Bad {
        const char* json;
        const char* names;
    };
    // Four kinds of mistake: an unknown enum name, a misspelt key inside a record, a number where
    // a record belongs, and text where a number belongs.
    const Bad bad[] = {
        {R"({"pivotType": "Middle"})", "pivotType"},
        {R"({"destructionGS": {"maxVoxelDistanse": 4}})", "maxVoxelDistanse"},
        {R"({"destructionGS": 4})", "destructionGS"},
        {R"({"loadingTime": "soon"})", "loadingTime"},
    };
    for (const Bad& c : bad) {
        std::string error = read(c.json, b);
        // An accepted value gives an empty string, in which nothing is found, so these checks also
        // prove that the data was refused. The error must name both the file and the field.
        EXPECT_NE(error.find("Building.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.names), std::string::npos) << error;
    }
}

// Jobs on real workers from here on.

TEST_F(VoxelObjectTest, OverlappingMeshRoutinesEachFinishWithTheirOwnBuilder) {
    engine::JobSystem::SetInlineMode(false);
    // 64,000 cells give the workers enough to do for several builds to overlap.
    auto path = WriteVox("overlap", {SpeckledModel(40, 40, 40, 0.5f, 11u)});
    engine::LogCapture log;
    VoxelObject* b = Building("B", path, [](VoxelObject& v) {
        v.loadingTime = 40;
        v.isResetable = true;
        v.generationType = VoxelObject::GenerationType::Fast;
        v.scheduleParallel = true;
        v.createCollider = false;
    });
    // The first build and two hits' rebuilds can all be in flight at once.
    b->AddDestruction(1.0f, b->GridToScene({10, 10, 10}), Vector3::up);
    b->AddDestruction(1.0f, b->GridToScene({30, 10, 10}), Vector3::up);
    // Waits for the builds and for the recalculation routine, since either can outlast the other.
    // The cap of 200 frames turns a build that never ends into a failed check below instead of an
    // endless loop.
    for (int frame = 0; frame < 200 && (b->PendingMeshBuilds() > 0 || b->RecalculationRunning()); ++frame) Step();
    EXPECT_EQ(b->PendingMeshBuilds(), 0);
    EXPECT_FALSE(log.Contains("ERROR BUILDING MESH"));
    EXPECT_EQ(MatchesFreshMesh(*b), "");
}

TEST_F(VoxelObjectTest, TeardownWithJobsInFlightReleasesEveryBuilder) {
    engine::JobSystem::SetInlineMode(false);
    auto path = WriteVox("teardown", {SpeckledModel(40, 40, 40, 0.5f, 5u)});
    enum class End { DestroyObject, Reset, ForceJobDispose, Quit };
    for (End end : {End::DestroyObject, End::Reset, End::ForceJobDispose, End::Quit}) {
        // The false at the end leaves the first build to the Step below, so the hit arrives while
        // that build may still be running.
        VoxelObject* b = Building("B", path, [](VoxelObject& v) {
            v.loadingTime = 40;
            v.isResetable = true;
            v.generationType = VoxelObject::GenerationType::Normal;
            v.scheduleParallel = true;
            v.createCollider = false;
        }, false);
        Step();  // the first build starts
        b->AddDestruction(2.0f, b->GridToScene({30, 30, 30}), Vector3::up);
        switch (end) {
        case End::DestroyObject:
            engine::Destroy(&b->GetGameObject());
            // The object is gone after this, so the case leaves by continue: touching b for the
            // checks below would read freed memory.
            Step(2);
            continue;
        case End::Reset:
            b->ResetModel(false);
            break;
        case End::ForceJobDispose:
            // The count must be zero at once, with no frame in between. The reset that follows
            // starts a fresh build, which shows that the building still works and gives the final
            // comparison a mesh.
            b->ForceJobDispose();
            EXPECT_EQ(b->PendingMeshBuilds(), 0);
            b->ResetModel(false);
            break;
        case End::Quit:
            world.NotifyApplicationQuit();
            EXPECT_EQ(b->PendingMeshBuilds(), 0);
            b->ResetModel(false);
            break;
        }
        for (int frame = 0; frame < 200 && b->PendingMeshBuilds() > 0; ++frame) Step();
        EXPECT_EQ(MatchesFreshMesh(*b), "");
        ClearScene();
    }
    // A whole world going away with a build still running.
    {
        // GameObject::Create takes no world, so the new object goes into the current one, which is
        // inner from here to the end of the block.
        engine::World inner;
        auto* object = engine::GameObject::Create("Inner");
        auto* b = object->AddComponent<VoxelObject>();
        // Set after AddComponent but before the first frame, which is when the build starts.
        b->path = path;
        b->loadingTime = 40;
        b->createCollider = false;
        inner.Step(1.0f / 60.0f);
        b->destructible = true;
        // The block ends right after this hit, so the world is destroyed with jobs under way.
        // There is nothing to compare; the case passes if the teardown neither crashes nor hangs.
        b->AddDestruction(2.0f, b->GridToScene({30, 30, 30}), Vector3::up);
    }
}

namespace {

// A model file that is missing and a fragment file cut short are each said once, on one line naming the
// file; a whole fragment file says nothing.
TEST_F(VoxelObjectTest, AMissingModelOrAShortFragmentFileIsSaidInOneLine) {
    const std::string shipped = std::string(RAZORLINE_CONTENT_DIR) + "/StreamingAssets/Buildings/";
    // Only the model goes into the test's folder. The fragment text stays in memory and is handed
    // to ProcessFragments directly, so each case can cut it to its own length.
    std::filesystem::copy_file(shipped + "house.vox", folder / "StreamingAssets/Buildings/house.vox");
    // Binary mode keeps the bytes as they are on every platform, so the share kept is a share of
    // the real file.
    std::ifstream in(shipped + "house_0.txt", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string fragments((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as empty text, which would make the whole and the cut
    // case the same.
    ASSERT_FALSE(fragments.empty());

    struct Case {
        const char* name;
        const char* path;
        double kept;          // the share of the fragment file read; 0 reads none
        const char* warning;  // nullptr: no warning
    };
    // The expected texts are only the start of the message and are looked up as substrings, so
    // counts and details after them may change freely.
    const Case cases[] = {
        {"missing model", "Buildings/nowhere.vox", 0.0, "File with path Buildings/nowhere.vox not found! (voxel"},
        {"whole fragment file", "Buildings/house.vox", 1.0, nullptr},
        {"fragment file cut in half", "Buildings/house.vox", 0.5,
         "Buildings/house_0.txt covers "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        // The first case expects its one warning from this call alone, as its share of 0 skips
        // ProcessFragments.
        VoxelObject* b = Building(c.name, c.path, {}, true);
        if (c.kept > 0.0)
            b->ProcessFragments(fragments.substr(0, size_t(double(fragments.size()) * c.kept)),
                                "Buildings/house_0.txt");
        auto lines = log.Lines();
        int warnings = 0;
        for (const auto& line : lines) {
            // Applies to lines of each level, not just warnings: a message broken over two lines
            // would lose the file name on one of them.
            EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
            if (line.level != engine::LogLevel::Warning) continue;
            ++warnings;
            if (c.warning) {
                EXPECT_NE(line.text.find(c.warning), std::string::npos) << line.text;
            }
        }
        // Exactly one warning for a broken case, so a message repeated for each missing fragment
        // fails, and none for the whole file.
        EXPECT_EQ(warnings, c.warning ? 1 : 0);
        ClearScene();
    }
}

}  // namespace
