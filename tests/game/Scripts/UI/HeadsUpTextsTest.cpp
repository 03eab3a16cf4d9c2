// The heads-up texts and the menu widgets that read the saved counters: level number, cash, next boss,
// level-locked buttons, objects hidden until a level, and the forwarders scene buttons call.

#include "FlowTestSupport.h"
#include "ScriptsUiWorld.h"

#include "engine/data/Operations.h"
#include "engine/ui/transition/ScaleTransition.h"
#include "engine/ui/tween/ScaleTween.h"
#include "game/Scripts/UI/BossesKilledDisplay.h"
#include "game/Scripts/UI/CashDisplay.h"
#include "game/Scripts/UI/GameStarter.h"
#include "game/Scripts/UI/HideUntilLevel.h"
#include "game/Scripts/UI/LevelDisplay.h"
#include "game/Scripts/UI/SettingsButtons.h"
#include "game/Scripts/UI/ShopButton.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Vantora::CurrencyManager;
using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

// Checks what small screen widgets show for given level counters, saved numbers and coin changes.
// A test builds a FlowWorld, puts the starting values in place and then adds the widget, because
// the widgets read those values when they are created or started. LevelFlowAt and Label prepare
// the level flow and the text, and MakeLockedButton assembles a lockable button, after which the
// expectations read texts, active flags, tweens or the game state. Counters, preferences, the coin
// event and the time scale are reached through statics, so the table tests build a new world and
// set their values again for each row.
struct Counters {
    int tutorial;
    int level;
    bool inTutorial;
};

// The level flow with the given counters, as a level of that kind would have set it up.
GameManager* LevelFlowAt(test::FlowWorld& flow, Counters c) {
    // Both accessors return references, so these assignments change the shared counters
    // themselves. They are set before the manager is made, and the tutorial flag after it, so that
    // the flag given here is the one that stands.
    LevelManager::CurrentTutorialLevel() = c.tutorial;
    LevelManager::CurrentLevel() = c.level;
    GameManager* game = flow.MakeGameManager();
    game->InTutorialLevel = c.inTutorial;
    return game;
}

engine::Text* Label(test::FlowWorld& flow, const char* name) {
    return flow.Child(name, flow.canvas)->AddComponent<engine::Text>();
}

TEST(LevelDisplay, ShowsTheDisplayedLevelOrOnTheElevatorTheNextOne) {
    // The elevator form is the bare number of the level after the displayed one. Tutorial counter
    // 4 with level 5 outside the tutorial displays 3 + 5 = 8, so the label reads "LEVEL 8" and the
    // elevator "9". Inside the tutorial the tutorial counter is displayed directly.
    struct Case {
        Counters counters;
        bool elevator;
        const char* shown;
    };
    // Three tutorial levels: regular level n is displayed as 3 + n.
    for (Case c : {Case{{1, 1, true}, false, "LEVEL 1"}, Case{{2, 1, true}, true, "3"},
                   Case{{4, 1, false}, false, "LEVEL 4"}, Case{{4, 5, false}, false, "LEVEL 8"},
                   Case{{4, 5, false}, true, "9"}, Case{{4, 12, false}, false, "LEVEL 15"}}) {
        test::FlowWorld flow;
        LevelFlowAt(flow, c.counters);
        engine::Text* text = Label(flow, "Level");
        text->SetText("LEVEL ?");
        auto* display = text->GetGameObject().AddComponent<LevelDisplay>();
        // This is set after the component is added but before the first frame, so the text has to
        // be written at start or later for the elevator rows to pass.
        display->isElevator = c.elevator;
        flow.Frames(1);
        EXPECT_EQ(text->GetText(), c.shown) << "tutorial " << c.counters.tutorial << ", level "
                                            << c.counters.level << (c.elevator ? ", elevator" : "");
    }
}

TEST(CashDisplay, ShowsTheBalanceAndFollowsEveryChange) {
    struct Case {
        int saved;
        int change;  // added, or spent when negative
        const char* before;
        const char* after;
    };
    for (Case c : {Case{0, 0, "0", "0"}, Case{150, 35, "150", "185"}, Case{1200, -200, "1200", "1000"},
                   Case{40, -50, "40", "40"}}) {  // more than the balance is refused
        test::FlowWorld flow;
        // The balance must be saved before the component is added: the first expectation reads the
        // text with no frame in between.
        engine::Prefs::SetInt(CurrencyManager::PREFS_COINS, c.saved);
        engine::Text* text = Label(flow, "Cash");
        text->GetGameObject().AddComponent<CashDisplay>();
        EXPECT_EQ(text->GetText(), c.before) << "on creation, saved " << c.saved;
        // A change of zero goes through AddCoins. In the last row, spending 50 out of 40 changes
        // nothing, so the text must stay "40" and not become "-10".
        if (c.change >= 0)
            CurrencyManager::AddCoins(c.change);
        else
            CurrencyManager::SpendCoins(-c.change);
        EXPECT_EQ(text->GetText(), c.after) << "saved " << c.saved << ", change " << c.change;
    }
}

