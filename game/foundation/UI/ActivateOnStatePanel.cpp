/*
 * Switches the panel's object on when the game state equals the configured one and off otherwise,
 * from Init until Reset.
 */
#include "game/foundation/UI/ActivateOnStatePanel.h"

#include "engine/data/Fields.h"
#include "game/foundation/States/StateManager.h"

namespace Vantora::UI {

void ActivateOnStatePanel::Describe(engine::Fields<ActivateOnStatePanel>& f) {
    f.Field("_state", &ActivateOnStatePanel::_state, State::Menu);
}

void ActivateOnStatePanel::Init() {
    // Applies the current state directly, so the object need not wait for the next change.
    OnStateChanged(StateManager::currentState);
    StateManager::stateChanged().Add(this, &ActivateOnStatePanel::OnStateChanged);
}

void ActivateOnStatePanel::Reset() { StateManager::stateChanged().Remove(this, &ActivateOnStatePanel::OnStateChanged); }

void ActivateOnStatePanel::OnStateChanged(State state) { GetGameObject().SetActive(state == _state); }

}  // namespace Vantora::UI
