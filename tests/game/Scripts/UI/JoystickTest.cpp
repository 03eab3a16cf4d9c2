// The on-screen stick through injected pointer input, on the real joystick template (80-pixel circle):
// the output inside and beyond the circle with the base floating or anchored, release, UI-first routing,
// the states it listens in, the camera switches and the level start.

#include "ScriptsUiWorld.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/UI/JoystickVisual.h"
#include "game/Scripts/Utilities/CameraController.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;

// Drives the joystick with presses, moves and releases at pixel positions and checks its output,
// its images and its effect on the level state, the camera and game time. The JoystickTest fixture
// places the real template beside a game manager, a hero, a camera and a button, then steps one
// frame so that they start. Joystick::Value, IsActive and IsAnchored, the current state and the
// time scale are static, so a test sets the ones it depends on before pressing. The last test
// builds its own world from an altered copy of the template.
constexpr float kExtents = 80.0f;  // the template's circle, in pixels
constexpr float kTolerance = 1e-3f;

// The do/while form makes the macro a single statement, so it also works under an unbraced if. It
// evaluates both arguments twice, so they must have no side effects.
#define EXPECT_VEC2_NEAR(actual, expected)                     \
    do {                                                       \
        EXPECT_NEAR((actual).x, (expected).x, kTolerance);     \
        EXPECT_NEAR((actual).y, (expected).y, kTolerance);     \
    } while (0)

Vector2 XY(const Vector3& v) { return {v.x, v.y}; }

class JoystickTest : public ::testing::Test {
protected:
    // Everything is created before the Step at the end, so a Start that looks up another object
    // can find it. The tests rely on the state after that frame: images hidden and the stick at
    // its resting place.
    JoystickTest() {
        game = scene.AddGameManager();
        camera = engine::GameObject::Create("Main Camera")->AddComponent<CameraController>();
        player = engine::GameObject::Create("Player")->AddComponent<Player>();
        player->IsOnGround = true;  // a hero starts in the air until its first contact with the floor
        root = scene.Place("templates/ui/Joystick.json");
        stick = root->GetTransform().Find("Stick");
        base = root->GetTransform().Find("Base");
        joystick = stick->GetGameObject().GetComponent<Joystick>();
        visual = base->GetGameObject().GetComponent<JoystickVisual>();
        // A button over the upper half of the screen: pixels 220..320 x 605..655.
        engine::GameObject* b = engine::GameObject::Create("Button", &scene.canvas->GetTransform());
        // The 200 x 100 rectangle covers 100 x 50 pixels, so the canvas is drawn at half scale
        // here. Its centre is at pixel (270, 630), which is the point onButton presses.
        b->AddComponent<engine::UiImage>()->GetUiRect().sizeDelta = {200, 100};
        b->GetTransform().SetLocalPosition({0, 300, 0});
        button = b->AddComponent<engine::Button>();
        scene.world.Step(test::ScriptsUiWorld::kFrame);  // Start
    }

    std::vector<engine::UiImage*> Images() const {
        auto images = stick->GetGameObject().GetComponentsInChildren<engine::UiImage>(true);
        for (auto* i : base->GetGameObject().GetComponentsInChildren<engine::UiImage>(true)) images.push_back(i);
        return images;
    }
    // Hiding is judged by the enabled flag of the images under both the stick and the base, so
    // zero means that neither part is drawn.
    int ShownImages() const {
        int shown = 0;
        for (auto* i : Images()) shown += i->Enabled() ? 1 : 0;
        return shown;
    }

    test::ScriptsUiWorld scene;
    GameManager* game = nullptr;
    CameraController* camera = nullptr;
    Player* player = nullptr;
    engine::GameObject* root = nullptr;
    engine::Transform* stick = nullptr;
    engine::Transform* base = nullptr;
    Joystick* joystick = nullptr;
    JoystickVisual* visual = nullptr;
    engine::Button* button = nullptr;

    // This point is clear of the button and away from the stick's resting place at (270, 220), so
    // a press here also shows that the circle moves to the finger.
    const Vector2 touch{200, 300};
    const Vector2 onButton{270, 630};
};

