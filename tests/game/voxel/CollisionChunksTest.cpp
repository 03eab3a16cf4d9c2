#include "MeshTestSupport.h"
#include "VoxelWorld.h"

#include "game/voxel/CollisionChunks.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

using namespace Shardwell;
using namespace ShardwellTest;
using engine::Vector3;

namespace {

// One unit face: axis, twice its plane coordinate, the cell along the other two axes, and which way its
// front (clockwise winding) faces along the axis.
using UnitFace = std::tuple<int, int, int, int, int>;

int Twice(float f) {
    return int(std::lround(f * 2.0f));
}

// Every rectangle (4 corners, 2 triangles) of a triangle list cut into unit faces, with the chunk
// (x-fastest, edge `chunk`) of the filled cell behind each, or 0 when no chunk is asked for.
std::multimap<UnitFace, int> Faces(const std::vector<Vector3>& positions,
                                   const std::vector<uint32_t>& indices, int chunk, Int3 counts) {
    std::multimap<UnitFace, int> out;
    for (size_t t = 0; t + 5 < indices.size(); t += 6) {
        const Vector3 &a = positions[indices[t]], &b = positions[indices[t + 1]],
                      &c = positions[indices[t + 2]];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        Vector3 lo = a, hi = a;
        for (int k = 0; k < 6; ++k) {
            lo = Vector3::Min(lo, positions[indices[t + k]]);
            hi = Vector3::Max(hi, positions[indices[t + k]]);
        }
        const int p = lo.x == hi.x ? 0 : (lo.y == hi.y ? 1 : 2), u = (p + 1) % 3, v = (p + 2) % 3;
        const int facing = n[p] > 0 ? 1 : -1;
        for (int i = Twice(lo[u]) + 1; i < Twice(hi[u]); i += 2)
            for (int j = Twice(lo[v]) + 1; j < Twice(hi[v]); j += 2) {
                int owner = 0;
                if (chunk > 0) {
                    Int3 cell{};
                    cell[p] = (Twice(lo[p]) - facing) / 2;  // the filled cell is behind the front
                    cell[u] = i / 2;
                    cell[v] = j / 2;
                    owner = cell.x / chunk + counts.x * (cell.y / chunk + counts.y * (cell.z / chunk));
                }
                out.emplace(UnitFace{p, Twice(lo[p]), i / 2, j / 2, facing}, owner);
            }
    }
    return out;
}

std::multimap<UnitFace, int> MeshFaces(const VoxelMeshData& mesh) {
    std::vector<Vector3> positions(mesh.vertices.begin(), mesh.vertices.end());
    std::vector<uint32_t> indices(mesh.triangles.begin(), mesh.triangles.end());
    return Faces(positions, indices, 0, {});
}

// The chunks' faces, each checked to sit in the chunk that carries it.
std::multimap<UnitFace, int> ChunkFaces(const std::vector<engine::SharedPhysicsMesh>& chunks, int chunk,
                                        Int3 counts, std::string& misplaced) {
    std::multimap<UnitFace, int> all;
    for (size_t k = 0; k < chunks.size(); ++k) {
        if (!chunks[k]) continue;
        for (auto& [face, owner] : Faces(chunks[k]->positions, chunks[k]->indices, chunk, counts)) {
            if (owner != int(k) && misplaced.empty())
                misplaced =
                    "a face of chunk " + std::to_string(owner) + " sits in chunk " + std::to_string(k);
            all.emplace(face, 0);
        }
    }
    return all;
}

Int3 Counts(Int3 size, int chunk) {
    return {(size.x + chunk - 1) / chunk, (size.y + chunk - 1) / chunk, (size.z + chunk - 1) / chunk};
}

}  // namespace

TEST(CollisionChunks, CoverTheMeshFaceForFaceEachInItsOwnChunk) {
    struct Case {
        GridRecipe grid;
        int chunk;
    };
    const Case cases[] = {
        {{{1, 1, 1}, 1.0f, 1, 1}, 16},   {{{20, 9, 13}, 0.55f, 3, 2}, 4},  {{{20, 9, 13}, 0.55f, 3, 2}, 1},
        {{{33, 17, 5}, 0.9f, 2, 3}, 16}, {{{16, 16, 16}, 0.35f, 5, 4}, 8}, {{{7, 30, 12}, 0.7f, 1, 5}, 5},
    };
    for (const Case& c : cases) {
        VoxelData grid = RandomGrid(c.grid);
        auto mesh = Mesh(grid, Variant::FastOneWorker);
        ASSERT_TRUE(mesh);
        CollisionChunks chunks(grid.Size, c.chunk);
        const auto& parts = chunks.Update(*mesh);
        const Int3 counts = Counts(grid.Size, c.chunk);
        ASSERT_EQ(parts.size(), size_t(counts.x) * size_t(counts.y) * size_t(counts.z));
        std::string misplaced;
        EXPECT_EQ(ChunkFaces(parts, c.chunk, counts, misplaced), MeshFaces(*mesh)) << "seed " << c.grid.seed;
        EXPECT_EQ(misplaced, "") << "seed " << c.grid.seed;
        for (const auto& part : parts)
            if (part) {
                EXPECT_EQ(part->Problem(), "");
            }
    }
}

