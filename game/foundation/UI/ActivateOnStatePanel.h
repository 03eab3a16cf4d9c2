#pragma once
// Shows its object exactly while the game is in one state.

#include "game/foundation/States/State.h"
#include "game/foundation/UI/Panel.h"

namespace engine {
template <typename T>
class Fields;
}

namespace Vantora::UI {

class ActivateOnStatePanel : public Panel {
public:
    void Init() override;
    void Reset() override;
    virtual void OnStateChanged(State state);

    static void Describe(engine::Fields<ActivateOnStatePanel>& f);

    State _state = State::Menu;
};

}  // namespace Vantora::UI