TEST_F(JoystickTest, StartsHiddenAtItsPlaceAndAsksForSixtyFrames) {
    EXPECT_EQ(engine::Time::targetFrameRate, Joystick::kTargetFrameRate) << "after the level flow's 300";
    EXPECT_EQ(ShownImages(), 0);
    EXPECT_VEC2_NEAR(XY(stick->Position()), Vector2(270, 220));
    EXPECT_EQ(Joystick::Value, Vector2::zero);
    EXPECT_FALSE(Joystick::IsActive);
}

TEST_F(JoystickTest, OutputFollowsTheDragInsideAndBeyondTheCircle) {
    struct Case {
        const char* name;
        bool anchored;
        std::vector<Vector2> moves;
        Vector2 value;
        Vector2 base;
        Vector2 stick;
    };
    // The output is the offset from the circle's centre divided by 80, held to length 1: (24, 32)
    // gives (0.3, 0.4). For the diagonal, (60, 80) has length 100, which is 20 too far. A floating
    // base moves those 20 along (0.6, 0.8) to (212, 316), while an anchored stick stops at 80
    // along it, (248, 364). Returning to (200, 300) after the base moved up to 340 leaves an
    // offset of -40, so -0.5.
    const Case cases[] = {
        {"inside, floating", false, {{224, 332}}, {0.3f, 0.4f}, {200, 300}, {224, 332}},
        {"inside, anchored", true, {{224, 332}}, {0.3f, 0.4f}, {200, 300}, {224, 332}},
        {"straight beyond, floating: the base follows", false, {{200, 420}}, {0, 1}, {200, 340}, {200, 420}},
        {"straight beyond, anchored: the stick stops", true, {{200, 420}}, {0, 1}, {200, 300}, {200, 380}},
        {"diagonal beyond, floating", false, {{260, 380}}, {0.6f, 0.8f}, {212, 316}, {260, 380}},
        {"diagonal beyond, anchored", true, {{260, 380}}, {0.6f, 0.8f}, {200, 300}, {248, 364}},
        {"back after a floating drag: the circle moved", false, {{200, 420}, {200, 300}}, {0, -0.5f}, {200, 340},
         {200, 300}},
        {"back after an anchored drag: the circle stayed", true, {{200, 420}, {200, 300}}, {0, 0}, {200, 300},
         {200, 300}},
        {"far beyond saturates", false, {{530, 740}}, {0.6f, 0.8f}, {482, 676}, {530, 740}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateManager::SetState(State::Game);
        Joystick::IsAnchored = c.anchored;
        scene.Press(touch);
        EXPECT_TRUE(Joystick::IsActive);
        EXPECT_EQ(Joystick::Value, Vector2::zero) << "the touch-down point is the centre";
        for (Vector2 p : c.moves) scene.Move(p);
        EXPECT_VEC2_NEAR(Joystick::Value, c.value);
        // The small allowance is for rounding when a long offset is brought back to length 1.
        EXPECT_LE(Joystick::Value.Magnitude(), 1.0f + 1e-5f);
        EXPECT_VEC2_NEAR(XY(base->Position()), c.base);
        EXPECT_VEC2_NEAR(XY(stick->Position()), c.stick);
        // Releasing ends the drag, so the next row's press sets a new centre at the touch point
        // instead of continuing from a moved base.
        scene.Release(c.moves.back());
    }
}

TEST_F(JoystickTest, ReleaseZeroesTheOutputRecentresAndHides) {
    struct Case {
        bool anchored;
        Vector2 centre;  // where the circle ended up
    };
    // The drag of 120 pixels is 40 beyond the circle. The floating circle has moved to 340 and
    // stays there, so the stick returns to that centre and not to the touch point.
    for (auto c : {Case{false, {200, 340}}, Case{true, {200, 300}}}) {
        SCOPED_TRACE(c.anchored ? "anchored" : "floating");
        StateManager::SetState(State::Game);
        Joystick::IsAnchored = c.anchored;
        scene.Press(touch);
        scene.Move({200, 420});
        EXPECT_EQ(ShownImages(), static_cast<int>(Images().size()));
        EXPECT_TRUE(visual->IsDrag());

        scene.Release({200, 420});
        EXPECT_EQ(Joystick::Value, Vector2::zero);
        EXPECT_FALSE(Joystick::IsActive);
        EXPECT_VEC2_NEAR(XY(stick->Position()), c.centre);
        EXPECT_EQ(ShownImages(), 0);
        EXPECT_FALSE(visual->IsDrag());
        EXPECT_FALSE(camera->IsMoveCamera());
    }
}

TEST_F(JoystickTest, APressOnAButtonStartsNoDragButItsReleaseEndsOne) {
    StateManager::SetState(State::Game);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The camera is put in the follow view first, because only then is the switch made by the
    // drag's end visible on release.
    camera->ToggleMoveCamera(true);

    scene.Press(onButton);
    EXPECT_FALSE(Joystick::IsActive);
    EXPECT_EQ(ShownImages(), 0);
    scene.Release(onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(camera->IsMoveCamera()) << "the release still ran the drag's end";
    EXPECT_EQ(Joystick::Value, Vector2::zero);
}

TEST_F(JoystickTest, TheStickDoesNotFollowOverUiAndReleasesThere) {
    StateManager::SetState(State::Game);
    scene.Press(touch);
    scene.Move({224, 332});
    // Over the button the last output is kept. Measured from the touch point, this position would
    // be far outside the circle and push the output to length 1, almost straight up.
    scene.Move(onButton);
    EXPECT_VEC2_NEAR(Joystick::Value, Vector2(0.3f, 0.4f));
    scene.Release(onButton);
    EXPECT_EQ(Joystick::Value, Vector2::zero);
    EXPECT_FALSE(Joystick::IsActive);
}

TEST_F(JoystickTest, OnlyPreGameAndGameReadInput) {
    const State ignored[] = {State::Menu,    State::SwordShop, State::Inventory, State::Settings,
                             State::Pause,   State::Revive,    State::EndGame,   State::SkinShop,
                             State::None};
    for (State s : ignored) {
        SCOPED_TRACE(Vantora::ToString(s));
        StateManager::SetState(s);
        // A value other than zero is planted so that both kinds of reaction would show: a drag
        // would overwrite it and a release would zero it. The camera is put in the draw view for
        // the same reason, as a press that is read would switch it.
        Joystick::Value = {0.25f, -0.5f};
        camera->ToggleMoveCamera(false);
        scene.Press(touch);
        scene.Move({260, 380});
        EXPECT_FALSE(Joystick::IsActive);
        scene.Release({260, 380});
        EXPECT_VEC2_NEAR(Joystick::Value, Vector2(0.25f, -0.5f));
        EXPECT_EQ(StateManager::currentState, s);
        EXPECT_FALSE(camera->IsMoveCamera());
        EXPECT_EQ(ShownImages(), 0);
    }
}

TEST_F(JoystickTest, TheFirstTouchInPreGameStartsTheLevel) {
    ASSERT_EQ(StateManager::currentState, State::PreGame);
    scene.Press(touch);
    EXPECT_EQ(StateManager::currentState, State::Game);
    // There is no second press: the touch that starts the level also becomes the drag, with its
    // centre at the touch point.
    scene.Move({224, 332});
    EXPECT_VEC2_NEAR(Joystick::Value, Vector2(0.3f, 0.4f));
}

// The offer holds the start, so the stick stays at rest too: a hero walking under the start screen
// with nothing else awake is no level at all. Once the offer is gone the next touch starts and steers.
TEST_F(JoystickTest, ARefusedStartLeavesTheStickAtRest) {
    engine::GameObject* offer = engine::GameObject::Create("Bonus Equip Button");
    game->bonusEquipButton = offer;
    scene.Press(touch);
    EXPECT_EQ(StateManager::currentState, State::PreGame) << "the bonus offer holds the start";
    scene.Move({224, 332});
    EXPECT_VEC2_NEAR(Joystick::Value, Vector2(0.0f, 0.0f));
    EXPECT_FALSE(Joystick::IsActive);
    scene.Release({224, 332});
    // The offer is switched off and not destroyed, so what holds the start is whether the object
    // is active, not whether the field is set.
    offer->SetActive(false);
    scene.Press(touch);
    EXPECT_EQ(StateManager::currentState, State::Game);
    scene.Move({224, 332});
    EXPECT_VEC2_NEAR(Joystick::Value, Vector2(0.3f, 0.4f));
}

TEST_F(JoystickTest, ATouchAfterARevivePutsTimeBackAndHidesTheHint) {
    struct Case {
        bool hintShown;
        float scaleAfter;
    };
    // Time is put back only when the hint was showing. Without it, a touch leaves a scale of 0
    // alone, so a standstill with another cause is not ended by the stick.
    for (auto c : {Case{true, 1.0f}, Case{false, 0.0f}}) {
        SCOPED_TRACE(c.hintShown ? "hint shown" : "no hint");
        StateManager::SetState(State::Game);
        engine::GameObject* hint = engine::GameObject::Create("Revive Text");
        hint->SetActive(c.hintShown);
        game->reviveText = hint;
        engine::Time::timeScale = 0.0f;
        scene.Press(touch);
        EXPECT_EQ(engine::Time::timeScale, c.scaleAfter);
        EXPECT_FALSE(hint->ActiveSelf());
        scene.Release(touch);
        // The time scale is static and the second row leaves it at 0, so it is put back for
        // whatever runs next.
        engine::Time::timeScale = 1.0f;
    }
}

TEST_F(JoystickTest, WhileGameTimeStandsStillTheStickWaits) {
    StateManager::SetState(State::Game);
    scene.Press(touch);
    engine::Time::timeScale = 0.0f;
    scene.Move({224, 332});
    EXPECT_EQ(Joystick::Value, Vector2::zero);
    engine::Time::timeScale = 1.0f;
    // No move is sent here. The stick must read the held finger again on an ordinary frame, or it
    // would stay at zero until the finger moved.
    scene.world.Step(test::ScriptsUiWorld::kFrame);
    // Held still, it catches up with the finger.
    EXPECT_VEC2_NEAR(Joystick::Value, Vector2(0.3f, 0.4f));
}

TEST_F(JoystickTest, TheCameraSwitchesOnlyForAnIdleHeroOutsideRunnerLevels) {
    struct Case {
        const char* name;
        bool executing, busy, onGround;
        LevelType level;
        bool followOnPress;  // from the draw view
        bool drawOnRelease;  // from the follow view
    };
    // Contact with the ground matters only on release: in the air a press still switches to the
    // follow view, but the release does not go back to the draw view. Executing, being busy or a
    // runner level blocks both switches. The busy row uses a Combo level, so the level type is not
    // what blocks it.
    const Case cases[] = {
        {"idle on the ground", false, false, true, LevelType::Execute, true, true},
        {"executing", true, false, true, LevelType::Execute, false, false},
        {"busy", false, true, true, LevelType::Combo, false, false},
        {"in the air", false, false, false, LevelType::Execute, true, false},
        {"runner level", false, false, true, LevelType::Runner, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateManager::SetState(State::Game);
        player->IsExecuting = c.executing;
        player->IsBusy = c.busy;
        player->IsOnGround = c.onGround;
        player->LevelType = c.level;
        camera->ToggleMoveCamera(false);
        scene.Press(touch);
        EXPECT_EQ(camera->IsMoveCamera(), c.followOnPress);
        // The view is forced before the release as well, so the second expectation does not depend
        // on what the press did.
        camera->ToggleMoveCamera(true);
        scene.Release(touch);
        EXPECT_EQ(camera->IsMoveCamera(), !c.drawOnRelease);
    }
}

TEST_F(JoystickTest, SwitchingTheObjectOffZeroesTheOutputAndOnRecentres) {
    StateManager::SetState(State::Game);
    scene.Press(touch);
    scene.Move({224, 332});
    ASSERT_NE(Joystick::Value, Vector2::zero);

    // The object goes off in the middle of a drag with no release sent, so switching it off has to
    // zero the output itself; otherwise the hero would keep the last push.
    root->SetActive(false);
    EXPECT_EQ(Joystick::Value, Vector2::zero);
    camera->ToggleMoveCamera(true);
    root->SetActive(true);
    EXPECT_FALSE(Joystick::IsActive);
    // The stick was at (224, 332) and returns to the circle's centre, which is still the touch
    // point because that drag stayed inside the circle.
    EXPECT_VEC2_NEAR(XY(stick->Position()), touch);
    EXPECT_FALSE(camera->IsMoveCamera());
    EXPECT_EQ(ShownImages(), 0);
}

TEST_F(JoystickTest, TheBaseLooksTowardThePush) {
    StateManager::SetState(State::Game);
    const engine::Color rest = visual->tensionColorDefault, lit = visual->tensionColorActive;
    scene.Press(touch);
    EXPECT_EQ(visual->baseForegroundHighlight->color, lit);
    // Exactly 80 pixels is on the edge and not beyond it, so the base stays at (200, 300) whether
    // it floats or is anchored. The next move can therefore be measured from the same centre.
    scene.Move({200 + kExtents, 300});  // fully right
    scene.world.Step(test::ScriptsUiWorld::kFrame);
    EXPECT_EQ(visual->tensionRight->color, lit);
    EXPECT_EQ(visual->tensionLeft->color, rest);
    EXPECT_EQ(visual->tensionUp->color, rest);
    // An offset of -40 gives an output of -0.5, so the lower part is blended halfway between the
    // two colours while the right part goes back to rest.
    scene.Move({200, 300 - kExtents / 2});  // half down
    scene.world.Step(test::ScriptsUiWorld::kFrame);
    EXPECT_EQ(visual->tensionDown->color, engine::Color::Lerp(rest, lit, 0.5f));
    EXPECT_EQ(visual->tensionRight->color, rest);
    scene.Release({200, 300});
    // No frame is stepped after the release, so the colours have to be reset by the release
    // itself.
    for (auto* image : {&visual->baseForegroundHighlight, &visual->baseBackgroundHighlight, &visual->tensionDown})
        EXPECT_EQ((*image)->color, rest);
}

// A stick without a circle would divide by zero: it reports the field and stays off instead.
TEST(JoystickTuning, AStickWithoutARadiusIsReportedAndStaysOff) {
    for (float extents : {0.0f, -20.0f}) {
        SCOPED_TRACE(extents);
        test::TempFolder content;
        std::filesystem::create_directories(content / "templates/ui");
        // The temporary content folder holds just the sprites and the altered template, so the
        // real content is left as it is.
        std::filesystem::copy(std::filesystem::path(RAZORLINE_CONTENT_DIR) / "sprites", content / "sprites");
        std::ifstream in(std::filesystem::path(RAZORLINE_CONTENT_DIR) / "templates/ui/Joystick.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::regex stick(R"re("_stickExtents"\s*:\s*[-+0-9.eE]+)re");
        // If the pattern did not match, the replacement would leave the text unchanged and the
        // test would run with the valid radius.
        ASSERT_TRUE(std::regex_search(text, stick)) << "the template sets the stick's extents";
        text = std::regex_replace(text, stick, "\"_stickExtents\": " + std::to_string(extents));
        // The stream is a temporary that closes at the end of the statement, so the file is fully
        // written before the world below loads it.
        std::ofstream(content / "templates/ui/Joystick.json") << text;

        test::ScriptsUiWorld scene(content.Path());
        scene.AddGameManager();
        // Game is a state in which the stick reads input, so the zero output below comes from the
        // disabled component and not from the state.
        StateManager::SetState(State::Game);
        engine::GameObject* root = scene.Place("templates/ui/Joystick.json");
        Joystick* joystick = root->GetComponentInChildren<Joystick>();
        scene.world.Step(test::ScriptsUiWorld::kFrame);
        EXPECT_FALSE(joystick->Enabled());
        scene.Press({200, 300});
        scene.Move({260, 380});
        EXPECT_EQ(Joystick::Value, Vector2::zero);
        EXPECT_FALSE(Joystick::IsActive);
    }
}

}  // namespace
