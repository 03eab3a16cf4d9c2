#include "game/Scripts/Managers/ExecutionUnlockManager.h"

#include "engine/core/Log.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/foundation/Utilities/PlayerPrefsX.h"

#include <algorithm>

void ExecutionUnlockManager::Describe(engine::Fields<ExecutionUnlockManager>& f) {
    f.Field("unlockData", &ExecutionUnlockManager::unlockData);
}

using Vantora::PlayerPrefsX;

void ExecutionUnlockManager::Awake() {
    instance = this;
    _level = GameManager::DisplayedLevel();
    _unlockedExecutions = PlayerPrefsX::GetIntArray(PREFS_UNLOCKED_EXECUTIONS);
    _prefabsSelected = PlayerPrefsX::GetIntArray(PREFS_PREFABS_SELECTED);
    if (!_unlockedExecutions.empty()) return;
    int starting = unlockData ? unlockData->startingUnlockedExecutions : 0;
    for (int i = 0; i < starting; ++i) _unlockedExecutions.push_back(i);
    PlayerPrefsX::SetIntArray(PREFS_UNLOCKED_EXECUTIONS, _unlockedExecutions);
}

bool ExecutionUnlockManager::ExecutionJustUnlocked() {
    return engine::Prefs::GetInt(PREFS_EXECUTION_JUST_UNLOCKED, 0) == 1;
}

void ExecutionUnlockManager::SetExecutionJustUnlocked(bool unlocked) {
    engine::Prefs::SetInt(PREFS_EXECUTION_JUST_UNLOCKED, unlocked ? 1 : 0);
}

int ExecutionUnlockManager::ExecutionIndex() const {
    int starting = unlockData ? unlockData->startingUnlockedExecutions : 0;
    return engine::Prefs::GetInt(PREFS_EXECUTION_INDEX, starting - 1);
}

engine::TemplateRef ExecutionUnlockManager::GetExecutionPrefab(EnemySkin skin) {
    const ExecutionUnlockOrder* data = unlockData.Get();
    if (!data) {
        engine::Log::Error("ExecutionUnlockManager on '{}': field 'unlockData' is empty", GetGameObject().Name());
        return {};
    }
    auto list = std::find_if(data->executions.begin(), data->executions.end(),
                             [&](const ExecutionList& l) { return l.Skin == skin; });
    if (list == data->executions.end()) {
        engine::Log::Error("ExecutionUnlockManager on '{}': field 'unlockData' has no execution list for look {}",
                           GetGameObject().Name(), static_cast<int>(skin));
        return {};
    }
    int number = ChooseExecution();
    if (number < 0 || number >= static_cast<int>(list->Executions.size())) {
        engine::Log::Error("ExecutionUnlockManager on '{}': execution {} is outside the list for look {} ({} moves)",
                           GetGameObject().Name(), number, static_cast<int>(skin), list->Executions.size());
        return {};
    }
    return list->Executions[number];
}

int ExecutionUnlockManager::ChooseExecution() {
    const ExecutionUnlockOrder& data = *unlockData;
    if (UsingLightsaber) return engine::Random::Range(0, data.ExecutionCount());
    if (ExecutionJustUnlocked()) return ExecutionIndex();
    if (_unlockedExecutions.empty()) return -1;
    if (_level > data.startingUnlockedExecutions) {
        // Every owned move plays once before any plays again, across levels and restarts. A saved bag that
        // already holds every owned move (edited by hand) would never let a draw through.
        auto inBag = [&](int n) { return std::find(_prefabsSelected.begin(), _prefabsSelected.end(), n) != _prefabsSelected.end(); };
        if (std::all_of(_unlockedExecutions.begin(), _unlockedExecutions.end(), inBag)) _prefabsSelected.clear();
        int number = 0;
        do {
            number = _unlockedExecutions[engine::Random::Range(0, static_cast<int>(_unlockedExecutions.size()))];
        } while (inBag(number));
        _prefabsSelected.push_back(number);
        if (_prefabsSelected.size() >= _unlockedExecutions.size()) _prefabsSelected.clear();
        PlayerPrefsX::SetIntArray(PREFS_PREFABS_SELECTED, _prefabsSelected);
        return number;
    }
    int position = std::max(0, _level - 1);
    if (position >= static_cast<int>(_unlockedExecutions.size())) return -1;
    return _unlockedExecutions[position];
}
