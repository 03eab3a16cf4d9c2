/*
 * Builds small, seeded and worst-case voxel grids, meshes them in every variant and checks the
 * result in two ways: quad for quad against the plain reference mesher, and against facts worked
 * out by hand, such as quad counts, face coverage and index width. Most tests go through Mesh(),
 * which runs one variant and can report how many slices were really meshed. The tests on
 * snapshots, repeated takes and disposal drive Mesher directly, through Start, Take and Dispose. A
 * grid carries meshing state from one build to the next, so the order of builds and edits on the
 * same grid matters in the rebuild and dispose tests.
 */
#include "MeshTestSupport.h"
#include "ReferenceMesher.h"

#include "game/voxel/Mesher.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <tuple>

using namespace Shardwell;
using namespace ShardwellTest;
using engine::Color;
using engine::Vector3;

namespace {

// Cells are named by linear index and the ones not listed stay empty. Colours go in on the 0 to
// 255 scale but are stored from 0 to 1: kRed comes back from the mesher as {1, 0, 0, 1}.
VoxelData Grid(Int3 size, std::initializer_list<std::pair<int, Color>> cells) {
    VoxelData g = VoxelData::Empty(size);
    for (auto& [index, color255] : cells) g.Blocks->Set(index, Voxel(color255, true));
    return g;
}

const Color kRed{255, 0, 0, 255};
const Color kBlue{0, 0, 255, 255};

// The reference is built once per grid and each variant is compared with it, quad order included
// only where Ordered(v) says it is fixed. The ASSERT leaves this helper, not the calling test, so
// a caller goes on to its next grid and still runs its own cleanup.
void ExpectAllVariantsMatchReference(const VoxelData& grid, const std::string& what) {
    VoxelMeshData expected = ReferenceMesh(ReferenceQuads(grid));
    for (Variant v : kAllVariants) {
        auto mesh = Mesh(grid, v);
        ASSERT_TRUE(mesh) << what << ", " << Name(v);
        EXPECT_EQ(CompareMeshes(expected, *mesh, Ordered(v)), "") << what << ", " << Name(v);
    }
}

}  // namespace

// The counts here are worked out by hand, so they also check the reference mesher, which the last
// call in the loop holds against the same variants.
TEST(Mesher, SmallGridsGiveTheirKnownQuads) {
    struct Case {
        const char* name;
        VoxelData grid;
        size_t quads;
    };
    // A filled row has 4 long sides and 2 ends. In one colour each long side merges into one quad,
    // 4 + 2 = 6. With alternating colours each of the 4 cells keeps its own 4 side faces, 16 + 2 =
    // 18. Faces between two filled cells give no quad even when their colours differ. Index 26 is
    // the last cell of the 27, the corner where all three coordinates are 2.
    Case cases[] = {
        {"no filled cell", VoxelData::Empty({3, 3, 3}), 0},
        {"one cell", Grid({1, 1, 1}, {{0, kRed}}), 6},
        {"row of one colour", Grid({4, 1, 1}, {{0, kRed}, {1, kRed}, {2, kRed}, {3, kRed}}), 6},
        {"row of alternating colours", Grid({4, 1, 1}, {{0, kRed}, {1, kBlue}, {2, kRed}, {3, kBlue}}), 18},
        {"cell on the upper boundary", Grid({3, 3, 3}, {{26, kBlue}}), 6},
    };
    for (const Case& c : cases) {
        for (Variant v : kAllVariants) {
            auto mesh = Mesh(c.grid, v);
            ASSERT_TRUE(mesh) << c.name;
            // Quads share no vertices: each brings 4 of its own and 6 indices, even where two
            // quads meet at an edge.
            EXPECT_EQ(size_t(mesh->vertices.Length()), 4 * c.quads) << c.name << ", " << Name(v);
            EXPECT_EQ(size_t(mesh->triangles.Length()), 6 * c.quads) << c.name << ", " << Name(v);
            EXPECT_EQ(mesh->IsEmpty(), c.quads == 0) << c.name;
        }
        ExpectAllVariantsMatchReference(c.grid, c.name);
    }
}

