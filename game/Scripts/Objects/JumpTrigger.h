#pragma once
// A marker that level templates put on jump spots; nothing reacts to it.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class JumpTrigger : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<JumpTrigger>&) {}
};
