/*
 * Turns a list of placed voxels into a mesh on this component's object, at once or a frame later.
 * BuildObject starts the builder, Take collects its result, and Finish attaches the mesh or
 * destroys the object when there is nothing to show. After a successful build the component stays
 * only if it was given an origin.
 */
#include "game/voxel/VoxelStruct.h"

#include "game/voxel/FragmentBody.h"
#include "game/voxel/VoxelObject.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace Shardwell {

void VoxelStruct::Describe(engine::Fields<VoxelStruct>& f) { f.Field("voxOrigin", &VoxelStruct::voxOrigin); }

void VoxelStruct::BuildObject(std::vector<PlacedVoxel> data, const std::shared_ptr<engine::Material>& material,
                              engine::Allocator fragAllocator, bool useDelay, VoxelObject* origin) {
    VoxelData grid = FragmentBody::Grid(data, length);
    builder = std::make_unique<Mesher>();
    builder->Start(grid, MeshMode::Normal, fragAllocator);
    if (useDelay && GetGameObject().ActiveInHierarchy()) {
        StartRoutine(DelayedBuild(material, engine::Ref<VoxelObject>(origin), origin != nullptr));
        return;
    }
    std::optional<VoxelMeshData> mesh = builder->Take(false);
    DisposeBuilder();
    if (Finish(mesh, material)) KeepOrForget(origin);
}

// Material and origin are taken by value so that the coroutine's frame owns them across the wait;
// a reference could dangle once BuildObject returns.
engine::Routine VoxelStruct::DelayedBuild(std::shared_ptr<engine::Material> material,
                                          engine::Ref<VoxelObject> origin, bool hasOrigin) {
    co_await engine::NextFrame();
    std::optional<VoxelMeshData> mesh = builder->Take(false);
    DisposeBuilder();
    if (!Finish(mesh, material)) co_return;
    // If ShowWithBuilding ran during the wait, the piece stays visible; otherwise it is hidden
    // until that call.
    if (!_shown) GetTransform().Root().GetGameObject().SetActive(false);
    // An origin that is gone by now counts as given: the piece keeps its component as it was meant to.
    if (hasOrigin)
        voxOrigin = origin;
    else
        KeepOrForget(nullptr);
}

// False means the object has been handed to Destroy, so callers stop there.
bool VoxelStruct::Finish(const std::optional<VoxelMeshData>& mesh,
                         const std::shared_ptr<engine::Material>& material) {
    if (!mesh || mesh->IsEmpty()) {
        engine::Destroy(&GetGameObject());
        return false;
    }
    FragmentBody::AttachMesh(GetGameObject(), *mesh, material);
    return true;
}

void VoxelStruct::KeepOrForget(VoxelObject* origin) {
    if (origin)
        voxOrigin = origin;
    else
        engine::Destroy(this);
}

void VoxelStruct::ShowWithBuilding() {
    _shown = true;
    GetTransform().Root().GetGameObject().SetActive(true);
}

// Can be repeated: the reset leaves builder null, so teardown after a finished build does nothing
// here.
void VoxelStruct::DisposeBuilder() {
    if (builder) builder->Dispose();
    builder.reset();
}

void VoxelStruct::OnDestroy() { DisposeBuilder(); }

void VoxelStruct::OnApplicationQuit() { DisposeBuilder(); }

}  // namespace Shardwell
