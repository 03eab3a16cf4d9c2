/*
 * Compares the hostages still counted with those collected after each rescue or loss, and asks
 * GameManager to show the finish line when none is left.
 */
#include "game/Scripts/Managers/RescueManager.h"

#include "engine/core/World.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Managers/GameManager.h"

void RescueManager::Describe(engine::Fields<RescueManager>&) {}

void RescueManager::OnEnable() {
    // Counting again on a later enable would overwrite a total that HostageLost may already have
    // lowered.
    if (_counted) return;
    _counted = true;
    _totalHostages = static_cast<int>(engine::FindObjectsOfType<Hostage>().size());
}

void RescueManager::HostageRescued() {
    ++_hostagesCollected;
    CheckAllCollected();
}

void RescueManager::HostageLost() {
    if (_totalHostages > 0) --_totalHostages;
    CheckAllCollected();
}

void RescueManager::CheckAllCollected() {
    if (_hostagesCollected >= _totalHostages)
        if (GameManager* game = GameManager::instance.Get()) game->ShowFinishLine();
}
