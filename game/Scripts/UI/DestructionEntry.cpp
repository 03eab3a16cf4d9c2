/*
 * Registers OpenDestruction by name, so a scene's button can be bound to it, and leaves the
 * loading to LevelManager.
 */
#include "game/Scripts/UI/DestructionEntry.h"

#include "engine/data/Fields.h"
#include "game/foundation/UI/LevelManager.h"

void DestructionEntry::Describe(engine::Fields<DestructionEntry>& f) {
    f.Method("OpenDestruction", &DestructionEntry::OpenDestruction);
}

void DestructionEntry::OpenDestruction() { Vantora::UI::LevelManager::LoadDestructionScene(); }
