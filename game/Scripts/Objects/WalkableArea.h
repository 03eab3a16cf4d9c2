#pragma once
// The rectangle, centred on its object and aligned with the world axes, inside which wandering enemies
// pick their next points. `size` is its full extent along world x and world z.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace engine {
template <typename T>
class Fields;
}

class WalkableArea : public engine::Behaviour {
  public:
    engine::Vector2 size;

    static void Describe(engine::Fields<WalkableArea>& f);

    // Uniform over the rectangle at height y; x is drawn before z.
    engine::Vector3 GetRandomPoint(float y) const;
};
