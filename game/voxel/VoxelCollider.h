#pragma once
// Makes its object a projectile for voxel buildings: at its first contact it damages the building it hit
// (found on the other object, its ancestors, then its descendants), sets off an explosive it hit, and
// removes its own object.
//
// On a building's own mesh child (the building's addVoxelCollider) it damages what it touches but never
// removes itself: that would take the building's mesh and hidden fragments with it at the first touch.

#include "engine/core/Behaviour.h"
#include "engine/data/Template.h"

namespace engine {
template <typename T>
class Fields;
}

namespace Shardwell {

class VoxelCollider : public engine::Behaviour {
public:
    static void Describe(engine::Fields<VoxelCollider>& f);

    float collisionScale = 1.0f;    // hit strength per unit of impact speed
    bool onlyDetectRb = false;      // damage only what has a physics body
    engine::TemplateRef explosion;  // kept for content; nothing reads it

    void OnCollisionEnter(const engine::Collision& collision) override;

    // This collider sits on a building (its own object or an ancestor carries a VoxelObject).
    bool IsOnBuilding() const;
};

}  // namespace Shardwell