TEST(CashDisplay, PulsesWhenCoinsArriveAndNotWhenTheyAreSpent) {
    struct Case {
        int change;  // added, or spent when negative
        bool pulses;
    };
    // A coin event alone must not start the pulse; only a higher balance does. From 100, adding 25
    // pulses, spending 25 does not, and adding 0 does not either.
    for (Case c : {Case{25, true}, Case{-25, false}, Case{0, false}}) {
        test::FlowWorld flow;
        engine::Prefs::SetInt(CurrencyManager::PREFS_COINS, 100);
        engine::Text* text = Label(flow, "Cash");
        auto* tween = text->GetGameObject().AddComponent<engine::ScaleTween>();
        tween->to = {1.2f, 1.2f, 1.0f};
        tween->ease = engine::Ease::Pulse;
        tween->duration = 0.3f;
        tween->ignoreTimeScale = true;
        // The tween starts switched off, so finding it enabled later means that the display
        // switched it on.
        tween->SetEnabled(false);
        auto* display = text->GetGameObject().AddComponent<CashDisplay>();
        display->pulse = tween;
        // This frame lets the display start with the tween already wired, which separates showing
        // the saved 100 from a later arrival of coins.
        flow.Frames(1);
        EXPECT_FALSE(tween->Enabled()) << "showing the saved balance is no arrival";
        if (c.change >= 0)
            CurrencyManager::AddCoins(c.change);
        else
            CurrencyManager::SpendCoins(-c.change);
        EXPECT_EQ(tween->Enabled(), c.pulses) << c.change;
        flow.Frames(9);  // 0.15 s: the middle of the pulse
        // Halfway through, a pulse towards 1.2 must have passed 1.1, while an idle label is still
        // at 1. The 30 frames that follow take the time to 39 frames, about 0.65 s, well past the
        // 0.3 s duration.
        float middle = text->GetTransform().LocalScale().x;
        EXPECT_EQ(middle > 1.1f, c.pulses) << c.change << ": " << middle;
        flow.Frames(30);
        EXPECT_NEAR(text->GetTransform().LocalScale().x, 1.0f, 1e-4f) << "the pulse ends where it began";
    }
}

TEST(CashDisplay, LeavesNoHandlerBehindWhenDestroyed) {
    test::FlowWorld flow;
    // The event is static and may already have handlers, so the test compares with this count and
    // not with zero.
    int before = CurrencyManager::coinsChanged().Count();
    engine::Text* text = Label(flow, "Cash");
    text->GetGameObject().AddComponent<CashDisplay>();
    EXPECT_EQ(CurrencyManager::coinsChanged().Count(), before + 1);
    engine::Destroy(&text->GetGameObject());
    // The count is checked only after a frame, which leaves room for a destruction that is carried
    // out at the end of the frame. A handler left behind would be called later for a label that no
    // longer exists.
    flow.Frames(1);
    EXPECT_EQ(CurrencyManager::coinsChanged().Count(), before);
}

TEST(BossesKilledDisplay, NamesTheNextBoss) {
    // The number shown is the saved count plus one, so 0 gives "TARGET 1" and 11 gives "TARGET
    // 12".
    for (auto [killed, shown] :
         {std::pair{0, "TARGET 1"}, std::pair{1, "TARGET 2"}, std::pair{11, "TARGET 12"}}) {
        test::FlowWorld flow;
        engine::Prefs::SetInt(LevelManager::PREFS_BOSSES_KILLED, killed);
        engine::Text* text = Label(flow, "Bosses");
        text->GetGameObject().AddComponent<BossesKilledDisplay>();
        EXPECT_EQ(text->GetText(), shown) << killed << " bosses beaten";
    }
}

struct LockedButton {
    engine::GameObject* overlay = nullptr;
    engine::Text* text = nullptr;
};

// A button with its lock overlay (hidden) and the overlay's label, started with `unlockLevel`.
template <typename Button = ShopButton>
LockedButton MakeLockedButton(test::FlowWorld& flow, int unlockLevel) {
    // The button is created inactive and switched on only after its fields are set, so its set-up
    // runs with the level, overlay and label in place. The text "authored" shows whether the
    // set-up rewrote the label.
    engine::GameObject* o = flow.Child("Shop Button", flow.canvas, false);
    LockedButton made;
    made.overlay = flow.Child("Lock", o, false);
    made.text = made.overlay->AddComponent<engine::Text>();
    made.text->SetText("authored");
    auto* button = o->AddComponent<Button>();
    button->unlockLevel = unlockLevel;
    button->overlay = made.overlay;
    button->levelDisplay = made.text;
    o->SetActive(true);
    flow.Frames(1);
    return made;
}

