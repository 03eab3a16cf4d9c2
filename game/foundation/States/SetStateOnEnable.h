#pragma once
// Sets a scene-chosen state whenever its object becomes enabled.

#include "engine/core/Behaviour.h"
#include "game/foundation/States/State.h"

namespace Vantora {

class SetStateOnEnable : public engine::Behaviour {
public:
    void OnEnable() override;

    State _state = State::Game;
};

}  // namespace Vantora
