// The duel's match flow on its own: the combo window, the name saved at the start, the win reward paid
// once however often the restart is pressed, and nothing paid on the way home.

#include "game/Scripts/ScriptsUiWorld.h"
#include "game/Scripts/_PVP/GameManager.h"

#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

namespace {

using Duel::GameManager;
using Vantora::State;
using Vantora::StateManager;

// A duel manager with its combo counter and name field, over a scene loader that only records.
struct DuelFlow {
    DuelFlow() {
        // Records the requested index and reports success, so a test can count scene loads without
        // loading content.
        scene.world.Scenes().SetLoader([&](int index, engine::Scene&) {
            loads.push_back(index);
            return true;
        }, {"Loading", "Main", "Duel"});
        // The duel's own scene, so a reload has an index; its canvas replaces the one the load removed.
        scene.world.LoadSceneNow(Vantora::UI::LevelManager::kDuelScene);
        scene.canvas = scene.MakeCanvas();
        // The load just made above was recorded too; clearing it leaves the loads a test causes
        // itself.
        loads.clear();
        engine::GameObject* counter = engine::GameObject::Create("Combo", &scene.canvas->GetTransform());
        // Hidden at first, so the combo test can tell that a touch is what brings the counter up.
        counter->SetActive(false);
        engine::GameObject* o = engine::GameObject::Create("Duel Manager");
        // The manager stays inactive until its fields, the name field and the saved name are
        // ready, because it fills in the name once it is activated.
        o->SetActive(false);
        game = o->AddComponent<GameManager>();
        game->comboTime = 1.0f;
        game->comboCounter = counter->AddComponent<engine::Text>();
        game->winCashReward = 150;
        game->winScreenDelay = 0.5f;
        engine::GameObject* field = engine::GameObject::Create("Name", &scene.canvas->GetTransform());
        game->nameField = field->AddComponent<engine::InputField>();
        engine::Prefs::SetString(GameManager::PREFS_PLAYER_NAME, "Bo");
        o->SetActive(true);
        Step(1);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) scene.world.Step(test::ScriptsUiWorld::kFrame);
    }
    std::string Counter() const { return game->comboCounter->text; }

    test::ScriptsUiWorld scene;
    GameManager* game = nullptr;
    std::vector<int> loads;
};

// The fixture gets a new DuelFlow for each test. The reward test builds its own inside the loop
// instead, so that each case starts from an unfinished duel.
class DuelGameManagerTest : public ::testing::Test, protected DuelFlow {};

TEST_F(DuelGameManagerTest, CreationSetsPreGameMarksTheDuelPlayedAndPrefillsTheName) {
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    EXPECT_EQ(engine::Prefs::GetInt(GameManager::PREFS_PVP_PLAYED), 1);
    EXPECT_EQ(game->nameField->GetText(), "Bo");
    // Clears the name filled in from the preferences, so that StartGame meets an empty field and
    // saves the fallback.
    game->nameField->SetText("");
    game->StartGame();
    EXPECT_EQ(StateManager::currentState, State::Game);
    EXPECT_EQ(engine::Prefs::GetString(GameManager::PREFS_PLAYER_NAME), "Player") << "an empty field";
}

TEST_F(DuelGameManagerTest, TheComboCountsTouchesInsideItsWindow) {
    struct Touch {
        float after;  // seconds since the touch before
        const char* shown;
    };
    // With a window of 1 second, gaps of 0.5 and 0.9 carry the count to 2 and 3, the gap of 1.5
    // starts again at 1, and 0.2 makes it 2. The window runs from the latest touch: the third
    // comes 1.4 seconds after the first and still counts.
    for (Touch t : {Touch{0.0f, "1"}, Touch{0.5f, "2"}, Touch{0.9f, "3"}, Touch{1.5f, "1"}, Touch{0.2f, "2"}}) {
        SCOPED_TRACE(t.after);
        // Adding a half rounds to the nearest frame. 0.9 x 60 may come out slightly under 54, and
        // plain truncation would then lose a frame.
        Step(static_cast<int>(t.after * 60.0f + 0.5f));
        game->PlayerHit();
        EXPECT_EQ(Counter(), t.shown);
        EXPECT_TRUE(game->comboCounter->GetGameObject().ActiveSelf());
    }
    // 70 frames are about 1.17 seconds, just beyond the window, so the count drops to 0 with no
    // touch.
    Step(70);
    EXPECT_EQ(game->ComboCount(), 0);
    EXPECT_EQ(Counter(), "2") << "the text stays until the next touch";
}

TEST(DuelGameManager, AWonDuelPaysOnceOnRestartAndNothingOnTheWayHome) {
    struct Case {
        const char* name;
        int restartPresses;  // in one frame
        bool home;
        int paid;
    };
    for (Case c : {Case{"restarted", 1, false, 150}, Case{"restart pressed twice in one frame", 2, false, 150},
                   Case{"home", 0, true, 0}}) {
        SCOPED_TRACE(c.name);
        DuelFlow flow;
        // Starting from 10 coins shows that the reward is added to the balance: 10 + 150 = 160.
        Vantora::CurrencyManager::SetCoins(10);
        flow.game->LevelCompleted();
        // 40 frames are about 0.67 seconds and outlast the win delay of 0.5, so the duel has ended
        // before a button is pressed.
        flow.Step(40);
        ASSERT_EQ(StateManager::currentState, State::EndGame);
        ASSERT_TRUE(flow.game->LevelWon());
        // No step runs between the presses, so the second arrives before the first has led to a
        // new scene.
        for (int i = 0; i < c.restartPresses; ++i) flow.game->Restart();
        if (c.home) flow.game->ReturnToMainScene();
        flow.Step(12);
        EXPECT_EQ(Vantora::CurrencyManager::Coins(), 10 + c.paid);
        // Two presses must also lead to a single scene load, not just a single payment.
        ASSERT_EQ(flow.loads.size(), 1u);
        EXPECT_EQ(flow.loads[0], c.home ? Vantora::UI::LevelManager::kMainScene : Vantora::UI::LevelManager::kDuelScene);
    }
}

TEST_F(DuelGameManagerTest, ARestartDuringTheWinDelayPaysNothing) {
    Vantora::CurrencyManager::SetCoins(10);
    game->LevelCompleted();
    // Five frames are about 0.08 of the 0.5 second delay, so the restart comes before the win is
    // declared. The balance must stay at 10.
    Step(5);
    game->Restart();
    Step(12);
    EXPECT_EQ(Vantora::CurrencyManager::Coins(), 10);
}

}  // namespace
