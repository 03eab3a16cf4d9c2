// VoxelObject: the mesh routines (first build, rebuild after hits, after a reset) and their release.

#include "game/voxel/VoxelObject.h"

#include "game/voxel/CollisionChunks.h"
#include "game/voxel/FragmentBuilder.h"
#include "game/voxel/Mesher.h"
#include "game/voxel/RuntimeMesh.h"
#include "game/voxel/VoxelPartMeshes.h"
#include "game/voxel/VoxelStruct.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/jobs/JobSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>

namespace Shardwell {

using engine::Vector3;

namespace {

// Edge of the building collider's chunks, in cells: small enough that a hit rebuilds little, large enough
// that a wall is not cut into slivers.
constexpr int kColliderChunk = 16;

}  // namespace

// One mesh routine's builder: the routine owns it; the object tracks it to release it at teardown.
struct VoxelObject::MeshRun {
    Mesher mesher;
    bool cancelled = false;  // released by ForceJobDispose or QuitRecalculation: the routine just ends
};

int VoxelObject::PendingMeshBuilds() const { return static_cast<int>(_meshRuns.size()); }

engine::Routine VoxelObject::MeshRoutine(bool forceSafe) {
    const GenerationType type = forceSafe ? GenerationType::Safe : generationType;
    const int epoch = _resetEpoch;
    auto run = std::make_shared<MeshRun>();
    _meshRuns.push_back(run);
    // Rebuilds hold the mesh as parts, so after a hit only the parts it touched are made again; the
    // first build (Safe) is one mesh.
    const bool asParts = type != GenerationType::Safe;
    if (asParts)
        run->mesher.StartParts(_data, allocator, scheduleParallel, use32BitInt);
    else
        run->mesher.Start(_data, type, allocator, scheduleParallel);
    // Taken a fixed number of frames after the hit, however fast the workers ran: the building's collider
    // then changes on the same frame on a loaded machine as on a quiet one. Inline jobs are done already.
    const int waitFrames = engine::JobSystem::InlineMode() ? 0 : loadingTime;
    for (int k = 0; k < waitFrames && !run->cancelled; ++k) co_await engine::NextFrame();
    if (run->cancelled) co_return;

    std::optional<VoxelMeshData> mesh;
    std::optional<VoxelMeshParts> parts;
    if (asParts)
        parts = run->mesher.TakeParts();
    else
        mesh = run->mesher.Take(use32BitInt);
    run->mesher.Dispose();
    std::erase(_meshRuns, run);
    _lastBuildType = type;
    if (!mesh && !parts) co_return;  // the builder logged the error; the old mesh stays

    if (mesh ? mesh->IsEmpty() : parts->IsEmpty()) {
        (*onFullyDestructed)();
        if (epoch != _resetEpoch) co_return;  // a listener reset the building
        ForceJobDispose();
        ShowQueued();
        if (destroyWhenFullyDestroyed) {
            engine::Destroy(&GetGameObject());
        } else {
            destructible = false;
            ClearMesh();
        }
        co_return;
    }

    // Parts go to the renderer as they are: those this build kept are the meshes it already holds on the
    // GPU, so only the new ones are sent.
    if (!_partMeshes) _partMeshes = std::make_shared<VoxelPartMeshes>();
    if (mesh) {
        _partMeshes->Clear();
        auto shown = RuntimeMesh::ToMesh(*mesh, "VoxelModel");
        if (auto* filter = _meshFiler.Get()) filter->SetMesh(shown);
        ApplyPivot(shown->GetBounds());
    } else {
        auto shown = _partMeshes->Update(*parts, "VoxelModel");
        if (auto* filter = _meshFiler.Get()) filter->SetMeshParts(shown, parts->bounds);
        ApplyPivot(parts->bounds);
    }
    // Any collider of the building follows its mesh: a body started with physics needs one too.
    // In chunks: after a hit the physics world rebuilds only the chunks whose faces changed.
    if (auto* collider = _meshCollider.Get()) {
        if (!_colliderChunks) _colliderChunks = std::make_shared<CollisionChunks>(_data.Size, kColliderChunk);
        collider->SetMeshChunks(mesh ? _colliderChunks->Update(*mesh) : _colliderChunks->Update(*parts));
    }
    if (debug) {
        const int vertices = mesh ? mesh->VertexCount() : _partMeshes->VertexCount();
        const int indices = mesh ? mesh->triangles.Length() : _partMeshes->IndexCount();
        engine::Log::Info("Finished Building Mesh: verts {0}, triangles {1}, uvs {2}, color {3}", vertices, indices,
                          vertices, vertices);
    }
    ShowQueued();
}

void VoxelObject::ShowQueued() {
    std::vector<engine::Ref<engine::GameObject>> queued;
    queued.swap(_activateOnRecalculation);
    for (const auto& ref : queued) {
        engine::GameObject* object = ref.Get();
        if (!object) continue;
        if (auto* piece = object->GetComponent<VoxelStruct>())
            piece->ShowWithBuilding();
        else
            object->GetTransform().Root().GetGameObject().SetActive(true);
    }
}

void VoxelObject::ApplyPivot(const engine::Bounds& meshBounds) {
    if (_pivotSet) return;
    _pivotSet = true;
    engine::GameObject* child = _meshChild.Get();
    if (pivotType == PivotType::Standard || !child) return;
    const Vector3 p = pivotType == PivotType::Center ? meshBounds.center : meshBounds.Min();
    engine::Transform& t = child->GetTransform();
    t.SetLocalPosition(-(t.LocalRotation() * p));
}

void VoxelObject::ClearMesh() {
    if (_partMeshes) _partMeshes->Clear();
    if (auto* filter = _meshFiler.Get()) filter->SetMesh(nullptr);
    if (auto* collider = _meshCollider.Get()) collider->SetMesh(nullptr);
}

void VoxelObject::ReleaseMeshBuilders() {
    // Every one: a routine whose builder is released here just ends.
    for (auto& run : _meshRuns) {
        run->cancelled = true;
        run->mesher.Dispose();
    }
    _meshRuns.clear();
}

void VoxelObject::QuitRecalculation() {
    if (_recalculationI.IsRunning()) StopRoutine(_recalculationI);
    _recalculationI = {};
    ReleaseMeshBuilders();
}

void VoxelObject::ForceJobDispose() {
    ReleaseMeshBuilders();
    // The hit that started the search still holds it and finds it empty: it releases nothing.
    if (_fragmentSearch) _fragmentSearch->Dispose();
    _fragmentSearch.reset();
}

void VoxelObject::RestartRecalculation() {
    QuitRecalculation();
    _recalculationI = StartRoutine(MeshRoutine(false));
}

}  // namespace Shardwell
