/*
 * Keeps the owned finisher moves in saved prefs, picks one for each finisher and runs the unlock
 * offer on the win screen. Awake loads the lists and the level that later choices rest on.
 * UpdateExecutionProgress starts a routine that fills the bar; a full bar starts a second routine,
 * which stores the offered move's number, swaps the screens and plays a preview. The watch and
 * skip buttons both read that stored number back, so it must be written before the buttons appear.
 * Either way out goes through SwapScreens, which removes the preview.
 */
#include "game/Scripts/Managers/ExecutionUnlockManager.h"

#include "engine/core/Log.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/prefs/Prefs.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/ExecutionEnemy.h"
#include "game/Scripts/Entities/ExecutionPlayer.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GAEventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/Utilities/PlayerPrefsX.h"

#include <algorithm>
#include <cmath>

void ExecutionUnlockManager::Describe(engine::Fields<ExecutionUnlockManager>& f) {
    f.Field("unlockData", &ExecutionUnlockManager::unlockData);
    f.Field("mainWinScreen", &ExecutionUnlockManager::mainWinScreen);
    f.Field("additionalWinScreen", &ExecutionUnlockManager::additionalWinScreen);
    f.Field("mainCamera", &ExecutionUnlockManager::mainCamera);
    f.Field("subCamera", &ExecutionUnlockManager::subCamera);
    f.Field("progressIconImage", &ExecutionUnlockManager::progressIconImage);
    f.Field("progressText", &ExecutionUnlockManager::progressText);
    f.Field("iconFillSpeed", &ExecutionUnlockManager::iconFillSpeed, 1.0f);
    f.Field("unlockButtons", &ExecutionUnlockManager::unlockButtons);
    f.Field("multiplierButtons", &ExecutionUnlockManager::multiplierButtons);
    f.Field("newScreenDelay", &ExecutionUnlockManager::newScreenDelay, 0.0f);
    f.Field("animationDelay", &ExecutionUnlockManager::animationDelay, 0.0f);
    f.Method("UpdateExecutionProgress", &ExecutionUnlockManager::UpdateExecutionProgress);
    f.Method("WatchAdThenUnlockExecution", &ExecutionUnlockManager::WatchAdThenUnlockExecution);
    f.Method("SkipUnlockExecution", &ExecutionUnlockManager::SkipUnlockExecution);
}

