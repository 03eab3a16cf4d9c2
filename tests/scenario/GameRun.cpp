/*
 * Runs the real game inside a test and plays it the way a player would, on a preference file and
 * scripted services of its own. A run builds its session, loads the first scene, waits until the
 * level is playable, and then moves on by whole frames. Nearly all of the driving comes down to
 * two things, injected pointer input and StepWorld, with waits limited by a number of frames and
 * not by real time. The fighting helpers put the hero near its target and let the game's own input
 * and contacts do the rest, and WinLevel chains them into a whole level. Errors logged along the
 * way fail the test when the run is destroyed.
 */
#include "GameRun.h"
#include "HeroSteps.h"
#include "support/ScreenshotFolder.h"

#include "engine/core/ProcessReset.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "ShootoutGunner.h"
#include "game/Scripts/Entities/AdvancedEnemy.h"
#include "game/foundation/UI/LevelManager.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/FPSPlayer.h"
#include "game/Scripts/Entities/ShootOutScript.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Civilian.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/EnemySpawner.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelSpawner.h"
#include "game/Scripts/Objects/DroppedItem.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <sstream>

namespace test {

namespace {
// Tested against |x| only. It stops 0.45 short of the walls, so an enemy at x = 5.5 still counts
// as outside.
constexpr float kInsideWalls = 5.3f;  // the ground's side walls stand at x = +-5.75
}

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

FreshProcess::FreshProcess() { engine::ProcessReset::RunAll(); }

namespace {

// The options keep the address of `services`, so the services have to outlive the session built
// from them.
GameOptions RunOptions(sdk::ScriptedServices& services, const TempFolder& folder, const std::filesystem::path& prefs,
                       engine::Window* window, GameRun::Drawing drawing) {
    GameOptions options;
    options.contentFolder = RAZORLINE_CONTENT_DIR;
    options.dataFolder = folder.Path();
    options.preferencesFile = prefs;
    options.window = window;  // hidden: still a headless run that records its cues
    options.drawing = drawing == GameRun::Drawing::On;
    options.services = &services;
    return options;
}

// The preference file with its journal files, as far as they exist.
void CopyPreferenceFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The suffixes are those of SQLite's write-ahead log. Recent writes can still be in "-wal"
    // alone, so copying just the database could lose them.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path source = from.string() + suffix;
        // copy_file throws on a missing source, and the journal files are not there at all times.
        if (std::filesystem::exists(source))
            std::filesystem::copy_file(source, to.string() + suffix, std::filesystem::copy_options::overwrite_existing);
    }
}

// Hands back `prefs` so that it can stand as an argument in the constructor's initialiser list:
// the carried files are then in place before the session opens them.
const std::filesystem::path& Carried(const std::filesystem::path& prefs, const std::filesystem::path& carried) {
    CopyPreferenceFiles(carried, prefs);
    return prefs;
}

}  // namespace

// The initialisers build on each other: the folder and services must be declared before the
// session, and the session before `world`, `library` and `render`. `render` may be null, hence the
// checks.
GameRun::GameRun(engine::Window* window, Drawing drawing)
    : prefsFile(folder / "preferences.db"),
      session(std::make_unique<GameSession>(RunOptions(services, folder, prefsFile, window, drawing))),
      world(session->World()),
      library(&session->Library()),
      render(world.GetSubsystem<engine::RenderSystem>()) {
    // Software GL draws slowly: a windowed run draws only the frames a test looks at.
    if (render && window) render->drawOnlyWhenAsked = true;
    // Headless, nothing reads a frame unless a test says it will (listUndrawnFrames).
    if (render && !window) render->listUndrawnFrames = false;
}

// `carriedPreferences` is the database file itself, as CopyPreferences returns it, not its folder.
// The run works on a copy, so the same file can start several runs.
GameRun::GameRun(const std::filesystem::path& carriedPreferences, engine::Window* window, Drawing drawing)
    : prefsFile(folder / "preferences.db"),
      session(std::make_unique<GameSession>(
          RunOptions(services, folder, Carried(prefsFile, carriedPreferences), window, drawing))),
      world(session->World()),
      library(&session->Library()),
      render(world.GetSubsystem<engine::RenderSystem>()) {}

