#pragma once
// The global game state with its change notification. No transition table: any state may follow any
// other. The value survives scene loads.

#include "engine/core/Event.h"
#include "game/foundation/States/State.h"

namespace Vantora {

class StateManager {
public:
    StateManager() = delete;

    // Stores and notifies only on a change; callbacks already see the new state.
    static void SetState(State state);

    static inline State currentState = State::Menu;
    static engine::Event<void(State)>& stateChanged();

    // Back to the start-of-process value, for tests.
    static void ResetForTests();
};

}  // namespace Vantora