// Cell centres lie on whole coordinates, so cell 0 reaches from -0.5 to 0.5 on each axis. The
// coverage test further down relies on this when it turns corners back into cells.
TEST(Mesher, SingleCellFacesLieAtHalfUnits) {
    auto mesh = Mesh(Grid({1, 1, 1}, {{0, kRed}}), Variant::Safe);
    ASSERT_TRUE(mesh);
    for (const Vector3& p : mesh->vertices)
        for (int d = 0; d < 3; ++d) EXPECT_EQ(std::fabs(p[d]), 0.5f);
    EXPECT_EQ(mesh->bounds.Min(), (Vector3{-0.5f, -0.5f, -0.5f}));
    EXPECT_EQ(mesh->bounds.Max(), (Vector3{0.5f, 0.5f, 0.5f}));
    for (const Color& c : mesh->colors) EXPECT_EQ(c, (Color{1, 0, 0, 1}));
}

// Two colours within the equality tolerance count as one for merging, yet the quad must carry the
// exact bits of the cell it starts at, not those of its neighbour.
TEST(Mesher, NearColoursMergeIntoTheStartCellsColour) {
    VoxelData g = Grid({2, 1, 1}, {{0, kRed}, {1, kRed}});
    Voxel twin = (*g.Blocks)[1];
    // The stored colour is already on the 0 to 1 scale, so this is a tiny step in green: enough to
    // make the bits differ, too little to stop the merge.
    twin.color.g += 3e-6f;
    g.Blocks->Set(1, twin);
    // Guards the setup: if the grid had folded the twin into plain red, the checks below would
    // pass without testing anything.
    ASSERT_TRUE(g.Blocks->ExactColorsNeeded());
    for (Variant v : kAllVariants) {
        auto mesh = Mesh(g, v);
        ASSERT_TRUE(mesh);
        // 24 vertices are 6 quads, the count for one merged box. Had the two cells stayed apart,
        // the 4 long sides would split and give 10 quads.
        EXPECT_EQ(size_t(mesh->vertices.Length()), 24u) << Name(v);
    }
    ExpectAllVariantsMatchReference(g, "near twins");
    // The long side quads start at cell 0 and take its exact colour.
    auto mesh = Mesh(g, Variant::Safe);
    for (size_t q = 0; q < size_t(mesh->vertices.Length()) / 4; ++q) {
        // Vertices 0 and 3 of a quad are opposite corners, so x running from -0.5 to 1.5 picks the
        // quads that span both cells and skips the two end caps.
        if (mesh->vertices[int(4 * q)].x == -0.5f && mesh->vertices[int(4 * q + 3)].x == 1.5f) {
            EXPECT_EQ(mesh->colors[int(4 * q)].g, 0.0f);
        }
    }
}

TEST(Mesher, AllVariantsMatchTheReferenceOnSeededGrids) {
    // The sizes put a long axis of 70 and then 130 on x, y and z in turn, so a fault tied to one
    // axis or to long rows shows up. Densities run from sparse to full, and seed 17 adds near-twin
    // colours.
    const GridRecipe recipes[] = {
        {{8, 8, 8}, 0.5f, 1, 1},     {{8, 8, 8}, 0.5f, 3, 2},           {{16, 9, 5}, 0.3f, 2, 3},
        {{5, 16, 9}, 0.7f, 4, 4},    {{9, 5, 16}, 0.9f, 2, 5},          {{70, 3, 4}, 0.6f, 2, 6},
        {{3, 70, 4}, 0.6f, 2, 7},    {{4, 3, 70}, 0.6f, 2, 8},          {{130, 2, 2}, 0.8f, 1, 9},
        {{2, 130, 2}, 0.8f, 1, 10},  {{2, 2, 130}, 0.8f, 1, 11},        {{1, 1, 1}, 1.0f, 1, 12},
        {{1, 1, 100}, 0.5f, 3, 13},  {{20, 20, 20}, 0.05f, 5, 14},      {{20, 20, 20}, 0.95f, 20, 15},
        {{33, 31, 29}, 0.5f, 2, 16}, {{12, 12, 12}, 0.6f, 3, 17, true}, {{64, 64, 2}, 0.99f, 1, 18},
        {{65, 2, 65}, 0.99f, 1, 19},
    };
    for (bool inlineJobs : {false, true}) {
        // The inline switch is static and outlives the test, so it is set back after the loops.
        engine::JobSystem::SetInlineMode(inlineJobs);
        for (const GridRecipe& s : recipes) {
            VoxelData grid = RandomGrid(s);
            ExpectAllVariantsMatchReference(grid, "seed " + std::to_string(s.seed));
        }
    }
    engine::JobSystem::SetInlineMode(false);
}

