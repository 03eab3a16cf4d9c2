#pragma once
// Execution unlocks: which finisher moves the player owns and which template each finisher plays. The
// first levels play the starting moves in order; later ones draw the owned moves from a bag that empties
// once each has played; the level after an unlock plays the new move; a lightsaber level draws from all.
// The saved flag that an execution was just unlocked is cleared by a won level. The unlock bar and its
// screen arrive with the progression.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Template.h"
#include "game/Scripts/Data/ExecutionUnlockOrder.h"
#include "game/Scripts/Entities/EnemySkin.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

class ExecutionUnlockManager : public engine::Behaviour {
  public:
    static constexpr const char* PREFS_EXECUTION_JUST_UNLOCKED = "ExecutionJustUnlocked";
    static constexpr const char* PREFS_EXECUTION_INDEX = "ExecutionIndex";
    static constexpr const char* PREFS_UNLOCKED_EXECUTIONS = "UnlockedExecutions";
    static constexpr const char* PREFS_PREFABS_SELECTED = "PrefabsSelected";

    static inline engine::Ref<ExecutionUnlockManager> instance;

    engine::AssetRef<ExecutionUnlockOrder> unlockData;
    bool UsingLightsaber = false;  // set by the sword shop's lightsaber offer, for this scene only

    static void Describe(engine::Fields<ExecutionUnlockManager>& f);

    void Awake() override;

    // The finisher template for a victim of `skin`. Empty (with an error naming the look) when the record
    // holds no list for it.
    engine::TemplateRef GetExecutionPrefab(EnemySkin skin);

    static bool ExecutionJustUnlocked();
    static void SetExecutionJustUnlocked(bool unlocked);
    int ExecutionIndex() const;
    const std::vector<int>& UnlockedExecutions() const { return _unlockedExecutions; }
    const std::vector<int>& PrefabsSelected() const { return _prefabsSelected; }

  private:
    int ChooseExecution();

    std::vector<int> _unlockedExecutions;
    std::vector<int> _prefabsSelected;
    int _level = 0;
};
