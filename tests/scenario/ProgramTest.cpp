// The program's own session (the one razorline runs), with the local outside services, from a fresh data
// folder: the start-up reaches the main scene, the first touch starts the level, a win leads on.

#include "game/GameSession.h"

#include "engine/core/ProcessReset.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelSpawner.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/Scripts/UI/LoadingScreenManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"
#include "sdk/EventLog.h"
#include "sdk/LocalServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

namespace {

using Vantora::State;
using Vantora::StateManager;

bool RunUntil(GameSession& game, const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) game.Step();
    return done();
}

TEST(Program, StartsUpPlaysALevelAndMovesOn) {
    engine::ProcessReset::RunAll();
    test::TempFolder data;
    // Every ad fills at once, so the run does not depend on chance; the banner pays a cent and more; the
    // network is there whatever the machine's.
    std::ofstream(data / "services.json")
        << R"({"ads": {"fillRate": 1.0, "loadDelaySeconds": 0.1, "seed": 7, "revenue": {"banner": 0.012}},)"
        << R"( "appAnalytics": {"checkDelaySeconds": 0}, "network": {"reachability": "local"}})";

    GameOptions options;
    options.contentFolder = RAZORLINE_CONTENT_DIR;
    options.dataFolder = data.Path();
    GameSession game(options);
    ASSERT_TRUE(game.LoadScene(0));
    ASSERT_TRUE(RunUntil(game, [&] { return game.World().ActiveScene().BuildIndex() == 1; }))
        << game.LastError();
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    ASSERT_TRUE(RunUntil(game, [] { return LoadingScreenManager::WasShown; }));
    ASSERT_TRUE(RunUntil(game, [&] { return !GameManager::instance->TransitionInProgress(); }));

    engine::Vector2 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
    engine::Input::InjectPointerDown(middle);
    game.Step();
    engine::Input::InjectPointerUp(middle);
    game.Step();
    ASSERT_EQ(StateManager::currentState, State::Game);

    Player* hero = game.World().FindObjectOfType<Player>();
    ASSERT_NE(hero, nullptr);
    // The hero runs into each enemy with the stick, from a short run-up, and the fight takes it.
    for (Enemy* enemy : game.World().FindObjectsOfType<Enemy>()) {
        engine::Ref<engine::GameObject> alive = &enemy->GetGameObject();
        engine::Vector3 at = enemy->GetTransform().Position();
        hero->GetTransform().SetPosition(at - engine::Vector3{0, 0, 2} + engine::Vector3{0, hero->GetTransform().Position().y, 0});
        game.Step();
        engine::Input::InjectPointerDown(middle);
        game.Step();
        engine::Input::InjectPointerMove(middle + engine::Vector2{0, 150});
        ASSERT_TRUE(RunUntil(game, [&] { return !alive || !alive->ActiveInHierarchy() || hero->IsExecuting; }, 180));
        engine::Input::InjectPointerUp(middle + engine::Vector2{0, 150});
        ASSERT_TRUE(RunUntil(game, [&] { return !alive && !hero->IsExecuting; }, 60 * 15));
        game.StepFrames(3);
    }
    FinishLine* finish = game.World().FindObjectOfType<FinishLine>();
    ASSERT_TRUE(finish && finish->IsShown());
    hero->GetTransform().SetPosition(finish->GetTransform().Position());
    ASSERT_TRUE(RunUntil(game, [] { return StateManager::currentState == State::EndGame; }));
    GameManager::instance->EndLevel();
    int loads = game.World().Scenes().LoadCount();
    ASSERT_TRUE(RunUntil(game, [&] { return game.World().Scenes().LoadCount() > loads; }));
    game.StepFrames(2);
    EXPECT_EQ(game.World().FindObjectOfType<LevelSpawner>()->Level()->Name(), "Tutorial 2(Clone)");
    EXPECT_EQ(engine::Prefs::GetInt(Vantora::UI::LevelManager::PREFS_TUTORIAL_LEVEl), 2);

    // The level events reached the event log in the data folder.
    std::vector<std::string> progression;
    for (const sdk::LoggedEvent& e : game.LocalServices()->Events().Read())
        if (e.kind == "progression") progression.push_back(e.name);
    EXPECT_EQ(progression, (std::vector<std::string>{"Level_001", "Level_001"}));

    // So did the banner's revenue, to app analytics and as the attribution's conversion value, and
    // `razorline --events` prints them.
    std::ostringstream printed;
    ASSERT_TRUE(sdk::PrintEventLog(printed, sdk::EventLog::FileIn(data.Path())));
    for (const char* line :
         {"progress_analytics session        start",
          "app_analytics      event          ad_impression value=0.012 currency=\"USD\" "
          "ad_platform=\"Placeholder\" ad_source=\"Placeholder\"",
          "attribution        call           connect", "attribution        conversion_value 1"})
        EXPECT_NE(printed.str().find(line), std::string::npos) << line << " in\n" << printed.str();
}

// The README's screenshot example, run as the program runs it headless (fixed 60 Hz frames, a fresh data
// folder, the local services as they come): its last frame is the start screen with nothing over it.
TEST(Program, TheReadmesScreenshotExampleEndsOnTheStartScreen) {
    std::ifstream readme(std::string(RAZORLINE_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme) << "README.md";
    std::string line;
    int frames = -1;
    const std::regex example(R"(--headless --frames (\d+) --screenshot)");
    std::smatch m;
    while (std::getline(readme, line))
        if (std::regex_search(line, m, example)) frames = std::stoi(m[1]);
    ASSERT_GT(frames, 0) << "the README shows no headless screenshot run";

    engine::ProcessReset::RunAll();
    test::TempFolder data;
    GameOptions options;
    options.contentFolder = RAZORLINE_CONTENT_DIR;
    options.dataFolder = data.Path();
    GameSession game(options);
    ASSERT_TRUE(game.LoadScene(0));
    auto shown = [&](const std::string& path) {
        size_t slash = path.find('/');
        engine::GameObject* root = game.World().ActiveScene().FindRoot(path.substr(0, slash));
        engine::Transform* t = root ? root->GetTransform().Find(path.substr(slash + 1)) : nullptr;
        return t && t->GetGameObject().ActiveInHierarchy();
    };
    auto onStartScreen = [&] {
        return game.World().ActiveScene().BuildIndex() == 1 && StateManager::currentState == State::PreGame &&
               LoadingScreenManager::WasShown && !GameManager::instance->TransitionInProgress() &&
               !shown("Canvas/Loading Overlay") && !shown("Canvas/Transition Cutout") &&
               shown("Canvas/Safe Area/Start Screen");
    };
    int reached = -1;
    for (int f = 1; f <= frames; ++f) {
        game.Step();
        if (reached < 0 && onStartScreen()) reached = f;
    }
    EXPECT_TRUE(onStartScreen()) << "after the README's " << frames << " frames";
    // With room to spare, so a slightly longer start-up still ends there.
    EXPECT_LE(reached, frames * 9 / 10) << "reached after " << reached << " of " << frames << " frames";
}

}  // namespace
