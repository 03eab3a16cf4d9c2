#include "game/voxel/VoxelFragment.h"

#include "game/voxel/FragmentBody.h"
#include "game/voxel/VoxelObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody.h"

namespace Shardwell {

void VoxelFragment::Describe(engine::Fields<VoxelFragment>& f) {
    f.Field("startPosition", &VoxelFragment::startPosition);
    f.Field("voxOrigin", &VoxelFragment::voxOrigin);
    f.Field("fragment", &VoxelFragment::fragment);
}

bool VoxelFragment::BuildObject(std::vector<PlacedVoxel> data, std::vector<int> frag,
                                const std::shared_ptr<engine::Material>& material, VoxelObject* origin) {
    fragment = std::move(frag);
    VoxelData grid = FragmentBody::Grid(data, length);

    builder = std::make_unique<Mesher>();
    builder->Start(grid, MeshMode::Safe, engine::Allocator::Persistent);
    std::optional<VoxelMeshData> mesh = builder->Take(false);
    DisposeBuilder();

    // A failed build is treated as an empty one: a body that can be neither seen nor hit is no fragment.
    if (!mesh || mesh->IsEmpty()) {
        engine::Log::Error("Meshbuilder returned invalid fragment Mesh!");
        engine::Destroy(&GetGameObject());
        return false;
    }
    FragmentBody::AttachMesh(GetGameObject(), *mesh, material, origin && origin->fragmentBoxes ? &grid : nullptr);
    voxOrigin = origin;
    startPosition = GetTransform().Position();
    GetGameObject().SetActive(false);
    return true;
}

void VoxelFragment::ResetFrag() {
    GetTransform().SetPositionAndRotation(startPosition, engine::Quaternion::identity);
    // A deactivated body keeps its velocity; a fragment put back must not fly off again when released.
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vector3::zero);
        body->SetAngularVelocity(engine::Vector3::zero);
    }
    GetGameObject().SetActive(false);
}

void VoxelFragment::DisposeBuilder() {
    if (builder) builder->Dispose();
    builder.reset();
}

void VoxelFragment::OnDestroy() { DisposeBuilder(); }

void VoxelFragment::OnApplicationQuit() { DisposeBuilder(); }

}  // namespace Shardwell
