/*
 * Checks how loose voxels become bodies of their own, from the grid cut around them, through mesh
 * and collider, to fragments that a building releases and puts back. The early tests call the grid
 * and the pieces directly; the later ones go through a whole building made by the fixture and a
 * fragment file written beforehand. Results are read back from the child "VoxelModel 1", which
 * holds both mesh and colliders. Work put off to a later frame, destruction included, shows only
 * after Step(), so the order of building, stepping and checking matters.
 */
#include "VoxelWorld.h"

#include "game/voxel/FragmentBody.h"
#include "game/voxel/VoxelFragment.h"
#include "game/voxel/VoxelStruct.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace Shardwell;
using namespace ShardwellTest;
using engine::Vector3;

namespace {

class FragmentBodyTest : public VoxelWorld {};

// Positions are cell coordinates and colour channels run from 0 to 255; Grid() divides the
// channels by 255, so the default red of 200 is read back as 200 / 255.
PlacedVoxel At(float x, float y, float z, float r = 200, float g = 100, float b = 50) {
    return PlacedVoxel{{x, y, z}, {r, g, b, 255}, {}};
}

// Gives null when the child, its filter or the mesh is absent, so a test can also use it to ask
// whether a delayed build has finished. The pointer does not own the mesh: fetch it again after a
// Step().
const engine::Mesh* BodyMesh(const engine::GameObject& body) {
    engine::Transform* child = body.GetTransform().Find("VoxelModel 1");
    if (!child) return nullptr;
    auto* filter = child->GetGameObject().GetComponent<engine::MeshFilter>();
    return filter ? filter->SharedMesh().get() : nullptr;
}

}  // namespace

// Each axis runs from its smallest to its largest coordinate, with 2 as the least length. The
// diagonal spans x 1..3, y 5..8 and z 9..12, so its lengths are 3, 4 and 4, and the voxel at (2,
// 5, 12) lands in (1, 0, 3).
TEST_F(FragmentBodyTest, BodyGridStartsAtThePiecesCornerWithTwoCellsAtLeast) {
    struct Case {
        const char* name;
        std::vector<PlacedVoxel> voxels;
        Int3 length;
        std::vector<Int3> cells;  // where the voxels land in the body grid
    };
    const Case cases[] = {
        {"a single voxel", {At(7, 3, 2)}, {2, 2, 2}, {{0, 0, 0}}},
        {"two along x", {At(4, 4, 4), At(6, 4, 4)}, {3, 2, 2}, {{0, 0, 0}, {2, 0, 0}}},
        {"a diagonal", {At(1, 5, 9), At(3, 8, 9), At(2, 5, 12)}, {3, 4, 4}, {{0, 0, 0}, {2, 3, 0}, {1, 0, 3}}},
    };
    for (const Case& c : cases) {
        // Grid() shifts the positions it is given, so it works on a copy and the const case keeps
        // its own.
        std::vector<PlacedVoxel> voxels = c.voxels;
        Int3 length;
        VoxelData grid = FragmentBody::Grid(voxels, length);
        EXPECT_EQ(length, c.length) << c.name;
        EXPECT_EQ(grid.Size, c.length) << c.name;
        EXPECT_EQ(grid.Blocks->ActiveCount(), int(c.cells.size())) << c.name;
        for (size_t k = 0; k < c.cells.size(); ++k) {
            const Int3 p = c.cells[k];
            // The order of the voxels must survive as well: entry k is still the voxel that was
            // put in at k.
            EXPECT_EQ(voxels[k].Position, (Vector3{float(p.x), float(p.y), float(p.z)}))
                << c.name << ": positions are shifted in place";
            const Voxel& v = (*grid.Blocks)[grid.To1D(p.x, p.y, p.z)];
            EXPECT_TRUE(v.active) << c.name;
            EXPECT_EQ(v.color, (engine::Color{200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1})) << c.name;
        }
    }
}

TEST_F(FragmentBodyTest, AVoxelThatFitsNowhereIsSkippedWithAnError) {
    // The NaN stands between two good voxels, so the last one shows that the loop goes on after
    // the error, and both show that the NaN did not spoil the corner they are measured from.
    std::vector<PlacedVoxel> voxels{At(2, 2, 2), At(std::nanf(""), 0, 0), At(3, 2, 2)};
    engine::LogCapture log;
    Int3 length;
    VoxelData grid = FragmentBody::Grid(voxels, length);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error: Position"));
    EXPECT_EQ(grid.Blocks->ActiveCount(), 2) << "the others are still placed";
}

