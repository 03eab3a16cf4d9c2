/*
 * Init applies the current state and then subscribes; until Reset, each announced change is
 * checked against the list and switches the object on or off.
 */
#include "game/foundation/UI/ActivateOnMultipleStatesPanel.h"

#include "game/foundation/States/StateManager.h"

#include <algorithm>

namespace Vantora::UI {

void ActivateOnMultipleStatesPanel::Init() {
    // The event fires only on a change, so without this call the object would keep its scene
    // setting until the next one.
    OnStateChanged(StateManager::currentState);
    StateManager::stateChanged().Add(this, &ActivateOnMultipleStatesPanel::OnStateChanged);
}

void ActivateOnMultipleStatesPanel::Reset() {
    StateManager::stateChanged().Remove(this, &ActivateOnMultipleStatesPanel::OnStateChanged);
}

void ActivateOnMultipleStatesPanel::OnStateChanged(State state) {
    GetGameObject().SetActive(std::find(_states.begin(), _states.end(), state) != _states.end());
}

}  // namespace Vantora::UI