TEST(Mesher, WorstCasesFitTheQuadArray) {
    // A 3-D checkerboard yields 6 quads per filled cell, twice the size the callers ask for.
    VoxelData checker = VoxelData::Empty({9, 9, 9});
    int filled = 0;
    for (int i = 0; i < checker.CellCount(); ++i) {
        Int3 p = checker.To3D(i);
        // Neighbours along an axis differ by one in x + y + z, so every filled cell has only empty
        // neighbours and shows all 6 faces. No two faces in a plane touch along an edge, so none
        // merge: 365 filled cells give 2190 quads.
        if ((p.x + p.y + p.z) % 2 == 0) {
            checker.Blocks->Set(i, Voxel(kRed, true));
            ++filled;
        }
    }
    // A one-cell-thick wall with a new colour in every cell: nothing merges.
    VoxelData wall = VoxelData::Empty({12, 1, 12});
    for (int i = 0; i < wall.CellCount(); ++i)
        wall.Blocks->Set(i, Voxel(Color{float(i), float(255 - i), 7, 255}, true));
    struct Case {
        const char* name;
        const VoxelData* grid;
        size_t quads;
    };
    // The wall shows 144 faces on each broad side and 12 on each of its 4 rims: 288 + 48 = 336
    // quads.
    for (auto c : {Case{"checkerboard", &checker, size_t(6 * filled)},
                   Case{"varied wall", &wall, 12 * 12 * 2 + 4 * 12}}) {
        for (Variant v : kAllVariants) {
            auto mesh = Mesh(*c.grid, v);
            ASSERT_TRUE(mesh) << c.name << ", " << Name(v);
            EXPECT_EQ(size_t(mesh->vertices.Length()), 4 * c.quads) << c.name << ", " << Name(v);
        }
        ExpectAllVariantsMatchReference(*c.grid, c.name);
    }
}