TEST_F(FragmentBodyTest, FragmentBuildsHiddenWhereItLies) {
    engine::GameObject* object = engine::GameObject::Create("Piece");
    // The position has to be set before the build, because BuildObject() records it as
    // startPosition, the place ResetFrag() returns to.
    object->GetTransform().SetPosition({3, 1, -2});
    auto* fragment = object->AddComponent<VoxelFragment>();
    // The list {42} is kept as given in the fragment field and has no bearing on the voxel's
    // place; the last argument is the building, and this piece has none.
    ASSERT_TRUE(fragment->BuildObject({At(7, 3, 2)}, {42}, nullptr, nullptr));
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(fragment->length, (Int3{2, 2, 2}));
    EXPECT_EQ(fragment->fragment, std::vector<int>{42});
    EXPECT_EQ(fragment->startPosition, (Vector3{3, 1, -2}));
    EXPECT_EQ(fragment->builder, nullptr) << "the builder is gone once the mesh is taken";
    const engine::Mesh* mesh = BodyMesh(*object);
    ASSERT_TRUE(mesh);
    // Faces do not share vertices: 6 quads of 4 make 24 vertices, and 6 quads of 2 triangles make
    // the 36 indices checked next.
    EXPECT_EQ(mesh->VertexCount(), 24) << "one cube: 6 quads";
    EXPECT_EQ(mesh->Triangles().size(), 36u);
    // The body's origin is the centre of its one cube.
    engine::Transform& child = object->GetTransform().Find("VoxelModel 1")->GetGameObject().GetTransform();
    // The grid is 2 x 2 x 2 but only one cell is filled, so the bounds enclose that cube alone.
    // Their centre is in the child's space and must go through its transform before it can be
    // compared with the scene position.
    const engine::Bounds b = mesh->GetBounds();
    const Vector3 centre = child.TransformPoint(b.center);
    EXPECT_NEAR((centre - Vector3{3, 1, -2}).Magnitude(), 0.0f, 1e-5f);
    auto* collider = child.GetGameObject().GetComponent<engine::MeshCollider>();
    ASSERT_TRUE(collider);
    EXPECT_TRUE(collider->Convex());
    EXPECT_TRUE(collider->Mesh());

    // Released, moved and turned, then put back.
    object->SetActive(true);
    object->GetTransform().SetPositionAndRotation({9, 9, 9}, engine::Quaternion::Euler(30, 40, 50));
    // The Rigidbody arrives only after the build, so ResetFrag() has to find it at the time of the
    // call for the velocity check below to hold.
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetVelocity({5, 0, 0});
    fragment->ResetFrag();
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(object->GetTransform().Position(), (Vector3{3, 1, -2}));
    EXPECT_EQ(object->GetTransform().Rotation(), engine::Quaternion::identity);
    EXPECT_EQ(body->Velocity(), Vector3::zero) << "a put-back fragment rests";
}

// The only voxel has a NaN position, so the grid stays empty and there is nothing to mesh.
// BuildObject() then returns false and the object goes away with the next step.
TEST_F(FragmentBodyTest, AnEmptyFragmentIsDestroyed) {
    engine::GameObject* object = engine::GameObject::Create("Piece");
    auto* fragment = object->AddComponent<VoxelFragment>();
    engine::LogCapture log;
    EXPECT_FALSE(fragment->BuildObject({At(std::nanf(""), 0, 0)}, {0}, nullptr, nullptr));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Meshbuilder returned invalid fragment Mesh!"));
    // The reference is taken while the object still exists; after the step the raw pointer may
    // dangle, and only the Ref can be asked.
    engine::Ref<engine::GameObject> ref(object);
    Step();
    EXPECT_FALSE(ref.IsAlive());
}

