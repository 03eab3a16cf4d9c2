/*
 * Switches the marker's first child on in each Game-state frame; a marker without children is left
 * alone.
 */
#include "game/Scripts/Objects/BossMarker.h"

#include "game/foundation/States/StateManager.h"

void BossMarker::Describe(engine::Fields<BossMarker>&) {}

void BossMarker::Update() {
    if (Vantora::StateManager::currentState != Vantora::State::Game) return;
    if (GetTransform().ChildCount() > 0) GetTransform().GetChild(0)->GetGameObject().SetActive(true);
}
