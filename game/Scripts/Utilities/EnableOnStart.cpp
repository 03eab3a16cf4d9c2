/*
 * Hides the children in Awake, then sets them again from every state change. Its own object is not
 * switched off, only what hangs below it, and it listens until OnDestroy.
 */
#include "game/Scripts/Utilities/EnableOnStart.h"

#include "engine/data/Fields.h"
#include "game/foundation/States/StateManager.h"

using Vantora::StateManager;

void EnableOnStart::Describe(engine::Fields<EnableOnStart>&) {}

void EnableOnStart::Awake() {
    ShowChildren(false);
    StateManager::stateChanged().Add(this, &EnableOnStart::OnStateChanged);
}

void EnableOnStart::OnDestroy() { StateManager::stateChanged().Remove(this, &EnableOnStart::OnStateChanged); }

void EnableOnStart::OnStateChanged(Vantora::State state) { ShowChildren(state == Vantora::State::Game); }

// Switches direct children only; deeper objects keep their own active flag and follow their
// parent.
void EnableOnStart::ShowChildren(bool shown) {
    engine::Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) t.GetChild(i)->GetGameObject().SetActive(shown);
}