// Without delay the mesh is there when BuildObject() returns; with delay IsBuilding() stays true
// until the next step. The length is known at once in both cases.
TEST_F(FragmentBodyTest, RunTimePieceBuildsAtOnceOrAFrameLater) {
    auto path = WriteVox("origin", {SolidModel(2, 2, 2)});
    VoxelObject* building = Building("B", path);
    struct Case {
        const char* name;
        bool delay;
        bool origin;
        bool showEarly;  // the building shows its new mesh before the piece's own mesh is ready
    };
    const Case cases[] = {
        {"at once, no origin", false, false, false},
        {"at once, with origin", false, true, false},
        {"a frame later, no origin", true, false, false},
        {"a frame later, with origin", true, true, false},
        {"shown before its own hide", true, false, true},
    };
    for (const Case& c : cases) {
        engine::GameObject* object = engine::GameObject::Create("Piece");
        auto* piece = object->AddComponent<VoxelStruct>();
        // The voxels are given out of order, 4, 6, 5 along x, yet fill one unbroken row of length
        // 3; y and z are raised to the least length of 2.
        piece->BuildObject({At(4, 4, 4), At(6, 4, 4), At(5, 4, 4)}, nullptr, engine::Allocator::TempJob, c.delay,
                           c.origin ? building : nullptr);
        EXPECT_EQ(BodyMesh(*object) != nullptr, !c.delay) << c.name;
        EXPECT_EQ(piece->IsBuilding(), c.delay) << c.name;
        EXPECT_EQ(piece->length, (Int3{3, 2, 2})) << c.name;
        // Called while the mesh is still pending: the finished build must not hide the object
        // again afterwards.
        if (c.showEarly) piece->ShowWithBuilding();
        Step();  // a piece without origin is gone from here on
        const engine::Mesh* mesh = BodyMesh(*object);
        ASSERT_TRUE(mesh) << c.name;
        EXPECT_EQ(mesh->VertexCount(), 24) << c.name << ": one row of one colour, 6 quads";
        // Hidden until the building shows it, unless the building already did.
        EXPECT_EQ(object->ActiveSelf(), !c.delay || c.showEarly) << c.name;
        // The component outlives the build only when there is a building to refer back to, so it
        // is looked up again here and the old pointer is not used.
        EXPECT_EQ(object->GetComponent<VoxelStruct>() != nullptr, c.origin) << c.name;
        if (c.origin) {
            EXPECT_EQ(object->GetComponent<VoxelStruct>()->voxOrigin.Get(), building) << c.name;
        }
        // Destruction takes effect with the step, so the step keeps this piece from lasting into
        // the next case.
        engine::Destroy(object);
        Step();
    }
}

