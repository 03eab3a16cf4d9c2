#pragma once
// What a careful player reads off the screen before the next step: a guard's or a sentry's cone about
// to take the hero in, a sliding blade or a train crossing the way, a grenade marker on the ground, a
// flame. The answer is to hold still (cones, blades, trains, markers) or to walk round (flames and
// deadly blocks that do not move).

#include "engine/core/math/Vector3.h"

class Player;

namespace test {

struct SceneCensus;

class HazardSense {
  public:
    struct Answer {
        bool hold = false;
        engine::Vector3 target;  // where to walk instead, when not holding
    };

    // `target` is where the player wants the hero to go next; an enemy close enough to take at once is
    // taken, whatever its cone says. `scene` is this frame's census.
    static Answer Read(const Player& hero, const engine::Vector3& target, const SceneCensus& scene);
};

}  // namespace test
