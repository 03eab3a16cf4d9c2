#pragma once
// Execution unlocks, as far as the level flow touches them: the saved flag that an execution was unlocked
// at the last win screen, which a won level clears. The unlock offer arrives with the progression.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

class ExecutionUnlockManager : public engine::Behaviour {
  public:
    static constexpr const char* PREFS_EXECUTION_JUST_UNLOCKED = "ExecutionJustUnlocked";

    static inline engine::Ref<ExecutionUnlockManager> instance;

    static void Describe(engine::Fields<ExecutionUnlockManager>&) {}

    void Awake() override { instance = this; }

    static bool ExecutionJustUnlocked();
    static void SetExecutionJustUnlocked(bool unlocked);
};