// Entries are split at ';' and cells at ','. The number in a body's name is the entry's place in
// the file, counting skipped entries: "0,1;;2" gives fragments 0 and 2. Warnings add up:
// "0,99;1,-1;2" has two dropped indices and leaves out cell 3, which makes 3.
TEST_F(FragmentBodyTest, FragmentFileEntriesBecomeHiddenBodies) {
    // 4 x 1 x 1 row; cells 0..3.
    auto path = WriteVox("row", {SolidModel(4, 1, 1)});
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> bodies;  // names, in set order
        std::vector<std::vector<int>> cells;
        int warnings;
    };
    const Case cases[] = {
        // A file leaving a voxel of the model out is also said (once): it may have been cut short.
        {"empty entry skipped", "0,1;;2", {"Tower Fragment 0", "Tower Fragment 2"}, {{0, 1}, {2}}, 1},
        {"blanks and a closing line break", " 0 , 1 ; \n;3;2\n", {"Tower Fragment 0", "Tower Fragment 2", "Tower Fragment 3"},
         {{0, 1}, {3}, {2}}, 0},
        {"a bad entry is skipped, the building stands", "0,x;1;2,3", {"Tower Fragment 1", "Tower Fragment 2"},
         {{1}, {2, 3}}, 2},
        {"an index past the grid is dropped", "0,99;1,-1;2", {"Tower Fragment 0", "Tower Fragment 1", "Tower Fragment 2"},
         {{0}, {1}, {2}}, 3},
    };
    for (const Case& c : cases) {
        // The file is written before the building is made, since it is read during the build; each
        // case overwrites the text of the one before.
        WriteText("Buildings/row_0.txt", c.text);
        engine::LogCapture log;
        VoxelObject* b = Building("Tower", path,
                                  [](VoxelObject& v) { v.destructionType = VoxelObject::DestructionType::PreCalculatedFragments; });
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings) << c.name;
        EXPECT_FALSE(log.Contains("No Fragment File found")) << c.name;
        EXPECT_EQ(MatchesFreshMesh(*b), "") << c.name << ": the building is built whatever the file held";
        ASSERT_TRUE(b->FragmentParent()) << c.name;
        EXPECT_EQ(b->FragmentParent()->GetTransform().Parent(), &b->MeshChild()->GetTransform());
        ASSERT_EQ(b->Fragments().size(), c.bodies.size()) << c.name;
        for (size_t k = 0; k < c.bodies.size(); ++k) {
            VoxelFragment* f = b->Fragments()[k].Get();
            ASSERT_TRUE(f);
            EXPECT_EQ(f->Name(), c.bodies[k]) << c.name;
            EXPECT_EQ(f->fragment, c.cells[k]) << c.name;
            EXPECT_EQ(f->voxOrigin.Get(), b);
            EXPECT_FALSE(f->GetGameObject().ActiveSelf());
            EXPECT_EQ(f->GetTransform().Parent(), &b->FragmentParent()->GetTransform());
            // It lies where its first cell is in the building.
            Int3 p = b->Data().To3D(*std::min_element(f->fragment.begin(), f->fragment.end()));
            // The first cell is the one with the lowest grid index, whatever the order in the file
            // entry.
            EXPECT_NEAR((f->GetTransform().Position() - b->GridToScene({float(p.x), float(p.y), float(p.z)})).Magnitude(),
                        0.0f, 1e-5f);
            auto* body = f->GetComponent<engine::Rigidbody>();
            ASSERT_TRUE(body);
            // A mass of 10 is shared evenly over the row's 4 cells, 2.5 for each, so a fragment of
            // cells 0 and 1 weighs 5.
            EXPECT_FLOAT_EQ(body->Mass(), 10.0f / 4.0f * float(f->fragment.size()));
        }
        ClearScene();
    }
}

// No fragment file is written for this model, so the building warns and cuts itself up. The checks
// together prove a partition: each listed cell is filled, none is listed twice, and their number
// equals the voxel count.
TEST_F(FragmentBodyTest, WithoutAFileTheBuildingCarvesItsOwn) {
    auto path = WriteVox("carved", {SpeckledModel(9, 7, 8, 0.7f, 3u)});
    engine::LogCapture log;
    VoxelObject* b = Building("B", path, [](VoxelObject& v) {
        v.destructionType = VoxelObject::DestructionType::PreCalculatedFragments;
    });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No Fragment File found"));
    std::set<int> seen;
    for (const auto& ref : b->Fragments()) {
        ASSERT_TRUE(ref);
        for (int cell : ref->fragment) {
            EXPECT_TRUE((*b->Data().Blocks)[cell].active);
            // insert() reports false in second when the cell is already in the set, which catches
            // an overlap at the cell where it happens.
            EXPECT_TRUE(seen.insert(cell).second) << "cell " << cell << " in two fragments";
        }
    }
    EXPECT_EQ(int(seen.size()), b->GetVoxelCount()) << "every filled cell is in one fragment";
    // Numbered in carving order.
    for (size_t k = 0; k < b->Fragments().size(); ++k)
        EXPECT_EQ(b->Fragments()[k]->Name(), "B Fragment " + std::to_string(k));
}