TEST(CollisionChunks, OnlyChunksWhoseFacesChangedGetNewMeshes) {
    VoxelData grid = RandomGrid({{40, 24, 24}, 0.8f, 3, 9});
    const int chunk = 8;
    CollisionChunks chunks(grid.Size, chunk);
    const std::vector<engine::SharedPhysicsMesh> before = chunks.Update(*Mesh(grid, Variant::FastOneWorker));

    // The same grid meshed with its quads in another order changes nothing.
    chunks.Update(*Mesh(grid, Variant::Safe));
    EXPECT_EQ(chunks.Changed(), 0);
    EXPECT_EQ(chunks.Chunks(), before);

    // Clear a 3-cell block inside chunk (2, 1, 1): only chunks with a face next to it may change.
    for (int z = 10; z < 13; ++z)
        for (int y = 10; y < 13; ++y)
            for (int x = 18; x < 21; ++x) grid.Blocks->Clear(grid.To1D(x, y, z));
    auto mesh = Mesh(grid, Variant::FastSpread);
    ASSERT_TRUE(mesh);
    const auto& after = chunks.Update(*mesh);
    const Int3 counts = Counts(grid.Size, chunk);
    int changed = 0;
    for (size_t k = 0; k < after.size(); ++k) {
        if (after[k] == before[k]) continue;
        ++changed;
        const Int3 at{int(k % size_t(counts.x)), int(k / size_t(counts.x) % size_t(counts.y)),
                      int(k / size_t(counts.x * counts.y))};
        EXPECT_TRUE(at.x == 2 && at.y == 1 && at.z == 1) << "chunk " << at.x << " " << at.y << " " << at.z;
    }
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(chunks.Changed(), 1);
    // What is kept plus what is new is the new mesh's surface.
    std::string misplaced;
    EXPECT_EQ(ChunkFaces(after, chunk, counts, misplaced), MeshFaces(*mesh));
    EXPECT_EQ(misplaced, "");
}

namespace {

class BuildingCollider : public VoxelWorld {
  protected:
    // Distance along grid +y from grid point (x, -5, z) to what a ray meets, or -1.
    static float DepthAt(const VoxelObject& b, float x, float z, engine::Collider** hitCollider = nullptr) {
        const Vector3 from = b.GridToScene({x, -5.0f, z});
        const Vector3 dir = (b.GridToScene({x, 0.0f, z}) - from).Normalized();
        engine::RaycastHit hit;
        if (!engine::Physics::Get().Raycast(engine::Ray(from, dir), hit)) return -1.0f;
        if (hitCollider) *hitCollider = hit.GetCollider();
        return hit.distance;
    }
};

}  // namespace

TEST_F(BuildingCollider, AfterAHitRaysAndBodiesMeetWhatIsLeftAndNotWhatIsGone) {
    // A wall 48 wide, 3 deep and 10 high in grid space; rays come in from grid -y.
    auto path = WriteVox("wall", {SolidModel(48, 3, 10)});
    VoxelObject* b = Building("B", path, [](VoxelObject& v) {
        v.destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
        v.createCollider = true;
    });
    Step(2);
    auto* collider = b->MeshChild()->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    const std::vector<engine::SharedPhysicsMesh> chunksBefore = collider->MeshChunks();
    ASSERT_FALSE(chunksBefore.empty());
    engine::Collider* hit = nullptr;
    EXPECT_NEAR(DepthAt(*b, 6, 5, &hit), 4.5f, 1e-3f);
    EXPECT_EQ(hit, collider);
    EXPECT_NEAR(DepthAt(*b, 40, 5), 4.5f, 1e-3f);

    // Cut through the wall at x 6: the three cells deep there go.
    for (int y = 0; y < 3; ++y)
        for (int z = 4; z < 7; ++z)
            for (int x = 5; x < 8; ++x) b->Data().Blocks->Clear(b->Data().To1D(x, y, z));
    b->AddDestruction(1.0f, b->GridToScene({6, -1, 5}), Vector3::up);  // takes a few more, starts the rebuild
    Step(3);
    ASSERT_EQ(MatchesFreshMesh(*b), "");
    EXPECT_EQ(DepthAt(*b, 6, 5), -1.0f) << "the ray passes through the hole";
    EXPECT_NEAR(DepthAt(*b, 40, 5, &hit), 4.5f, 1e-3f) << "far from the hit the wall still stops it";
    EXPECT_EQ(hit, collider);
    // The far chunks kept their meshes.
    const std::vector<engine::SharedPhysicsMesh>& chunksAfter = collider->MeshChunks();
    ASSERT_EQ(chunksAfter.size(), chunksBefore.size());
    int kept = 0;
    for (size_t k = 0; k < chunksAfter.size(); ++k)
        kept += chunksAfter[k] && chunksAfter[k] == chunksBefore[k];
    EXPECT_GT(kept, 0);

    // Balls thrown at the wall along grid +y: one at the intact part bounces off, one flies through the hole.
    auto ball = [&](float x, float z) {
        engine::GameObject* g = engine::GameObject::Create("Ball");
        g->GetTransform().SetPosition(b->GridToScene({x, -3.0f, z}));
        g->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity((b->GridToScene({x, 0.0f, z}) - b->GridToScene({x, -3.0f, z})).Normalized() * 6.0f);
        return g;
    };
    engine::GameObject* blocked = ball(40, 5);
    engine::GameObject* through = ball(6, 5);
    Step(60);
    auto gridY = [&](engine::GameObject* g) {
        return b->MeshChild()->GetTransform().InverseTransformPoint(g->GetTransform().Position()).y;
    };
    EXPECT_LT(gridY(blocked), -0.5f) << "stopped at the front face";
    EXPECT_GT(gridY(through), 2.5f) << "out the back of the wall";
}
