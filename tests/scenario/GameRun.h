#pragma once
// One run of the game through its real scenes, headless: the program's own GameSession over a fresh data
// folder with its preference file, stepped at 60 frames per second. The outside services are the scripted
// doubles, so a test decides when the ad service starts, whether an ad fills and when it pays (the
// program's session with the local services is ProgramTest's).
// Touches and taps go through injected input, so they reach the game exactly as a player's would.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/ContentLibrary.h"
#include "engine/render/Image.h"
#include "LevelList.h"
#include "game/GameSession.h"
#include "sdk/ScriptedServices.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
class Window;
class RenderSystem;
}  // namespace engine

class GameManager;
class Player;

namespace test {

// Process-wide state goes back to a fresh start before anything of a run exists (engine::ProcessReset).
struct FreshProcess {
    FreshProcess();
};

class GameRun : private FreshProcess {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Without a render step nothing is drawn or skinned, not even headless: for long runs that look at
    // nothing on screen but the UI's own state (the soak).
    enum class Drawing { On, Off };

    // With a window, the frames are also drawn (screenshots).
    explicit GameRun(engine::Window* window = nullptr, Drawing drawing = Drawing::On);
    // A later start of the app over the saved state an earlier run left on disk (CopyPreferences).
    explicit GameRun(const std::filesystem::path& carriedPreferences, engine::Window* window = nullptr,
                     Drawing drawing = Drawing::On);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Saved values as a returning player would have them, before the first scene opens.
    void Save(const std::string& key, int value);
    // The saved progress (tutorial and level counters) that opens the listed level at launch.
    void SaveProgressTo(const ListedLevel& level);
    int Saved(const std::string& key, int def = 0) const;
    // The value the preference file itself holds without its write-ahead log: what an explicit flush
    // made durable. -1 when absent.
    int Flushed(const std::string& key) const;
    // Copies the preference file as it stands on disk, with its write-ahead log, into `folder`: what this
    // process leaves behind if it ends now, quit first or not (killed). Returns the copy's path.
    std::filesystem::path CopyPreferences(const std::filesystem::path& folder) const;

    // Frame lengths as a real window gives them from here on: a seeded run of 1/30, 1/60 and 1/144 s frames
    // with now and then a 0.1 s hitch, so a frame runs several fixed steps or none. Until asked, every
    // frame is kFrame long.
    void VaryFrameLengths(unsigned seed);

    // Opens the start-up scene.
    void Launch();
    void Frames(int count);
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Steps until `done` holds, at most maxFrames; false when it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000);
    // Launch, the start-up, and the main scene waiting for the first touch with nothing covering it.
    void LaunchToLevel();
    // After a reload: until the level is set up and the opening cutout has uncovered it.
    void WaitForLevel();

    int SceneIndex() { return world.ActiveScene().BuildIndex(); }
    int SceneLoads() { return world.Scenes().LoadCount(); }
    GameManager& Game();
    Player& Hero();
    // The level's root copy ("Level 3(Clone)").
    // The level the main scene's spawner created, or null.
    engine::GameObject* Level();
    std::string LevelName();
    // A point given in the level template's own coordinates, in the world (levels are placed so that the
    // hero starts near the world's origin).
    engine::Vector3 InLevel(const engine::Vector3& local);

    // An object of the active scene by path from a root, inactive ones included; nullptr when none.
    engine::GameObject* Find(const std::string& path);
    bool IsShown(const std::string& path);
    std::string TextOf(const std::string& path);
    engine::Vector2 ScreenCentreOf(const std::string& path);
    // Draws one more frame, leaves it as `name`.png in the screenshot folder for a person to look at,
    // prints where, and returns its pixels.
    engine::Image Screenshot(const std::string& name);
    // One frame, drawn (a windowed run draws only the frames asked for).
    void DrawFrame();

    void Press(engine::Vector2 screen);
    void Release(engine::Vector2 screen);
    // A touch away from every button: the joystick's first touch. A level's bonus offer, when up, is passed
    // first (PassBonusOffer), as the touch alone would not start that level.
    void TouchPlayfield();
    static constexpr const char* kBonusButton = "Canvas/Safe Area/Start Screen/Bonus Equip Button";
    static constexpr const char* kBonusScreen = "Canvas/Safe Area/Bonus Equip Screen(Clone)";
    // Opens the level's bonus offer and plays on without taking anything.
    void PassBonusOffer();
    void Tap(const std::string& path);
    // Two taps in consecutive frames.
    void DoubleTap(const std::string& path);

    // The hero runs into each living enemy (and boss) in turn and fights it until it is gone.
    void DefeatEnemies();
    void CollectHostages();
    // A shoot-out still ahead: walks the hero into its trigger and shoots every shoot-out enemy, until the
    // view is back with the hero.
    void PlayShootout();
    void ReachFinish();
    // Win the level to its win screen, collect, close any interstitial, and wait for the next level.
    // A sword screen is passed and an execution offer skipped on the way to the collect button.
    void WinLevel();
    // On the end screen: passes a sword screen or skips an execution offer that is showing; true once
    // the win screen's collect button shows.
    bool PassWinExtras();
    // At a level's start: declines a hidden skin's offer that is showing and closes the interstitial
    // that follows.
    void DeclineSkinOffer();
    // Waits until the cash the kills dropped has reached the hero and been paid.
    void SettleDroppedCash();
    // On the fail screen's revive offer: waits for a rewarded ad, taps revive, watches the ad to its reward
    // and closes it; two frames later the level plays on.
    void ReviveByWatchingAd();
    // The coins WinLevel found before its collect: the level's reward comes on top of the dropped cash.
    int coinsBeforeCollect = 0;

    // "start Level_001" style lines of the progression events sent so far.
    std::vector<std::string> ProgressionEvents();
    std::vector<std::string> DesignEvents();

    // A run of the shipped content writes no error; each one fails the test that caused it.
    engine::LogCapture log;
    sdk::ScriptedServices services;
    TempFolder folder;
    std::filesystem::path prefsFile;
    std::unique_ptr<GameSession> session;
    engine::World& world;
    engine::ContentLibrary* library;
    // Null without drawing.
    engine::RenderSystem* render;
    // When set, each world step's own length in milliseconds is added to it: the game's frame without
    // whatever the caller does between frames.
    std::vector<double>* stepTimes = nullptr;

  private:
    float NextFrameLength();
    void StepWorld();
    void WalkHeroTo(const engine::Vector3& position);
    // Runs the hero into `target` with the level's own controls and waits out the fight it starts.
    void FightUntilGone(engine::GameObject& target);

    std::optional<std::mt19937> _frameLengths;  // none: every frame kFrame long
};

}  // namespace test