TEST_F(FragmentBodyTest, ResetPutsReleasedFragmentsBack) {
    auto path = WriteVox("back", {SolidModel(6, 6, 6)});
    VoxelObject* b = Building("B", path, [](VoxelObject& v) {
        v.destructionType = VoxelObject::DestructionType::PreCalculatedFragments;
        v.isResetable = true;
    });
    std::vector<Vector3> starts;
    // The start positions are taken before the hit and matched by index later, so the order of
    // Fragments() must not change through a hit or a reset.
    for (const auto& f : b->Fragments()) starts.push_back(f->GetTransform().Position());
    b->AddDestruction(1.0f, b->GridToScene({0, 0, 0}), Vector3::up);
    // Without these steps the released fragments would still lie at their starts, and the position
    // check after the reset would prove nothing.
    Step(20);  // the released ones fall
    int released = 0;
    for (const auto& f : b->Fragments()) released += f->GetGameObject().ActiveSelf() ? 1 : 0;
    // Fragments are built hidden, so an active one has been released. With none released, the rest
    // of the test would pass without testing a reset.
    ASSERT_GT(released, 0);
    b->ResetModel(true);
    for (size_t k = 0; k < b->Fragments().size(); ++k) {
        VoxelFragment* f = b->Fragments()[k].Get();
        EXPECT_FALSE(f->GetGameObject().ActiveSelf());
        EXPECT_EQ(f->GetTransform().Parent(), &b->FragmentParent()->GetTransform());
        EXPECT_NEAR((f->GetTransform().Position() - starts[k]).Magnitude(), 0.0f, 1e-4f);
    }
    EXPECT_EQ(b->GetVoxelCount(), b->InitialVoxelCount());
    // And the next hit releases them again.
    b->AddDestruction(1.0f, b->GridToScene({0, 0, 0}), Vector3::up);
    // Counted without a step, so the release has to happen inside AddDestruction() itself. The
    // same hit on the restored building must free as many fragments as the first time.
    int again = 0;
    for (const auto& f : b->Fragments()) again += f->GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(again, released);
}

namespace {

// Keeps the order of the cells and gives all of them the same colour.
std::vector<PlacedVoxel> Cells(const std::vector<Int3>& cells) {
    std::vector<PlacedVoxel> out;
    for (const Int3& c : cells) out.push_back(At(float(c.x), float(c.y), float(c.z)));
    return out;
}

bool Has(const std::vector<Int3>& cells, int x, int y, int z) {
    for (const Int3& c : cells)
        if (c.x == x && c.y == y && c.z == z) return true;
    return false;
}

}  // namespace

// Boxes need not cover the whole piece. The stair has 6 cells: a 2 x 2 box takes 4, a second box
// takes one of the two single cells left, and the other stays out, giving 2 boxes and 5 cells.
TEST_F(FragmentBodyTest, CoverBoxesHoldOnlyFilledCellsLargestFirst) {
    struct Case {
        const char* name;
        std::vector<Int3> cells;
        size_t boxes;
        int covered;  // cells in the boxes
    };
    const Case cases[] = {
        {"a box", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 1, 4},
        {"an L", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 2, 0}}, 2, 5},
        {"a notch", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}}, 2, 4},
        {"a stair of three steps", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}}, 2, 5},
        {"a cross in space", {{1, 1, 1}, {0, 1, 1}, {2, 1, 1}, {1, 0, 1}, {1, 2, 1}, {1, 1, 0}, {1, 1, 2}}, 2, 4},
    };
    for (const Case& c : cases) {
        std::vector<PlacedVoxel> voxels = Cells(c.cells);
        Int3 length;
        // Every case starts at 0 on each axis, so Grid() shifts nothing and box coordinates can be
        // compared directly with the listed cells.
        const VoxelData grid = FragmentBody::Grid(voxels, length);
        const std::vector<FragmentBody::CellBox> boxes = FragmentBody::CoverBoxes(grid);
        EXPECT_EQ(boxes.size(), c.boxes) << c.name;
        std::set<int> seen;
        int covered = 0;
        for (size_t k = 0; k < boxes.size(); ++k) {
            const FragmentBody::CellBox& b = boxes[k];
            if (k > 0) {
                // Equal sizes may follow each other; only a larger box after a smaller one breaks
                // the order.
                EXPECT_LE(b.Cells(), boxes[k - 1].Cells()) << c.name;
            }
            // Both first and last belong to the box, so a box of a single cell has them equal.
            for (int z = b.first.z; z <= b.last.z; ++z)
                for (int y = b.first.y; y <= b.last.y; ++y)
                    for (int x = b.first.x; x <= b.last.x; ++x) {
                        EXPECT_TRUE(Has(c.cells, x, y, z)) << c.name << ": box over an empty cell " << x << y << z;
                        EXPECT_TRUE(seen.insert(grid.To1D(x, y, z)).second) << c.name << ": boxes share a cell";
                        ++covered;
                    }
        }
        EXPECT_EQ(covered, c.covered) << c.name;
    }
}

