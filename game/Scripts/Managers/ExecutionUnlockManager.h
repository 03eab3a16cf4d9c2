#pragma once
// Execution unlocks: which finisher moves the player owns and which template each finisher plays. The
// first levels play the starting moves in order; later ones draw the owned moves from a bag that empties
// once each has played; the level after an unlock plays the new move; a lightsaber level draws from all.
// The saved flag that an execution was just unlocked is cleared by a won level.
//
// The unlock bar on the win screen fills by progressIncrease percent per won level; the call that fills
// it shows the next unowned move on a preview stage (the unlock screen in place of the win screen) and
// offers it for a rewarded ad. A skipped offer stays locked, and the next full bar offers the next
// unowned move after it, wrapping to 1.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Template.h"
#include "game/Scripts/Data/ExecutionUnlockOrder.h"
#include "game/Scripts/Entities/EnemySkin.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
class Text;
class UiImage;
}  // namespace engine

class ExecutionUnlockManager : public engine::Behaviour {
  public:
    static constexpr const char* PREFS_EXECUTION_JUST_UNLOCKED = "ExecutionJustUnlocked";
    static constexpr const char* PREFS_EXECUTION_INDEX = "ExecutionIndex";
    static constexpr const char* PREFS_UNLOCKED_EXECUTIONS = "UnlockedExecutions";
    static constexpr const char* PREFS_PREFABS_SELECTED = "PrefabsSelected";
    static constexpr const char* PREFS_EXECUTION_PROGRESS = "ExecutionProgress";

    static inline engine::Ref<ExecutionUnlockManager> instance;

    engine::AssetRef<ExecutionUnlockOrder> unlockData;
    bool UsingLightsaber = false;  // set by the sword shop's lightsaber offer, for this scene only

    engine::Ref<engine::GameObject> mainWinScreen;
    engine::Ref<engine::GameObject> additionalWinScreen;  // the unlock screen
    engine::Ref<engine::GameObject> mainCamera;
    engine::Ref<engine::GameObject> subCamera;  // the preview's camera, with a sub-camera CameraController
    engine::Ref<engine::UiImage> progressIconImage;
    engine::Ref<engine::Text> progressText;
    float iconFillSpeed = 1.0f;  // 1 / seconds
    engine::Ref<engine::GameObject> unlockButtons;
    std::vector<engine::Ref<engine::GameObject>> multiplierButtons;
    float newScreenDelay = 0.0f;
    float animationDelay = 0.0f;

    static void Describe(engine::Fields<ExecutionUnlockManager>& f);

    void Awake() override;

    // The finisher template for a victim of `skin`. Empty (with an error naming the look) when the record
    // holds no list for it.
    engine::TemplateRef GetExecutionPrefab(EnemySkin skin);

    // Fills the bar by one step, once per scene (the win screen shows again after the sword screen and
    // after the unlock screen); a full bar runs the unlock screen.
    void UpdateExecutionProgress();
    void WatchAdThenUnlockExecution();
    void SkipUnlockExecution();

    static bool ExecutionJustUnlocked();
    static void SetExecutionJustUnlocked(bool unlocked);
    int ExecutionIndex() const;
    static float ExecutionProgress();
    static void SetExecutionProgress(float progress);
    // The offer after `index`: the next number not in `owned`, wrapping from the last to 1 (0 is always a
    // starting move). `index` itself when every move is owned.
    static int NextOffer(int index, int count, const std::vector<int>& owned);
    engine::GameObject* Preview() const { return _execution.Get(); }
    bool ProgressRunning() const { return _progressRunning; }
    const std::vector<int>& UnlockedExecutions() const { return _unlockedExecutions; }
    const std::vector<int>& PrefabsSelected() const { return _prefabsSelected; }

  private:
    int ChooseExecution();
    engine::Routine FillProgress();
    engine::Routine ShowUnlockScreen();
    void SwapScreens(bool unlockScreen);
    void ShowProgress(float fill);

    std::vector<int> _unlockedExecutions;
    std::vector<int> _prefabsSelected;
    int _level = 0;
    bool _progressStarted = false;
    bool _progressRunning = false;
    engine::Ref<engine::GameObject> _execution;
};
