/*
 * Listens for state changes from Awake on and destroys its object when one reports Game.
 */
#include "game/Scripts/Utilities/DestroyOnGameStart.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/foundation/States/StateManager.h"

using Vantora::StateManager;

void DestroyOnGameStart::Describe(engine::Fields<DestroyOnGameStart>&) {}

void DestroyOnGameStart::Awake() { StateManager::stateChanged().Add(this, &DestroyOnGameStart::OnStateChanged); }

// The event is static and outlives this object, so the listener has to go before the object does.
void DestroyOnGameStart::OnDestroy() {
    StateManager::stateChanged().Remove(this, &DestroyOnGameStart::OnStateChanged);
}

void DestroyOnGameStart::OnStateChanged(Vantora::State state) {
    if (state == Vantora::State::Game) engine::Destroy(&GetGameObject());
}
