#pragma once
// The level counters every mode shares, and scene switching by build index.

namespace Vantora::UI {

class LevelManager {
public:
    LevelManager() = delete;

    static constexpr const char* PREFS_LEVEL = "Level";
    static constexpr const char* PREFS_TUTORIAL_LEVEl = "TutorialLevel";
    static constexpr const char* PREFS_DESTRUCTION_LEVEl = "DestructionLevel";
    static constexpr const char* PREFS_BOSSES_KILLED = "BossesKilled";

    static constexpr int kMainScene = 1;
    static constexpr int kDuelScene = 2;
    // The scene holding the destruction levels' loader; the level scenes follow it.
    static constexpr int kDestructionScene = 3;

    // Loaded together from the store on first use; assignable like plain fields.
    static int& CurrentLevel();
    static int& CurrentTutorialLevel();
    static int& CurrentDestructionLevel();
    static int& BossesKilled();

    static void AddLevel();
    static void AddTutorialLevel();
    static void AddDestructionLevel();
    static void BossKilled();

    static void LoadMainScene();
    static void LoadSecondaryScene();
    static void LoadDestructionScene();
    // Only while the application is playing.
    static void ReloadScene();

    static void ResetForTests();
};

}  // namespace Vantora::UI
