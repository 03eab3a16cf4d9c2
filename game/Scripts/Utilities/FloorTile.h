#pragma once
// One tile of a generated floor with its four border pieces; the generator removes the borders it shares
// with neighbouring tiles.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

class FloorTile : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> LBorder, RBorder, FBorder, BBorder;  // left (-x), right, front (+z), back

    static void Describe(engine::Fields<FloorTile>& f);
};
