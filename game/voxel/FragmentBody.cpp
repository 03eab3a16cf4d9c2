#include "game/voxel/FragmentBody.h"

#include "game/voxel/RuntimeMesh.h"

#include "engine/core/Log.h"
#include "engine/core/math/Quaternion.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace Shardwell {

VoxelData FragmentBody::Grid(std::span<PlacedVoxel> data, Int3& length) {
    engine::Vector3 min{0.0f, 0.0f, 0.0f};
    if (!data.empty()) {
        min = data[0].Position;
        for (const PlacedVoxel& v : data) min = engine::Vector3::Min(min, v.Position);
    }
    float top[3] = {0.0f, 0.0f, 0.0f};
    for (PlacedVoxel& v : data) {
        v.Position = v.Position - min;
        top[0] = std::max(top[0], v.Position.x);
        top[1] = std::max(top[1], v.Position.y);
        top[2] = std::max(top[2], v.Position.z);
    }
    for (int a = 0; a < 3; ++a) {
        // Truncation toward zero; positions come from grid cells, so these are whole numbers anyway.
        float whole = std::isfinite(top[a]) ? std::trunc(std::min(top[a], float(kMaxSide))) : float(kMaxSide);
        length[a] = std::max(1, int(whole)) + 1;
    }
    if (length.x > kMaxSide || length.y > kMaxSide || length.z > kMaxSide) {
        engine::Log::Error("Fragment body of {} voxels spans {}/{}/{} cells, more than {} per side: left empty",
                           data.size(), length.x, length.y, length.z, kMaxSide);
        length = Int3{2, 2, 2};
        return VoxelData::Empty(length);
    }

    VoxelData grid = VoxelData::Empty(length);
    const long long cells = (long long)length.x * length.y * length.z;
    for (size_t k = 0; k < data.size(); ++k) {
        const engine::Vector3& p = data[k].Position;
        long long index = -1;
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            index = (long long)std::floor(p.x) +
                    (long long)length.x * ((long long)std::floor(p.y) + (long long)length.y * (long long)std::floor(p.z));
        if (index < 0 || index >= cells) {
            engine::Log::Error("Error: Position ({}, {}, {}), Final Index {}, Data Index {}, Final Length {}", p.x,
                               p.y, p.z, index, k, cells);
            continue;
        }
        grid.Blocks->Set(int(index), Voxel(data[k].Color, true));
    }
    return grid;
}

engine::GameObject* FragmentBody::AttachMesh(engine::GameObject& body, const VoxelMeshData& mesh,
                                             const std::shared_ptr<engine::Material>& material) {
    engine::GameObject* child = engine::GameObject::Create("VoxelModel 1", &body.GetTransform());
    engine::Transform& t = child->GetTransform();
    t.SetLocalPosition(engine::Vector3::zero);
    t.SetLocalRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    t.SetLocalScale(engine::Vector3::one);
    auto shown = RuntimeMesh::ToMesh(mesh, body.Name());
    child->AddComponent<engine::MeshFilter>()->SetMesh(shown);
    child->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    auto* collider = child->AddComponent<engine::MeshCollider>();
    collider->SetConvex(true);
    collider->SetMesh(RuntimeMesh::ToPhysicsMesh(*shown, true, t.LossyScale()));
    return child;
}

}  // namespace Shardwell
