#pragma once
// The start screen's way into the destruction levels: its button opens the scene of the level loader.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class DestructionEntry : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DestructionEntry>& f);
    void OpenDestruction();
};