TEST(ShopButton, ShowsItsLockBelowTheUnlockLevelOnly) {
    struct Case {
        int displayed;
        bool locked;
    };
    // The unlock level itself is open: with level 5 required, 4 is locked and 5 is not. An open
    // button leaves both the hidden overlay and the authored label as they were.
    for (Case c : {Case{1, true}, Case{4, true}, Case{5, false}, Case{9, false}}) {
        test::FlowWorld flow;
        LevelFlowAt(flow, {c.displayed, 1, true});
        LockedButton button = MakeLockedButton(flow, 5);
        EXPECT_EQ(button.overlay->ActiveSelf(), c.locked) << "displayed level " << c.displayed;
        EXPECT_EQ(button.text->GetText(), c.locked ? "LEVEL 5" : "authored")
            << "displayed level " << c.displayed;
    }
}

// A derived button chooses its level in its own set-up, then runs the base check (the duel entry does).
class LateChoiceButton : public ShopButton {
  public:
    // The level has to be chosen before the base call, since the base compares it and writes it
    // into the label.
    void SetUp() override {
        unlockLevel = 8;
        ShopButton::SetUp();
    }
};

TEST(ShopButton, ADerivedSetUpRunsInPlaceOfTheBaseAndCanCallIt) {
    test::FlowWorld flow;
    LevelFlowAt(flow, {4, 3, false});  // displayed 6
    // The helper passes 3, which displayed level 6 would open. The lock and "LEVEL 8" therefore
    // appear only if the override replaced that value before the base check ran.
    LockedButton button = MakeLockedButton<LateChoiceButton>(flow, 3);
    EXPECT_TRUE(button.overlay->ActiveSelf());
    EXPECT_EQ(button.text->GetText(), "LEVEL 8");
}

TEST(HideUntilLevel, ShowsItsObjectFromItsLevelOrOneLaterWithAStandBy) {
    struct Case {
        int displayed;
        bool withStandBy;
        bool shown;
    };
    // The object's level is 3. Without a stand-by it shows from 3 on; with one, level 3 still
    // belongs to the stand-by and the object first shows at 4.
    for (Case c : {Case{2, false, false}, Case{3, false, true}, Case{7, false, true}, Case{3, true, false},
                   Case{4, true, true}}) {
        test::FlowWorld flow;
        LevelFlowAt(flow, {c.displayed, 1, true});
        engine::GameObject* o = flow.Child("Shop Tab", flow.canvas, false);
        auto* own = o->AddComponent<engine::ScaleTransition>();
        own->in.delay = 0.4f;
        engine::GameObject* standByObject = flow.Child("Coming Soon", flow.canvas, false);
        auto* standBy = standByObject->AddComponent<engine::ScaleTransition>();
        // With playing on enable switched off, the stand-by reaches its In phase only if
        // HideUntilLevel starts it.
        standBy->playInOnEnable = false;
        auto* hide = o->AddComponent<HideUntilLevel>();
        hide->level = 3;
        if (c.withStandBy) hide->aux = standBy;
        o->SetActive(true);
        flow.Frames(1);
        SCOPED_TRACE(std::to_string(c.displayed) + (c.withStandBy ? " with stand-by" : ""));
        EXPECT_EQ(o->ActiveSelf(), c.shown);
        // The stand-by appears only in place of a hidden object. Without one wired in, the
        // separate "Coming Soon" object must stay off even when the tab is hidden.
        bool standByPlays = c.withStandBy && !c.shown;
        EXPECT_EQ(standByObject->ActiveSelf(), standByPlays);
        if (standByPlays) {
            EXPECT_EQ(standBy->Phase(), engine::TransitionPhase::In);
            EXPECT_FLOAT_EQ(standBy->in.delay, 0.4f) << "the object's own scale-in delay";
        }
    }
}

TEST(SceneButtonForwarders, ReachTheLevelFlowByTheirWiredNames) {
    test::FlowWorld flow;
    engine::ComponentRegistry registry;  // as loading a scene has it: the names come with the registry
    test::RegisterEverything(registry);
    LevelFlowAt(flow, {1, 1, true});
    flow.Frames(1);
    engine::GameObject* buttons = flow.Child("Buttons", flow.canvas);
    auto* settings = buttons->AddComponent<SettingsButtons>();
    auto* starter = buttons->AddComponent<GameStarter>();
    const engine::Operation* toggle = engine::Operations::Find(*settings, "ToggleSettingsScreen");
    const engine::Operation* start = engine::Operations::Find(*starter, "StartGame");
    // Both pointers are dereferenced below, so a name that is not registered must stop the test
    // here.
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(start, nullptr);

    toggle->invoke(*settings, true);
    EXPECT_EQ(StateManager::currentState, State::Settings);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // Closing the settings has to bring back both the state and the time scale, because the start
    // below is made from PreGame.
    toggle->invoke(*settings, false);
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    start->invoke(*starter, {});
    EXPECT_EQ(StateManager::currentState, State::Game);
}

}  // namespace