// A carved piece of a building set for boxes collides only where its cells are; a piece that is a box,
// or one of a building not set for boxes, keeps its hull. Rays come in along grid -z (the child turns
// grid z into scene y) over each column of a 3 x 3 x 1 grid.
TEST_F(FragmentBodyTest, ACarvedFragmentCollidesInsideItsCells) {
    const std::vector<Int3> L{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    struct Case {
        const char* name;
        std::vector<Int3> cells;
        bool boxes;  // the building's setting
        bool hull;
    };
    const Case cases[] = {
        {"an L", L, true, false},
        {"a notch", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}}, true, false},
        {"a T", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 2, 0}}, true, false},
        {"a slab", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}, true, true},
        {"an L of a building without boxes", L, false, true},
    };
    const std::string path = WriteVox("origin", {SolidModel(2, 2, 2)});
    for (const Case& c : cases) {
        // Clearing comes first because the hull case leaves the loop body early through continue
        // and would skip a clearing at the end.
        ClearScene();
        VoxelObject* building = Building("B", path, [&](VoxelObject& v) { v.fragmentBoxes = c.boxes; });
        engine::GameObject* object = engine::GameObject::Create("Piece");
        object->GetTransform().SetPosition({10, 2, -3});
        auto* fragment = object->AddComponent<VoxelFragment>();
        ASSERT_TRUE(fragment->BuildObject(Cells(c.cells), {0}, nullptr, building)) << c.name;
        engine::GameObject& child = object->GetTransform().Find("VoxelModel 1")->GetGameObject();
        EXPECT_EQ(child.GetComponent<engine::MeshCollider>() != nullptr, c.hull) << c.name;
        EXPECT_EQ(child.GetComponents<engine::BoxCollider>().empty(), c.hull) << c.name;
        // The build leaves the piece hidden, and the rays can only meet it once it is active.
        object->SetActive(true);
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetKinematic(true);
        body->SetMass(float(c.cells.size()));
        const engine::Transform& t = child.GetTransform();
        if (c.hull && !c.boxes) continue;  // its hull reaches past its cells, as it always did
        // Samples fall at -0.2, 0.3, 0.8, 1.3, 1.8 and 2.3: two per cell on each axis, none on a
        // border between cells, where rounding could pick either side.
        for (float gx = -0.2f; gx <= 2.3f; gx += 0.5f)
            for (float gy = -0.2f; gy <= 2.3f; gy += 0.5f) {
                // Cells are centred on whole numbers and reach half a unit each way, so rounding
                // names the cell under the ray: 1.3 belongs to cell 1, 1.8 to cell 2.
                const int x = int(std::lround(gx)), y = int(std::lround(gy));
                const Vector3 from = t.TransformPoint({gx, gy, 5.0f});
                // The direction comes from two transformed points, so it follows the child's
                // rotation without spelling it out here.
                const Vector3 dir = (t.TransformPoint({gx, gy, 0.0f}) - from).Normalized();
                engine::RaycastHit hit;
                const bool met = engine::Physics::Get().Raycast(engine::Ray(from, dir), hit, 20.0f);
                if (Has(c.cells, x, y, 0)) {
                    EXPECT_TRUE(met) << c.name << " at " << gx << ", " << gy;
                    if (met) {
                        // The ray starts at grid z 5 and the cell's face is at 0.5, which leaves
                        // 4.5.
                        EXPECT_NEAR(hit.distance, 4.5f, 0.02f) << c.name << ": on the cell's face";
                    }
                } else {
                    EXPECT_FALSE(met) << c.name << ": met in the empty cell " << x << ", " << y;
                }
            }
        if (!c.hull) {
            // The cells' own centre of mass: every cell is in a box here.
            Vector3 centre = Vector3::zero;
            // Each cell counts the same. For the L the x values 0, 1, 2, 0, 0 average to 0.6, and
            // so do the y values.
            for (const Int3& cell : c.cells) centre = centre + Vector3{float(cell.x), float(cell.y), float(cell.z)};
            centre = t.TransformPoint(centre / float(c.cells.size()));
            EXPECT_NEAR((body->WorldCenterOfMass() - centre).Magnitude(), 0.0f, 1e-4f) << c.name;
            EXPECT_EQ(body->Mass(), float(c.cells.size())) << c.name;
        }
    }
}
