/*
 * From Init to Reset, each announced state is compared with _state and the object is switched to
 * match.
 */
#include "game/foundation/UI/ActivateOnStatePanel.h"

#include "game/foundation/States/StateManager.h"

namespace Vantora::UI {

void ActivateOnStatePanel::Init() {
    OnStateChanged(StateManager::currentState);
    // The subscription has to outlast the object's own deactivation, since this callback is what
    // turns it on again.
    StateManager::stateChanged().Add(this, &ActivateOnStatePanel::OnStateChanged);
}

void ActivateOnStatePanel::Reset() { StateManager::stateChanged().Remove(this, &ActivateOnStatePanel::OnStateChanged); }

void ActivateOnStatePanel::OnStateChanged(State state) { GetGameObject().SetActive(state == _state); }

}  // namespace Vantora::UI
