#pragma once
// The voxel package's timed bomb: triggerDelay seconds after it is first enabled it damages every building
// in its radius and pushes the bodies there away from it (falling off with 1 / distance), then removes
// itself. Its particle effect is detached to play out on its own. No chain and no sound. OnEnable runs inside
// AddComponent on an active object, so code that builds a bomb sets its fields with the object inactive.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class ParticleSystem;
}  // namespace engine

namespace Shardwell {

class Demo_Bomb : public engine::Behaviour {
public:
    float radius = 3.0f;
    float force = 10.0f;
    float overrideMax = -1.0f;
    float triggerDelay = 2.0f;
    engine::Ref<engine::ParticleSystem> particle;

    static void Describe(engine::Fields<Demo_Bomb>& f);
    void OnEnable() override;

private:
    bool _armed = false;  // the countdown starts at the first enable only
    engine::Routine Countdown();
    void Blast();
};

}  // namespace Shardwell