namespace {
// An empty reference, or one whose object has gone, is passed over, so a scene need not fill in
// all of these objects.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

using Vantora::PlayerPrefsX;

namespace {
// A saved move number that the record no longer holds (a shorter list in a later version) is left out.
std::vector<int> KnownMoves(const char* key, int count) {
    std::vector<int> moves;
    for (int n : PlayerPrefsX::GetIntArray(key)) {
        if (n >= 0 && n < count)
            moves.push_back(n);
        else
            engine::Log::Warning("saved list \"{}\" names execution {}, which the unlock record lacks ({} moves); skipped",
                                 key, n, count);
    }
    return moves;
}
}  // namespace

void ExecutionUnlockManager::Awake() {
    instance = this;
    ShowProgress(ExecutionProgress());
    _level = GameManager::DisplayedLevel();
    int count = unlockData ? unlockData->ExecutionCount() : 0;
    _unlockedExecutions = KnownMoves(PREFS_UNLOCKED_EXECUTIONS, count);
    _prefabsSelected = KnownMoves(PREFS_PREFABS_SELECTED, count);
    if (!_unlockedExecutions.empty()) return;
    // Reached when the saved list gives no usable move, as on a first run. With 3 starting moves
    // the list becomes 0, 1, 2; the order matters because ChooseExecution indexes it by level.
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
    // Until an offer has been made the cursor stands on the last starting move: with 3 of them it
    // is 2, so the first offer looks from 3 onwards.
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
    // This is more than a lookup: past the starting levels each call uses up one draw from the
    // saved bag. The number is chosen without regard to the look, so it is then checked against
    // this look's own list. That check also catches the -1 that means no move could be chosen.
    int number = ChooseExecution();
    if (number < 0 || number >= static_cast<int>(list->Executions.size())) {
        engine::Log::Error("ExecutionUnlockManager on '{}': execution {} is outside the list for look {} ({} moves)",
                           GetGameObject().Name(), number, static_cast<int>(skin), list->Executions.size());
        return {};
    }
    return list->Executions[number];
}

// Relies on its caller having checked unlockData. The cases are in order of priority, and the
// first two return without touching the bag, so a move played that way can still come up in a
// later draw.
int ExecutionUnlockManager::ChooseExecution() {
    const ExecutionUnlockOrder& data = *unlockData;
    if (UsingLightsaber) return engine::Random::Range(0, data.ExecutionCount());
    if (ExecutionJustUnlocked()) return ExecutionIndex();
    if (_unlockedExecutions.empty()) return -1;
    // With 3 starting moves, levels 1 to 3 take the ordered path below and level 4 is the first to
    // draw.
    if (_level > data.startingUnlockedExecutions) {
        // Every owned move plays once before any plays again, across levels and restarts. A saved bag that
        // already holds every owned move (edited by hand) would never let a draw through.
        auto inBag = [&](int n) { return std::find(_prefabsSelected.begin(), _prefabsSelected.end(), n) != _prefabsSelected.end(); };
        if (std::all_of(_unlockedExecutions.begin(), _unlockedExecutions.end(), inBag)) _prefabsSelected.clear();
        int number = 0;
        // Draws again until the move is not in the bag. The check above guarantees that at least
        // one owned move is still outside it, so the loop can end.
        do {
            number = _unlockedExecutions[engine::Random::Range(0, static_cast<int>(_unlockedExecutions.size()))];
        } while (inBag(number));
        _prefabsSelected.push_back(number);
        // Emptied as soon as it is full, before saving. With moves 0 to 3 owned and 2, 0, 3 in the
        // bag, only 1 can be drawn; the bag then holds four and is saved empty. The next draw is
        // free again and may repeat the move just played.
        if (_prefabsSelected.size() >= _unlockedExecutions.size()) _prefabsSelected.clear();
        PlayerPrefsX::SetIntArray(PREFS_PREFABS_SELECTED, _prefabsSelected);
        return number;
    }
    // Level 2 gives position 1, the second owned move. A level of 0 or less is treated as the
    // first, and a position past the end of the list gives -1.
    int position = std::max(0, _level - 1);
    if (position >= static_cast<int>(_unlockedExecutions.size())) return -1;
    return _unlockedExecutions[position];
}

float ExecutionUnlockManager::ExecutionProgress() { return engine::Prefs::GetFloat(PREFS_EXECUTION_PROGRESS, 0.0f); }

void ExecutionUnlockManager::SetExecutionProgress(float progress) {
    engine::Prefs::SetFloat(PREFS_EXECUTION_PROGRESS, progress);
}

int ExecutionUnlockManager::NextOffer(int index, int count, const std::vector<int>& owned) {
    auto isOwned = [&](int n) { return std::find(owned.begin(), owned.end(), n) != owned.end(); };
    bool anyLeft = false;
    for (int n = 0; n < count; ++n) anyLeft = anyLeft || !isOwned(n);
    // With every move owned the search below would never end, so the cursor comes back unchanged.
    // Fewer than two moves also stop here, since the wrap to 1 would point outside the list.
    if (!anyLeft || count < 2) return index;
    index = std::clamp(index, 0, count - 1);  // a stored cursor outside the moves starts over from the first
    // Steps before it tests, so the current offer is passed even when it is still unowned. With 6
    // moves, 0, 1, 2 and 4 owned and the cursor at 5, it wraps to 1, passes 1 and 2, and returns
    // 3.
    do {
        ++index;
        if (index >= count) index = 1;
    } while (isOwned(index));
    return index;
}

void ExecutionUnlockManager::ShowProgress(float fill) {
    // Saved progress can exceed 1: 0.9 plus a step of 0.25 is 1.15, which shows as a full bar and
    // 100%.
    float shown = std::clamp(fill, 0.0f, 1.0f);
    if (engine::UiImage* bar = progressIconImage.Get()) {
        bar->SetFillAmount(shown);
        // Read back from the image so that the text states the fill the bar really has.
        shown = bar->FillAmount();
    }
    // Halves to the even neighbour, as every rounded number the player sees.
    if (engine::Text* text = progressText.Get())
        text->SetText(std::to_string(static_cast<int>(std::nearbyint(shown * 100.0f))) + "%");
}

void ExecutionUnlockManager::UpdateExecutionProgress() {
    if (_progressStarted) return;
    _progressStarted = true;
    StartRoutine(FillProgress());
}

// The outcome is settled before the animation starts. With progressIncrease 25 the step is 0.25,
// so a saved 0.75 completes the bar. When every move is owned it never completes; the saved value
// goes on rising while the bar stays full.
engine::Routine ExecutionUnlockManager::FillProgress() {
    _progressRunning = true;
    float p = ExecutionProgress();
    float step = unlockData ? unlockData->progressIncrease / 100.0f : 0.0f;
    int count = unlockData ? unlockData->ExecutionCount() : 0;
    bool completes = p + step >= 1.0f && static_cast<int>(_unlockedExecutions.size()) < count;
    // Hidden before the bar moves, as the unlock screen is about to replace this one; SwapScreens
    // brings them back.
    if (completes)
        for (auto& button : multiplierButtons) Show(button, false);
    for (float t = 0.0f; t < 1.0f;) {
        // A speed of 0 or less fills at once rather than never.
        t = iconFillSpeed > 0.0f ? t + engine::Time::deltaTime * iconFillSpeed : 1.0f;
        ShowProgress(p + step * std::clamp(t, 0.0f, 1.0f));
        if (t < 1.0f) co_await engine::NextFrame();
    }
    // Written only after the animation, so a fill that is cut short leaves the saved progress as
    // it was.
    SetExecutionProgress(p + step);
    _progressRunning = false;
    if (completes) StartRoutine(ShowUnlockScreen());
}

// Started only when a fill completes, which needs a record with at least one unowned move; that is
// why unlockData is used here without a check.
engine::Routine ExecutionUnlockManager::ShowUnlockScreen() {
    // The bar is reset and the new cursor stored before the first wait, so the offer counts as
    // made even if the player leaves during the delay.
    SetExecutionProgress(0.0f);
    const ExecutionUnlockOrder& data = *unlockData;
    int index = NextOffer(ExecutionIndex(), data.ExecutionCount(), _unlockedExecutions);
    engine::Prefs::SetInt(PREFS_EXECUTION_INDEX, index);
    co_await engine::Seconds(newScreenDelay);

    SwapScreens(true);
    // The preview comes from the first look's list, whatever look the victims in this level have.
    engine::GameObject* preview = engine::Instantiate(data.executions[0].Executions[static_cast<size_t>(index)],
                                                      engine::Vector3::zero, engine::Quaternion::identity);
    if (!preview) co_return;
    // Held in a member so that SwapScreens can destroy it, and so that the routine can notice that
    // after its wait.
    _execution = preview;
    ExecutionPlayer::SetGameLayerRecursive(*preview, Vantora::GameLayers::kUICamera);
    ExecutionPlayer* hero = preview->GetComponentInChildren<ExecutionPlayer>(true);
    ExecutionEnemy* victim = preview->GetComponentInChildren<ExecutionEnemy>(true);
    if (engine::GameObject* camera = subCamera.Get())
        if (CameraController* framing = camera->GetComponent<CameraController>(); framing && hero && victim)
            framing->StartExecutionCamera(&hero->GetTransform(), &victim->GetTransform());
    preview->SetActive(false);

    co_await engine::Seconds(animationDelay);
    // The screens may have been swapped back during the delay, which destroys the preview; the
    // local pointer must not be used then.
    if (!_execution) co_return;
    preview->SetActive(true);
    // The buttons wait for one run of the current animation. Without an animator the length stays
    // 0 and they follow without that wait.
    float length = 0.0f;
    if (engine::Animator* anim = preview->GetComponentInChildren<engine::Animator>(true))
        length = anim->GetCurrentStateInfo(0).length;
    co_await engine::Seconds(length);
    Show(unlockButtons, true);
}

void ExecutionUnlockManager::SwapScreens(bool unlockScreen) {
    Show(mainCamera, !unlockScreen);
    Show(mainWinScreen, !unlockScreen);
    Show(additionalWinScreen, unlockScreen);
    Show(subCamera, unlockScreen);
    // The rest is for the way back only. The reference is cleared along with the preview, which is
    // what stops a routine still in its delay.
    if (unlockScreen) return;
    if (engine::GameObject* preview = _execution.Get()) engine::Destroy(preview);
    _execution = nullptr;
    Show(unlockButtons, false);
    for (auto& button : multiplierButtons) Show(button, true);
}

void ExecutionUnlockManager::WatchAdThenUnlockExecution() {
    AdManager* ads = AdManager::instance.Get();
    if (!ads) return;
    // The reward action runs later, when the ad closes. The reference lets it find out whether
    // this manager still exists, where a captured this could dangle.
    engine::Ref<ExecutionUnlockManager> self(this);
    ads->ShowRewardedVideo(
        [self] {
            ExecutionUnlockManager* unlocks = self.Get();
            if (!unlocks) return;
            int index = unlocks->ExecutionIndex();
            // Keeps the owned list free of duplicates, which the bag's size comparison relies on.
            // An owned move still closes the screen and is reported as unlocked.
            if (std::find(unlocks->_unlockedExecutions.begin(), unlocks->_unlockedExecutions.end(), index) !=
                unlocks->_unlockedExecutions.end()) {
                engine::Log::Info("ExecutionUnlockManager: the ad's reward found execution {} owned already; nothing unlocked",
                                  index);
            } else {
                // While this flag is up, ChooseExecution returns the stored cursor, which is the
                // move being added here.
                SetExecutionJustUnlocked(true);
                unlocks->_unlockedExecutions.push_back(index);
                PlayerPrefsX::SetIntArray(PREFS_UNLOCKED_EXECUTIONS, unlocks->_unlockedExecutions);
            }
            engine::Prefs::Save();
            unlocks->SwapScreens(false);
            GAEventManager::ReportExecutionUnlocked(index, true);
        },
        {});
}

// The owned list stays as it is, and so does the cursor, which moves the next offer on: skipping 3
// of 6 moves with 0, 1 and 2 owned makes 4 the next.
void ExecutionUnlockManager::SkipUnlockExecution() {
    engine::Prefs::Save();
    SwapScreens(false);
    GAEventManager::ReportExecutionUnlocked(ExecutionIndex(), false);
}
