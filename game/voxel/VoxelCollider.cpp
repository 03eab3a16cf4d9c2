/*
 * Handles a contact in a fixed order: damage to the building, then the explosive, then removal of
 * this object.
 */
#include "game/voxel/VoxelCollider.h"

#include "game/voxel/Explodable.h"
#include "game/voxel/VoxelObject.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collision.h"

namespace Shardwell {

void VoxelCollider::Describe(engine::Fields<VoxelCollider>& f) {
    f.Field("collisionScale", &VoxelCollider::collisionScale, 1.0f);
    f.Field("onlyDetectRb", &VoxelCollider::onlyDetectRb, false);
    f.Field("explosion", &VoxelCollider::explosion);
}

bool VoxelCollider::IsOnBuilding() const { return GetComponentInParent<VoxelObject>() != nullptr; }

void VoxelCollider::OnCollisionEnter(const engine::Collision& collision) {
    if (engine::GameObject* other = collision.GetGameObject()) {
        // onlyDetectRb gates the building damage alone; an explosive goes off either way.
        if (!onlyDetectRb || collision.GetRigidbody()) {
            VoxelObject* building = other->GetComponentInParent<VoxelObject>();
            if (!building) building = other->GetComponentInChildren<VoxelObject>();
            if (building) building->OnVoxelCollision(collision, collisionScale);
        }
        if (auto* explosive = other->GetComponent<Explodable>()) explosive->Explode();
    }
    // Outside the test for the other object, so a contact that yields no game object still uses up
    // the projectile.
    if (!IsOnBuilding()) engine::Destroy(&GetGameObject());
}

}  // namespace Shardwell
