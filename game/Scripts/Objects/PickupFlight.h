#pragma once
// The arc both cash pickups fly along: from where the leg begins to a target, bent up through the middle
// of the way to a reference point. Both points are read again every frame, so a moving hero is followed.
// The last placement is exactly the target; the caller goes on one frame later.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/routine/Routine.h"

#include <functional>

class PickupFlight {
  public:
    using Point = std::function<engine::Vector3()>;

    // One position of the leg at progress c in [0, 1].
    static engine::Vector3 At(const engine::Vector3& start, const engine::Vector3& reference,
                              const engine::Vector3& target, float peak, float c);

    // Flies `item` one leg; `speed` is progress per second of game time (not above 0: it lands on the
    // target at once). Ends early if the item goes.
    static engine::Routine Leg(engine::Ref<engine::Transform> item, float speed, float peak, Point reference,
                               Point target);
};