// Checks the mesh without the reference: each quad is broken back into the cell faces it covers,
// then the grid is walked to see that every exposed face was covered exactly once. A mistake
// shared by the mesher and the reference would still show here.
TEST(Mesher, EveryExposedFaceIsCoveredOnceFacingOutward) {
    for (uint32_t seed : {21u, 22u, 23u}) {
        VoxelData grid = RandomGrid({{11, 13, 7}, 0.5f, 3, seed});
        for (Variant v : kAllVariants) {
            auto mesh = Mesh(grid, v);
            ASSERT_TRUE(mesh);
            // (filled cell, direction) -> times covered
            std::map<std::tuple<int, int, int, int, int>, int> covered;
            for (size_t q = 0; q < size_t(mesh->vertices.Length()) / 4; ++q) {
                const Vector3* c =
                    mesh->vertices.Data() + 4 * q;  // bottom-left, bottom-right, top-left, top-right
                const uint32_t* t = mesh->triangles.Data() + 6 * q;
                Vector3 n = mesh->normals[int(4 * q)];
                for (int tri = 0; tri < 2; ++tri) {
                    // The indices are absolute positions in the vertex array, not offsets within
                    // the quad.
                    Vector3 a = mesh->vertices[int(t[3 * tri])], b = mesh->vertices[int(t[3 * tri + 1])],
                            e = mesh->vertices[int(t[3 * tri + 2])];
                    // The winding must agree with the stored normal in both triangles, as the
                    // cross product of their edges flips when two corners are swapped.
                    EXPECT_EQ(Vector3::Cross(b - a, e - a).Normalized(), n) << "winding of quad " << q;
                }
                // The normal lies along one axis, so its nonzero component gives d; u and v2 are
                // the two axes the quad spreads over.
                int d = n.x != 0 ? 0 : (n.y != 0 ? 1 : 2);
                int u = (d + 1) % 3, v2 = (d + 2) % 3;
                int dir = n[d] > 0 ? 1 : -1;
                Vector3 lo = Vector3::Min(c[0], c[3]), hi = Vector3::Max(c[0], c[3]);
                // Corners lie half a unit off the cell centres, so adding 0.5 gives the first cell
                // and one past the last: corners at 1.5 and 4.5 cover cells 2, 3 and 4.
                for (int a = int(std::lround(lo[u] + 0.5f)); a < int(std::lround(hi[u] + 0.5f)); ++a)
                    for (int b = int(std::lround(lo[v2] + 0.5f)); b < int(std::lround(hi[v2] + 0.5f)); ++b) {
                        // Along d the cell is half a unit back against the normal: a face at 2.5
                        // belongs to cell 2 when it points up the axis and to cell 3 when it
                        // points down.
                        int p[3];
                        p[u] = a;
                        p[v2] = b;
                        // The filled cell lies behind the face.
                        p[d] = int(std::lround(c[0][d] - 0.5f * float(dir)));
                        // Must come before the lookup below, since To1D of a position off the grid
                        // would not name the right cell.
                        ASSERT_TRUE(grid.Contains(p[0], p[1], p[2]));
                        const Voxel& cell = (*grid.Blocks)[grid.To1D(p[0], p[1], p[2])];
                        ASSERT_TRUE(cell.active) << "quad " << q << " covers an empty cell";
                        EXPECT_EQ(cell.color, mesh->colors[int(4 * q)]);
                        int o[3] = {p[0], p[1], p[2]};
                        o[d] += dir;
                        bool outside = !grid.Contains(o[0], o[1], o[2]);
                        // A face counts as exposed when the cell in front of it is empty or off
                        // the grid.
                        ASSERT_TRUE(outside || !(*grid.Blocks)[grid.To1D(o[0], o[1], o[2])].active)
                            << "quad " << q << " covers a hidden face";
                        covered[{p[0], p[1], p[2], d, dir}]++;
                    }
            }
            int exposed = 0;
            for (int i = 0; i < grid.CellCount(); ++i) {
                if (!(*grid.Blocks)[i].active) continue;
                Int3 p = grid.To3D(i);
                for (int d = 0; d < 3; ++d)
                    for (int dir : {-1, 1}) {
                        Int3 o = p;
                        o[d] += dir;
                        if (grid.Contains(o.x, o.y, o.z) && (*grid.Blocks)[grid.To1D(o.x, o.y, o.z)].active)
                            continue;
                        ++exposed;
                        auto it = covered.find({p.x, p.y, p.z, d, dir});
                        EXPECT_TRUE(it != covered.end() && it->second == 1) << Name(v) << " cell " << i;
                    }
            }
            // With each exposed face already found once, equal sizes mean that the quads cover
            // nothing else.
            EXPECT_EQ(int(covered.size()), exposed) << Name(v);
        }
    }
}

// A request for 32 bits is honoured even for a tiny mesh, and a mesh with too many vertices for 16
// bits gets 32 without asking.
TEST(Mesher, IndexFormatFollowsTheRequestAndTheVertexCount) {
    VoxelData small = Grid({1, 1, 1}, {{0, kRed}});
    VoxelData big = VoxelData::Empty({18, 18, 18});  // checkerboard: 2916 cells, 17496 quads, 69984 vertices
    for (int i = 0; i < big.CellCount(); ++i) {
        Int3 p = big.To3D(i);
        if ((p.x + p.y + p.z) % 2 == 0) big.Blocks->Set(i, Voxel(kBlue, true));
    }
    struct Case {
        const VoxelData* grid;
        bool use32;
        IndexFormat expect;
    };
    for (auto c : {Case{&small, false, IndexFormat::UInt16}, Case{&small, true, IndexFormat::UInt32},
                   Case{&big, false, IndexFormat::UInt32}}) {
        for (Variant v : kAllVariants) {
            auto mesh = Mesh(*c.grid, v, c.use32);
            ASSERT_TRUE(mesh);
            EXPECT_EQ(mesh->indexFormat, c.expect)
                << Name(v) << " with " << size_t(mesh->vertices.Length()) << " vertices";
            uint32_t top = 0;
            for (uint32_t i : mesh->triangles) top = std::max(top, i);
            // The highest index must reach the last vertex. Cut to 16 bits, index 69983 would wrap
            // to 4447 and the maximum would fall short.
            EXPECT_EQ(size_t(top) + 1, size_t(mesh->vertices.Length()));
        }
    }
}

