/*
 * Each enable passes _state to StateManager, which ignores a state already current.
 */
#include "game/foundation/States/SetStateOnEnable.h"

#include "game/foundation/States/StateManager.h"

namespace Vantora {

void SetStateOnEnable::OnEnable() { StateManager::SetState(_state); }

}  // namespace Vantora
