/*
 * Keeps the progress counters in one process-wide struct that is filled from the preference store
 * on first access. The accessors return references into that struct, so assigning through one
 * changes memory only, while the Add methods and BossKilled also write the new value to the store.
 * Scene loading shares no state with the counters.
 */
#include "game/foundation/UI/LevelManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/SceneManager.h"
#include "engine/core/math/Mathf.h"
#include "engine/prefs/Prefs.h"

namespace Vantora::UI {

namespace {

struct Counters {
    int level = 1;
    int tutorialLevel = 1;
    int destructionLevel = 1;
    int bossesKilled = 0;
};

bool g_loaded = false;
Counters g_counters;

// The 1-based counters index level lists; a damaged or hand-edited value below 1 would index before the start.
int LoadAtLeastOne(const char* key) {
    int value = engine::Prefs::GetInt(key, 1);
    if (value < 1) {
        engine::Log::Warning("Stored \"{}\" is {}; using 1", key, value);
        value = 1;
    }
    return value;
}

// The accessors and increments all come through here, so none of them can see the struct's
// defaults before the stored values have replaced them.
Counters& Loaded() {
    if (!g_loaded) {
        g_loaded = true;
        g_counters.level = LoadAtLeastOne(LevelManager::PREFS_LEVEL);
        g_counters.tutorialLevel = LoadAtLeastOne(LevelManager::PREFS_TUTORIAL_LEVEl);
        g_counters.destructionLevel = LoadAtLeastOne(LevelManager::PREFS_DESTRUCTION_LEVEl);
        // A tally rather than a 1-based index, so 0 is a valid start and no lower bound is
        // applied.
        g_counters.bossesKilled = engine::Prefs::GetInt(LevelManager::PREFS_BOSSES_KILLED, 0);
    }
    return g_counters;
}

void Increment(int& counter, const char* key) {
    // Stops at the largest int, where a plain + 1 would be signed overflow.
    counter = engine::Mathf::SaturatingAdd(counter, 1);
    engine::Prefs::SetInt(key, counter);
}

}  // namespace

int& LevelManager::CurrentLevel() { return Loaded().level; }
int& LevelManager::CurrentTutorialLevel() { return Loaded().tutorialLevel; }
int& LevelManager::CurrentDestructionLevel() { return Loaded().destructionLevel; }
int& LevelManager::BossesKilled() { return Loaded().bossesKilled; }

void LevelManager::AddLevel() { Increment(Loaded().level, PREFS_LEVEL); }
void LevelManager::AddTutorialLevel() { Increment(Loaded().tutorialLevel, PREFS_TUTORIAL_LEVEl); }
void LevelManager::AddDestructionLevel() { Increment(Loaded().destructionLevel, PREFS_DESTRUCTION_LEVEl); }
void LevelManager::BossKilled() { Increment(Loaded().bossesKilled, PREFS_BOSSES_KILLED); }

void LevelManager::LoadMainScene() { engine::SceneManager::LoadScene(kMainScene); }
void LevelManager::LoadSecondaryScene() { engine::SceneManager::LoadScene(kDuelScene); }
void LevelManager::LoadDestructionScene() { engine::SceneManager::LoadScene(kDestructionScene); }

void LevelManager::ReloadScene() {
    if (!engine::Application::isPlaying) return;
    engine::SceneManager::ReloadActiveScene();
}

// Forgets the values in memory but leaves the store alone; the next access loads from it again.
void LevelManager::ResetForTests() {
    g_loaded = false;
    g_counters = {};
}

namespace {
const engine::ProcessReset kReset(&LevelManager::ResetForTests);
}  // namespace

}  // namespace Vantora::UI
