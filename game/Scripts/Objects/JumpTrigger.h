#pragma once
// A marker that level templates put on jump spots; nothing reacts to it.

#include "engine/core/Behaviour.h"
#include "engine/data/Fields.h"

class JumpTrigger : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<JumpTrigger>&) {}
};