// May be called while the session still has the store open, which is why the journal files go
// along.
std::filesystem::path GameRun::CopyPreferences(const std::filesystem::path& to) const {
    std::filesystem::create_directories(to);
    std::filesystem::path copy = to / "preferences.db";
    CopyPreferenceFiles(prefsFile, copy);
    return copy;
}

// Even a test whose expectations all held fails if an error-level line was logged.
GameRun::~GameRun() {
    // The quit goes first, so what it logs is checked too.
    session.reset();
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "logged: " << line.text;
}

void GameRun::Save(const std::string& key, int value) {
    session->Store().SetInt(key, value);
}

void GameRun::SaveProgressTo(const ListedLevel& level) {
    Save(Vantora::UI::LevelManager::PREFS_TUTORIAL_LEVEl, level.tutorial);
    Save(Vantora::UI::LevelManager::PREFS_LEVEL, level.level);
}

int GameRun::Saved(const std::string& key, int def) const {
    return session->Store().GetInt(key, def);
}

// Reads what has reached the main database file, whereas Saved asks the live store. The journal
// files are left out on purpose of the copy, so a value still waiting there is not seen. Gives -1
// when the key is not in the file.
int GameRun::Flushed(const std::string& key) const {
    std::filesystem::path copy = folder / "flushed" / "copy.db";
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(prefsFile, copy, std::filesystem::copy_options::overwrite_existing);
    int value;
    {
        // The inner scope closes this second store before its folder is removed.
        engine::PreferenceStore flushed(copy);
        value = flushed.GetInt(key, -1);
    }
    std::filesystem::remove_all(copy.parent_path());
    return value;
}

// ASSERT leaves only this function, so LaunchToLevel still goes on to WaitForLevel after a failed
// load.
void GameRun::Launch() {
    ASSERT_TRUE(session->LoadScene(0)) << session->LastError();
}

// The same seed gives the same sequence of lengths, and calling it again starts the sequence over.
// Until it is called every frame lasts kFrame.
void GameRun::VaryFrameLengths(unsigned seed) { _frameLengths.emplace(seed); }

float GameRun::NextFrameLength() {
    if (!_frameLengths) return kFrame;
    constexpr float kLengths[] = {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 144.0f, 1.0f / 144.0f};
    constexpr float kHitch = 0.1f;
    std::mt19937& draw = *_frameLengths;
    // One frame in 40 on average is a hitch of 0.1 s. The others take a second draw over five
    // entries, where the doubled ones make 1/60 and 1/144 come up two times in five each and 1/30
    // once. Adding or reordering draws changes the run that every seed stands for.
    if (draw() % 40 == 0) return kHitch;
    return kLengths[draw() % std::size(kLengths)];
}

void GameRun::StepWorld() {
    if (!stepTimes) {
        world.Step(NextFrameLength());
        return;
    }
    // Drawn before the clock starts, so only the step itself is measured. `length` is game time in
    // seconds, while the recorded value is real time in milliseconds.
    float length = NextFrameLength();
    auto start = std::chrono::steady_clock::now();
    world.Step(length);
    stepTimes->push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

void GameRun::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        StepWorld();
        ASSERT_FALSE(session->Failed()) << session->LastError();
    }
}

// Checks `done` before each step and once more after the last, so a condition that already holds
// costs no frame, and maxFrames = 2 means up to three checks. Some callers act inside `done`, and
// rely on its running once per frame. A failed session ends the wait with false; running out of
// frames reports nothing by itself, so callers who care must test the result.
bool GameRun::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        StepWorld();
        if (session->Failed()) {
            ADD_FAILURE() << session->LastError();
            return false;
        }
    }
    return done();
}

void GameRun::WaitForLevel() {
    // IsShown is also false for an object that does not exist, so the hidden overlays prove
    // nothing until the scene and its GameManager are known to be there. The manager is fetched
    // anew on each check because a scene load can replace it.
    bool ready = RunUntil([&] {
        GameManager* game = GameManager::instance.Get();
        return SceneIndex() == 1 && game && game->LevelInitialised() &&
               !IsShown("Canvas/Transition Cutout") && !IsShown("Canvas/Loading Overlay") &&
               !game->TransitionInProgress();
    });
    ASSERT_TRUE(ready) << "the level never became playable";
}

