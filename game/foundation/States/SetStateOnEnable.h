#pragma once
// Sets a scene-chosen state whenever its object becomes enabled.

#include "engine/core/Behaviour.h"
#include "game/foundation/States/State.h"

namespace engine {
template <typename T>
class Fields;
}

namespace Vantora {

class SetStateOnEnable : public engine::Behaviour {
public:
    void OnEnable() override;

    static void Describe(engine::Fields<SetStateOnEnable>& f);

    State _state = State::Game;
};

}  // namespace Vantora
