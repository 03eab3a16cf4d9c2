#pragma once
// Sets a scene-chosen state whenever its object becomes enabled.

#include "engine/core/Behaviour.h"
#include "engine/data/Fields.h"
#include "game/foundation/States/State.h"

namespace Vantora {

class SetStateOnEnable : public engine::Behaviour {
public:
    void OnEnable() override;

    static void Describe(engine::Fields<SetStateOnEnable>& f) {
        f.Field("_state", &SetStateOnEnable::_state, State::Game);
    }

    State _state = State::Game;
};

}  // namespace Vantora