TEST(Mesher, RebuildAfterChangesMeshesOnlyTouchedSlicesAndMatchesAFreshMesh) {
    for (Variant v : kAllVariants) {
        VoxelData grid = RandomGrid({{26, 22, 20}, 0.6f, 4, 31});
        int sliced = 0;
        ASSERT_TRUE(Mesh(grid, v, false, &sliced));
        // An axis of n cells has n + 1 slices, from -1 to n - 1, as both outer sides count. That
        // gives 27 + 23 + 21 = 71, and the first build has to mesh them all.
        const int all = 26 + 22 + 20 + 3;
        EXPECT_EQ(sliced, all) << Name(v);

        struct Step {
            const char* name;
            int cells;
            int maxSlices;
        };
        // Seeded anew for each variant, so all of them go through the same edits.
        std::mt19937 rng(5);
        // A changed cell touches the slice on either side of it on each axis, so one cell costs at
        // most 6. The small blast stays in a box 5 cells wide, which touches 6 slices per axis, 18
        // in all and well under its limit. With no change nothing is meshed again, yet the whole
        // mesh must still come out.
        for (Step step : {Step{"one cell cleared", 1, 6}, Step{"small blast", 20, 3 * 2 * 6},
                          Step{"a third of the grid", 4000, all}, Step{"nothing", 0, 0}}) {
            for (int k = 0; k < step.cells; ++k) {
                int x = step.cells < 100 ? 10 + int(rng() % 5) : int(rng() % 26);
                int y = step.cells < 100 ? 12 + int(rng() % 5) : int(rng() % 22);
                int z = step.cells < 100 ? 3 + int(rng() % 5) : int(rng() % 20);
                int i = grid.To1D(x, y, z);
                // The mix matters: a cell switched off in one step keeps its colour and may be
                // switched on again in a later one, so a rebuild must notice changes of activity
                // as well as of colour.
                switch (rng() % 4) {
                    case 0:
                        grid.Blocks->Clear(i);
                        break;
                    case 1:
                        grid.Blocks->SetActive(i, false);
                        break;  // colour stays
                    case 2:
                        grid.Blocks->Set(i, Voxel(Color{9, 99, 199, 255}, true));
                        break;
                    default:
                        grid.Blocks->SetActive(i, true);
                        break;
                }
            }
            auto mesh = Mesh(grid, v, false, &sliced);
            ASSERT_TRUE(mesh);
            EXPECT_LE(sliced, step.maxSlices) << step.name << ", " << Name(v);
            EXPECT_EQ(CompareMeshes(ReferenceMesh(ReferenceQuads(grid)), *mesh, Ordered(v)), "")
                << step.name << ", " << Name(v);
        }
    }
}

// A started build must give the mesh of the grid as it stood at Start, whatever is written to the
// grid before Take.
TEST(Mesher, JobSeesTheGridAsItWasAtStart) {
    // Writes while the jobs run: every cell of a small grid, or a band of cells in the middle of a grid
    // large enough that its colour ids span several pages.
    struct Case {
        const char* name;
        GridRecipe recipe;
        int first, count;  // cells cleared; count -1: all
    };
    // The band clears cells 24576 to 40959 of 57600, so it begins and ends in the middle of a run
    // of 16384 cells and crosses the border at 32768.
    const Case cases[] = {
        {"all cells", {{24, 24, 24}, 0.5f, 3, 41}, 0, -1},
        {"a band across a page border", {{48, 40, 30}, 0.6f, 4, 43}, 3 * 16384 / 2, 16384},
    };
    for (const Case& c : cases)
        for (bool inlineJobs : {false, true}) {
            engine::JobSystem::SetInlineMode(inlineJobs);
            VoxelData grid = RandomGrid(c.recipe);
            // Worked out before Start, while the grid still holds the cells that the loop below
            // clears.
            VoxelMeshData before = ReferenceMesh(ReferenceQuads(grid));
            Mesher fast;
            Mesher safe;
            fast.Start(grid, MeshMode::Fast, engine::Allocator::Persistent, true);
            safe.Start(grid, MeshMode::Safe, engine::Allocator::Persistent);  // the cache is busy: a private copy
            const int end = c.count < 0 ? grid.CellCount() : c.first + c.count;
            for (int i = c.first; i < end; ++i) grid.Blocks->Clear(i);
            auto a = fast.Take(false);
            auto b = safe.Take(false);
            ASSERT_TRUE(a && b) << c.name;
            EXPECT_EQ(CompareMeshes(before, *a, false), "") << c.name;
            EXPECT_EQ(CompareMeshes(before, *b, true), "") << c.name;
            // The writes made during the builds must not be lost either: a new build of the same
            // grid has to show them, though the builds before it worked from the older state.
            auto after = Mesh(grid, Variant::Safe);
            ASSERT_TRUE(after) << c.name;
            EXPECT_EQ(CompareMeshes(ReferenceMesh(ReferenceQuads(grid)), *after, true), "") << c.name;
            if (c.count < 0) {
                EXPECT_TRUE(after->IsEmpty());
            }
        }
    engine::JobSystem::SetInlineMode(false);
}

