/*
 * Matches the object's active flag to the game state, from Init() until Reset() unsubscribes it.
 */
#include "game/foundation/UI/ActivateOnMultipleStatesPanel.h"

#include "engine/data/Fields.h"
#include "game/foundation/States/StateManager.h"

#include <algorithm>

namespace Vantora::UI {

void ActivateOnMultipleStatesPanel::Describe(engine::Fields<ActivateOnMultipleStatesPanel>& f) {
    f.Field("_states", &ActivateOnMultipleStatesPanel::_states);
}

void ActivateOnMultipleStatesPanel::Init() {
    // The event reports changes only, so the current state is applied by hand first.
    OnStateChanged(StateManager::currentState);
    StateManager::stateChanged().Add(this, &ActivateOnMultipleStatesPanel::OnStateChanged);
}

void ActivateOnMultipleStatesPanel::Reset() {
    // Must name the same object and method as the Add() in Init().
    StateManager::stateChanged().Remove(this, &ActivateOnMultipleStatesPanel::OnStateChanged);
}

void ActivateOnMultipleStatesPanel::OnStateChanged(State state) {
    GetGameObject().SetActive(std::find(_states.begin(), _states.end(), state) != _states.end());
}

}  // namespace Vantora::UI