void GameRun::LaunchToLevel() {
    Launch();
    WaitForLevel();
}

GameManager& GameRun::Game() {
    GameManager* game = GameManager::instance.Get();
    EXPECT_NE(game, nullptr) << "no level flow in scene " << SceneIndex();
    return *game;
}

Player& GameRun::Hero() {
    Player* hero = world.FindObjectOfType<Player>();
    EXPECT_NE(hero, nullptr) << "the level has no hero";
    return *hero;
}

GameObject* GameRun::Level() {
    LevelSpawner* spawner = world.FindObjectOfType<LevelSpawner>();
    return spawner ? spawner->Level() : nullptr;
}

std::string GameRun::LevelName() {
    GameObject* level = Level();
    return level ? level->Name() : "";
}

// Turns a point given in the level's own coordinates into a world position; without a level it
// records a failure and returns the point unchanged.
Vector3 GameRun::InLevel(const Vector3& local) {
    GameObject* level = Level();
    EXPECT_NE(level, nullptr) << "no level is loaded";
    return level ? level->GetTransform().TransformPoint(local) : local;
}

GameObject* GameRun::Find(const std::string& path) {
    size_t slash = path.find('/');
    GameObject* root = world.ActiveScene().FindRoot(path.substr(0, slash));
    // A path without a slash names a root. This must return before the search below, since npos +
    // 1 wraps to 0 and would look for the root's own name among its children.
    if (!root || slash == std::string::npos) return root;
    engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1));
    return t ? &t->GetGameObject() : nullptr;
}

bool GameRun::IsShown(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->ActiveInHierarchy();
}

std::string GameRun::TextOf(const std::string& path) {
    GameObject* o = Find(path);
    engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
    EXPECT_NE(text, nullptr) << path << " is no text";
    return text ? text->GetText() : "";
}

