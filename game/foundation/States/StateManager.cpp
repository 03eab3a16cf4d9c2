/*
 * Holds the change logic for the shared state: SetState() stores the new value, then invokes the
 * event.
 */
#include "game/foundation/States/StateManager.h"

#include "engine/core/ProcessReset.h"

namespace Vantora {

const char* ToString(State state) {
    switch (state) {
        case State::Menu: return "Menu";
        case State::SwordShop: return "SwordShop";
        case State::Inventory: return "Inventory";
        case State::Settings: return "Settings";
        case State::PreGame: return "PreGame";
        case State::Game: return "Game";
        case State::Pause: return "Pause";
        case State::Revive: return "Revive";
        case State::EndGame: return "EndGame";
        case State::SkinShop: return "SkinShop";
        case State::None: return "None";
    }
    // Reached only by a number outside the enum, such as 11 cast to State.
    return "?";
}

engine::Event<void(State)>& StateManager::stateChanged() {
    // Built on first use, so even code running during static initialisation can subscribe.
    static engine::Event<void(State)> event;
    return event;
}

void StateManager::SetState(State state) {
    // Setting the current state again does not call the listeners.
    if (state == currentState) return;
    currentState = state;
    stateChanged().Invoke(state);
}

void StateManager::ResetForTests() {
    currentState = State::Menu;
    stateChanged().Clear();
}

namespace {
const engine::ProcessReset kReset(&StateManager::ResetForTests);
}  // namespace

}  // namespace Vantora
