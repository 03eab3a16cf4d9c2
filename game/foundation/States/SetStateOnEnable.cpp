/*
 * Sends _state to StateManager at every enable; if that state is already current, nobody is
 * notified.
 */
#include "game/foundation/States/SetStateOnEnable.h"

#include "engine/data/Fields.h"
#include "game/foundation/States/StateManager.h"

namespace Vantora {

void SetStateOnEnable::Describe(engine::Fields<SetStateOnEnable>& f) {
    f.Field("_state", &SetStateOnEnable::_state, State::Game);
}

void SetStateOnEnable::OnEnable() { StateManager::SetState(_state); }

}  // namespace Vantora
