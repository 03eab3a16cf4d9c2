#include "game/Scripts/Managers/ExecutionUnlockManager.h"

#include "engine/prefs/Prefs.h"

bool ExecutionUnlockManager::ExecutionJustUnlocked() {
    return engine::Prefs::GetInt(PREFS_EXECUTION_JUST_UNLOCKED, 0) == 1;
}

void ExecutionUnlockManager::SetExecutionJustUnlocked(bool unlocked) {
    engine::Prefs::SetInt(PREFS_EXECUTION_JUST_UNLOCKED, unlocked ? 1 : 0);
}
