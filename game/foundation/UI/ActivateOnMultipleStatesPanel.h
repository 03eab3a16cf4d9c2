#pragma once
// Shows its object while the game is in any of a list of states; an empty list hides it always.

#include "game/foundation/States/State.h"
#include "game/foundation/UI/Panel.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

namespace Vantora::UI {

class ActivateOnMultipleStatesPanel : public Panel {
public:
    void Init() override;
    void Reset() override;
    virtual void OnStateChanged(State state);

    static void Describe(engine::Fields<ActivateOnMultipleStatesPanel>& f);

    std::vector<State> _states;
};

}  // namespace Vantora::UI