TEST(Mesher, BadGridFailsWithTheBuildError) {
    // Three ways to be unusable: 5 cells where the size needs 8, no cell store at all, and a
    // negative size.
    VoxelData mismatched({2, 2, 2}, std::make_shared<VoxelBlocks>(5));
    VoxelData noCells({2, 2, 2}, nullptr);
    VoxelData negative({-1, 2, 2}, std::make_shared<VoxelBlocks>(0));
    for (const VoxelData* g : {&mismatched, &noCells, &negative}) {
        for (Variant v : kAllVariants) {
            // A new capture for each run, so an error logged by one variant can't satisfy the
            // check for the next.
            engine::LogCapture log;
            EXPECT_FALSE(Mesh(*g, v)) << Name(v);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ERROR BUILDING MESH! \n")) << Name(v);
        }
    }
}

TEST(Mesher, TheMeshIsTakenOnce) {
    VoxelData grid = RandomGrid({{5, 5, 5}, 0.5f, 2, 61});
    Mesher normal;
    Mesher fast;
    Mesher safe;
    normal.Start(grid, MeshMode::Normal, engine::Allocator::Persistent, false);
    fast.Start(grid, MeshMode::Fast, engine::Allocator::Persistent, false);
    safe.Start(grid, MeshMode::Safe, engine::Allocator::Persistent);
    EXPECT_TRUE(normal.Take(false));
    EXPECT_TRUE(fast.Take(false));
    EXPECT_TRUE(safe.Take(false));
    // A second take must not read as an empty ("fully destroyed") mesh.
    engine::LogCapture log;
    EXPECT_FALSE(normal.Take(false));
    EXPECT_FALSE(fast.Take(false));
    EXPECT_FALSE(safe.Take(false));
    // The capture starts after the good takes, so the count is one error for each refused take.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

// Covers a mesher never started, one disposed while its build may still be running, and one left
// to its destructor.
TEST(Mesher, DisposeIsIdempotentInEveryState) {
    VoxelData grid = RandomGrid({{6, 6, 6}, 0.5f, 2, 51});
    {
        Mesher never;
        never.Dispose();
        never.Dispose();
    }
    {
        Mesher running;
        running.Start(grid, MeshMode::Fast, engine::Allocator::TempJob, true);
        running.Dispose();  // waits for the job first
        running.Dispose();
        EXPECT_FALSE(running.HoldsBuffers());
    }
    {
        Mesher dropped;  // the destructor disposes a mesher left running
        dropped.Start(grid, MeshMode::Safe, engine::Allocator::Persistent);
    }
    // The shared cache was released by every builder above: a fresh build still uses it.
    int sliced = 0;
    ASSERT_TRUE(Mesh(grid, Variant::NormalOneWorker, false, &sliced));
    // No slice is meshed here although no mesh was ever taken: the grid is unchanged, so the
    // slices made by the disposed builders are reused. A builder that kept its hold on the cache
    // would force a new pass.
    EXPECT_EQ(sliced, 0);
}
