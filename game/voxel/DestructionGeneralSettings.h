#pragma once
// How hard a hit must be to count, how much it takes, how hard debris is pushed, and how far it reaches.

namespace engine {
template <typename T>
class Fields;
}

namespace Shardwell {

struct DestructionGeneralSettings {
    float minCollisionMag = 0.35f;   // a hit must be stronger than this
    // Hit size per unit of strength: cells removed or broken off; for pre-calculated fragments see
    // DestructionPreFragmentSettings (a fragment count through the carving radius unless told plainly).
    float collisionStrength = 30.0f;
    float collisionForce = 0.1f;      // impulse on debris, along the hit normal
    bool physicsOnCollision = false;  // the building becomes a body at its first hit
    float maxVoxelDistance = 10.0f;   // reach of a hit, in grid cells

    static void Describe(engine::Fields<DestructionGeneralSettings>& f);
};

}  // namespace Shardwell