Vector2 GameRun::ScreenCentreOf(const std::string& path) {
    GameObject* o = Find(path);
    engine::UiRect* rect = o ? o->GetComponent<engine::UiRect>() : nullptr;
    EXPECT_NE(rect, nullptr) << path << " is no UI element";
    if (!rect) return {};
    auto corners = rect->WorldCorners();
    // Corners 0 and 2 are taken as opposite ones, so their midpoint is the centre: (100, 40) and
    // (300, 80) give (200, 60). Taps use the result directly as a pointer position.
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

void GameRun::DrawFrame() {
    // Has to be asked for before the step, because a run with a window draws no other frames.
    if (render) render->DrawNextFrame();
    Frames(1);
}

// Moves the game on by one frame, so positions to compare with the picture should be read after
// this call.
engine::Image GameRun::Screenshot(const std::string& name) {
    DrawFrame();
    std::filesystem::path png = ScreenshotFile(name);
    EXPECT_TRUE(render->SaveScreenshot(png)) << png.string();
    std::cout << name << ": " << png.string() << "\n";
    return render->ReadFrame();
}

void GameRun::Press(Vector2 screen) {
    // The frame that follows lets the game see the finger down before a Release can lift it.
    engine::Input::InjectPointerDown(screen);
    Frames(1);
}

void GameRun::Release(Vector2 screen) {
    engine::Input::InjectPointerUp(screen);
    Frames(1);
}

void GameRun::TouchPlayfield() {
    // A hidden skin's offer (met past its level) is declined, and the interstitial after it closed.
    if (IsShown("Canvas/Hidden Skin Screen"))
        RunUntil([&] {
            // Called again on every check, because the ad may turn up only some frames after the
            // decline.
            DeclineSkinOffer();
            return !IsShown("Canvas/Hidden Skin Screen") && !services.Ads().CurrentShowing();
        });
    if (IsShown(kBonusButton)) PassBonusOffer();
    Vector2 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
    Press(middle);
    Release(middle);
}

void GameRun::PassBonusOffer() {
    Tap(kBonusButton);
    ASSERT_TRUE(IsShown(kBonusScreen)) << "the bonus offer did not open";
    Tap(std::string(kBonusScreen) + "/Panel/Close Button");
}

void GameRun::Tap(const std::string& path) {
    ASSERT_TRUE(IsShown(path)) << path << " is not on screen";
    // Read once, so the release lands where the press did even if the element moves or hides in
    // between.
    Vector2 at = ScreenCentreOf(path);
    Press(at);
    Release(at);
}

void GameRun::DoubleTap(const std::string& path) {
    Tap(path);
    // The second tap does not ask whether the element is still shown: it goes out even if the
    // first one has hidden it.
    Vector2 at = ScreenCentreOf(path);
    Press(at);
    Release(at);
}

// Places the hero there at once, so nothing along the way is touched. Its own height is kept,
// whatever the height of the target's origin.
void GameRun::WalkHeroTo(const Vector3& position) {
    Player& hero = Hero();
    Vector3 at = position;
    at.y = hero.GetTransform().Position().y;
    hero.GetTransform().SetPosition(at);
    Frames(3);  // a fixed step, its contacts and the deferred destroy
}

// Makes run-ups until the target is hidden or destroyed, then waits for the fight to wind down. It
// reports no failure when the attempts run out; the target is simply still there for the caller's
// next step.
void GameRun::FightUntilGone(engine::GameObject& target) {
    engine::Ref<engine::GameObject> alive = &target;
    // A finisher hides its victim before it removes it.
    auto taken = [&] { return !alive || !alive->ActiveInHierarchy(); };
    auto free = [&] { return !Hero().IsBusy && !Hero().IsExecuting; };
    // A boss takes a combo per run-up, five hit points per waypoint, and gives no touch while it retreats;
    // an advanced enemy takes a combo per run-up too and dashes away after each.
    const int attempts = target.GetComponent<Boss>() ? 16 : (target.GetComponent<AdvancedEnemy>() ? 10 : 4);
    for (int attempt = 0; attempt < attempts && !taken(); ++attempt) {
        // The hero may still be finishing the last fight, and the target can vanish during this
        // wait, hence the second check before it is used.
        RunUntil(free, 60 * 10);
        if (taken()) break;
        Player& hero = Hero();
        Vector3 at = alive->GetTransform().Position();
        // A short run up: from behind in a runner's lane, else from where the hero stands.
        Vector3 dir = hero.LevelType == ::LevelType::Runner ? Vector3{0, 0, 1} : at - hero.GetTransform().Position();
        dir.y = 0.0f;
        // A hero standing right on the target gives no direction to normalise, so forward is used.
        dir = dir.SqrMagnitude() > 1e-6f ? dir.Normalized() : Vector3{0, 0, 1};
        // Two metres short of the target on the hero's side. With the hero at (0, 0, 0) and the
        // target at (3, 1, 4), the flat direction is (0.6, 0, 0.8) and the start is x 1.8, z 2.4,
        // at the hero's own height.
        Vector3 start = at - dir * 2.0f;
        start.y = hero.GetTransform().Position().y;
        hero.GetTransform().SetPosition(start);
        Frames(1);
        Vector2 finger{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f};
        // A runner gets no input here: it is set down behind its target and its own running closes
        // the gap.
        bool stick = !hero.UseDrawControls && hero.LevelType != ::LevelType::Runner;
        if (hero.UseDrawControls) {
            // The path ends a metre beyond the target, so it leads through it.
            DrawPath(*this, {start, at + dir});
        } else if (stick) {
            engine::Input::InjectPointerDown(finger);
            Frames(1);
            // World x and z become screen x and y: a direction of (0.6, 0.8) pushes the stick 90
            // to the right and 120 up.
            finger += Vector2{dir.x, dir.z} * 150.0f;
            engine::Input::InjectPointerMove(finger);
        }
        // Ends as soon as a fight has begun, since the hero is then no longer free, or after 90
        // frames for a run-up that missed.
        RunUntil([&] { return taken() || !free(); }, 90);
        if (stick) {
            // Lifted even after a miss, so that the next attempt starts with a new press.
            engine::Input::InjectPointerUp(finger);
            Frames(1);
        }
    }
    // `taken` is already true for a hidden victim; this waits for its actual removal.
    RunUntil([&] { return !alive; }, 60 * 15);
    RunUntil(free, 60 * 10);
    Frames(3);  // a finisher reports its kill a frame after it frees the hero
}

void GameRun::DefeatEnemies() {
    // A Defend level's waves keep coming until the spawner's quota is out; the chaser nearest a civilian
    // goes first, chosen again after every fight, once it is inside the walls (groups come in from
    // beyond them).
    auto threat = [&](Enemy& e) {
        // With no living civilian every enemy scores the same maximum, and the strict comparison
        // below then keeps the first one found.
        float nearest = std::numeric_limits<float>::max();
        for (Civilian* c : world.FindObjectsOfType<Civilian>())
            if (!c->IsDead) nearest = std::min(nearest, Vector3::Distance(e.GetTransform().Position(), c->GetTransform().Position()));
        return nearest;
    };
    auto inside = [](Enemy& e) { return std::fabs(e.GetTransform().Position().x) < kInsideWalls; };
    // `waits` counts frames spent waiting and `fights` the fights, so the loop ends even if the
    // waves never do.
    for (int waits = 0, fights = 0; waits < 60 * 60 && fights < 100;) {
        Enemy* next = nullptr;
        for (Enemy* enemy : world.FindObjectsOfType<Enemy>()) {
            if (enemy->GetGameObject().GetComponent<GrenadeEnemy>() || !inside(*enemy)) continue;  // out of reach
            if (!next || threat(*enemy) < threat(*next)) next = enemy;
        }
        if (next) {
            FightUntilGone(next->GetGameObject());
            ++fights;
            // A fight can end the level, for instance with the hero's death, and then there is
            // nobody left to fight with.
            if (Vantora::StateManager::currentState != Vantora::State::Game) break;
            continue;
        }
        EnemySpawner* waves = world.FindObjectOfType<EnemySpawner>();
        // Also true when the quota is out but chasers remain: with 12 of 12 spawned and one still
        // at x = 7, no target is chosen, and the loop waits 10 frames for it to come in.
        bool more = waves && (waves->SpawnCount() < waves->EnemyCount() || !world.FindObjectsOfType<ChasingEnemy>().empty());
        if (!more || Vantora::StateManager::currentState != Vantora::State::Game) break;
        Frames(10);
        waits += 10;
    }
    // Reached from every way out of the loop above, with the bosses left for last.
    for (Boss* boss : world.FindObjectsOfType<Boss>()) FightUntilGone(boss->GetGameObject());
}

void GameRun::CollectHostages() {
    for (Hostage* hostage : world.FindObjectsOfType<Hostage>())
        WalkHeroTo(hostage->GetTransform().Position());
}

void GameRun::PlayShootout() {
    ShootOutScript* trigger = world.FindObjectOfType<ShootOutScript>();
    // Most callers can run this on any level: one without a trigger is passed over.
    if (!trigger) return;
    WalkHeroTo(trigger->GetTransform().Position());
    ASSERT_NE(ShootoutGunner::Gunner(), nullptr) << "the shoot-out trigger made no gunner";
    ShootoutGunner gunner;
    // The gunner acts once per frame, just before the world steps. The end needs both signs, the
    // shooter gone and the normal camera active again, because the steps after it rely on the
    // usual view and hero.
    bool back = RunUntil([&] {
        gunner.Step();
        return !world.FindObjectOfType<FPSPlayer>() && CameraController::instance &&
               CameraController::instance->GetGameObject().ActiveSelf();
    }, 60 * 90);
    // Comes before the check on `back`, so it is done even when the shoot-out never ended.
    gunner.Lift();
    Frames(1);
    ASSERT_TRUE(back) << "the shoot-out never ended";
}

void GameRun::ReachFinish() {
    FinishLine* finish = world.FindObjectOfType<FinishLine>();
    ASSERT_NE(finish, nullptr);
    // Checked before the hero is moved, so a line that was never revealed is reported as such and
    // not as a level that failed to end.
    ASSERT_TRUE(finish->IsShown()) << "the finish line is still hidden";
    WalkHeroTo(finish->GetTransform().Position());
}

void GameRun::ReviveByWatchingAd() {
    const std::string button = "Canvas/Safe Area/Fail Screen/Revive Offer/Revive Button";
    // The button lights in the frame after the ad is ready.
    ASSERT_TRUE(RunUntil([&] {
        engine::GameObject* b = Find(button);
        engine::Button* control = b ? b->GetComponent<engine::Button>() : nullptr;
        return services.Ads().IsRewardedAdReady(AdManager::instance->rewardedAdUnitId) && control &&
               control->IsInteractable();
    }));
    Tap(button);
    Frames(2);
    // The reward comes while the ad is still open, and closing it follows, as when an ad is
    // watched to its end.
    ASSERT_TRUE(services.Ads().GrantReward());
    ASSERT_TRUE(services.Ads().CloseAd());
    Frames(2);
}

void GameRun::SettleDroppedCash() {
    ASSERT_TRUE(RunUntil([&] { return world.FindObjectsOfType<DroppedItem>().empty(); }, 60 * 5))
        << "dropped cash never reached the hero";
}

// Plays from wherever the level stands to the next playable one. The order matters: the finish
// line is reached last, after the enemies, the shoot-out and the hostages. A helper's failed
// ASSERT leaves only that helper, so the later steps still run.
void GameRun::WinLevel() {
    if (Vantora::StateManager::currentState == Vantora::State::PreGame) TouchPlayfield();
    DefeatEnemies();
    PlayShootout();
    CollectHostages();
    ReachFinish();
    ASSERT_TRUE(RunUntil([] { return Vantora::StateManager::currentState == Vantora::State::EndGame; }));
    Frames(1);
    // Read before the collect button is tapped, so that the reload it causes is seen as a higher
    // count.
    int loads = SceneLoads();
    SettleDroppedCash();
    // Taken after the dropped cash has settled, so that cash is not mistaken for part of what the
    // button pays.
    coinsBeforeCollect = Vantora::CurrencyManager::Coins();
    ASSERT_TRUE(RunUntil([&] { return PassWinExtras(); }, 60 * 20)) << "the win screen's collect button never showed";
    Tap("Canvas/Safe Area/End Screen/Win Screen/Collect Button");
    // A player closes an interstitial that shows before the reload.
    ASSERT_TRUE(RunUntil([&] {
        const sdk::AdServiceBase::Showing* ad = services.Ads().CurrentShowing();
        if (ad && ad->phase == sdk::AdServiceBase::Showing::Phase::Displayed) services.Ads().CloseAd();
        return SceneLoads() > loads;
    })) << "the scene was not reloaded";
    WaitForLevel();
}

// Gets past at most one extra screen per call and then tells whether the collect button shows, so
// it is meant to be polled. A tap steps frames of its own, on top of those RunUntil counts.
bool GameRun::PassWinExtras() {
    const std::string end = "Canvas/Safe Area/End Screen/";
    if (IsShown(end + "Sword Screen/Pass Button"))
        Tap(end + "Sword Screen/Pass Button");
    else if (IsShown(end + "Unlock Screen/Buttons/Skip Button"))
        Tap(end + "Unlock Screen/Buttons/Skip Button");
    return IsShown(end + "Win Screen/Collect Button");
}

void GameRun::DeclineSkinOffer() {
    if (IsShown("Canvas/Hidden Skin Screen")) Tap("Canvas/Hidden Skin Screen/Decline Button");
    const sdk::AdServiceBase::Showing* ad = services.Ads().CurrentShowing();
    // Closes only an ad that is already displayed; one in an earlier phase is left for a later
    // call.
    if (ad && ad->phase == sdk::AdServiceBase::Showing::Phase::Displayed) services.Ads().CloseAd();
}

std::vector<std::string> GameRun::ProgressionEvents() {
    std::vector<std::string> out;
    for (const sdk::LoggedEvent& e : services.ProgressAnalytics().Events()) {
        if (e.kind != "progression") continue;
        std::string status;
        for (const auto& p : e.params)
            if (p.name == "status") status = std::get<std::string>(p.value);
        // Each entry reads as the status, a space and the event's name; an event without a status
        // parameter keeps the leading space.
        out.push_back(status + " " + e.name);
    }
    return out;
}

std::vector<std::string> GameRun::DesignEvents() {
    std::vector<std::string> out;
    for (const sdk::LoggedEvent& e : services.ProgressAnalytics().Events())
        if (e.kind == "design") out.push_back(e.name);
    return out;
}

}  // namespace test
