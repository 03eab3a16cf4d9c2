// What the camera frames at the moments a player must see: the hero and its target inside the view, in
// front of the camera, with nothing solid between (a wall the camera stands behind hides them).

#include "GameRun.h"
#include "HeroSteps.h"
#include "LevelList.h"
#include "ScreenChecks.h"
#include "ScriptedPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/States/StateManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Camera;
using engine::Transform;
using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;

constexpr float kMargin = 0.04f;  // of the view, on each side
const std::string kBar = "Canvas/Safe Area/Minigame Screen/Power Bar";

// Empty when `who` (its chest) is in view and seen; otherwise what is wrong.
std::string Framing(const char* name, const Transform& who, const Transform* self) {
    Camera* camera = Camera::Main();
    if (!camera) return "no main camera";
    Vector3 chest = who.Position() + Vector3{0, 1.1f, 0};
    Vector3 v = camera->WorldToViewportPoint(chest);
    Vector3 eye = camera->GetTransform().Position();
    if (v.z <= 0.0f || v.x < kMargin || v.x > 1 - kMargin || v.y < kMargin || v.y > 1 - kMargin)
        return fmt::format("{} out of view at ({:.2f}, {:.2f}, {:.1f}) from the camera at ({:.1f}, {:.1f}, {:.1f})",
                           name, v.x, v.y, v.z, eye.x, eye.y, eye.z);
    Vector3 to = chest - eye;
    for (const engine::RaycastHit& hit :
         engine::Physics::Get().RaycastAll(engine::Ray(eye, to), to.Magnitude() - 0.5f, engine::LayerMask::Everything(),
                                           engine::QueryTriggerInteraction::Ignore)) {
        engine::GameObject* object = hit.GetGameObject();
        if (!object) continue;
        const Transform& t = object->GetTransform();
        if (&t == &who || t.IsChildOf(who) || (self && (&t == self || t.IsChildOf(*self)))) continue;
        return fmt::format("{} hidden behind '{}' {:.1f} m from the camera at ({:.1f}, {:.1f}, {:.1f})", name,
                           object->Name(), hit.distance, eye.x, eye.y, eye.z);
    }
    return {};
}

// Empty when the body's feet and head, half a metre to either side, are all inside the view.
std::string WholeBodyInView(const Transform& who) {
    Camera* camera = Camera::Main();
    for (float y : {0.0f, 1.8f})
        for (float x : {-0.5f, 0.5f}) {
            Vector3 v = camera->WorldToViewportPoint(who.Position() + Vector3{x, y, 0});
            if (v.z <= 0.0f || v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f)
                return fmt::format("the hero's edge ({}, {}) out of view at ({:.2f}, {:.2f}), the hero at ({:.1f}, {:.1f})",
                                   x, y, v.x, v.y, who.Position().x, who.Position().z);
        }
    return {};
}

}  // namespace

// The power bar's view, for every level whose guard throws it up: the hero and the guard it holds.
TEST(Framing, ThePowerBarShowsTheHeroAndItsGuardUnhidden) {
    int looked = 0;
    for (const test::ListedLevel& level : test::LevelList::All()) {
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        run.SaveProgressTo(level);
        run.LaunchToLevel();
        bool bars = false;
        for (Enemy* e : run.world.FindObjectsOfType<Enemy>()) bars = bars || e->TriggerMinigame;
        if (!bars) continue;
        SCOPED_TRACE(level.name);
        std::vector<std::string> faults;
        int frames = 0, thrownFrames = 0;
        std::optional<Vector3> pairedAt;
        Vector3 heroAt;
        test::ScriptedPlayer::Options options;
        options.everyFrame = [&] {
            CameraController* camera = CameraController::instance.Get();
            bool thrown = camera && camera->MinigameInProgress && engine::Time::timeScale > 0.0f;
            thrownFrames = thrown ? thrownFrames + 1 : 0;
            // The throw in slow motion, once the camera has come round to the body: seen, not behind the
            // wall it flies at.
            if (thrownFrames == 20) {
                if (Transform* body = camera->MinigameTarget.Get()) {
                    std::string c = Framing("the thrown guard", *body, &body->Root());
                    if (!c.empty()) faults.push_back(c);
                }
                // On the hero's side of what the guard is thrown at, never behind it.
                Vector3 eye = camera->GetTransform().Position();
                if (pairedAt && (eye.x - pairedAt->x) * (heroAt.x - pairedAt->x) <= 0.0f)
                    faults.push_back(fmt::format("the camera at x {:.1f} behind the paired object at x {:.1f}", eye.x,
                                                 pairedAt->x));
            }
            if (StateManager::currentState != State::Inventory) {
                frames = 0;
                return;
            }
            // Once the camera has had its moment to come round (the bar holds game time still).
            if (++frames != 30) return;
            ++looked;
            Enemy* held = nullptr;
            for (Enemy* e : run.world.FindObjectsOfType<Enemy>())
                if (e->MinigameInProgress()) held = e;
            Player& hero = run.Hero();
            std::string a = Framing("the hero", hero.GetTransform(), nullptr);
            if (!a.empty()) faults.push_back(a);
            heroAt = hero.GetTransform().Position();
            if (held && held->PairedObject) pairedAt = held->PairedObject->Position();
            if (held) {
                std::string b = Framing("the guard", held->GetTransform(), &hero.GetTransform());
                if (!b.empty()) faults.push_back(b);
            } else {
                faults.push_back("no guard holds the bar");
            }
            // Clear of the bar, which stands at the screen's right.
            float barLeft = run.ScreenCentreOf(kBar).x - 0.08f * engine::Screen::Width();
            for (const Transform* who : {&hero.GetTransform(), held ? &held->GetTransform() : nullptr}) {
                if (!who) continue;
                Vector3 s = Camera::Main()->WorldToScreenPoint(who->Position() + Vector3{0, 1.1f, 0});
                if (s.x > barLeft)
                    faults.push_back(fmt::format("'{}' under the bar at x {:.0f} (the bar from {:.0f})",
                                                 who->GetGameObject().Name(), s.x, barLeft));
            }
        };
        test::ScriptedPlayer player(run, options);
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, test::LevelEnd::Won) << result.note;
        EXPECT_EQ(fmt::format("{}", fmt::join(faults, "; ")), "");
    }
    EXPECT_GE(looked, 2);
}

// The same moments drawn in a window, for the eye: each power bar of Level 4 (the container) and
// Level 7 (the electric wall), the hero and the guard standing out of the scene around them.
TEST(FramingScreens, EachPowerBarView) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    for (const char* name : {"Level 4", "Level 7"}) {
        SCOPED_TRACE(name);
        test::GameRun run(window.get());
        test::StartRegular(run, test::LevelList::RegularNumber(name));
        int frames = 0, shots = 0;
        test::ScriptedPlayer::Options options;
        options.everyFrame = [&] {
            frames = StateManager::currentState == State::Inventory ? frames + 1 : 0;
            if (frames != 30) return;
            Enemy* held = nullptr;
            for (Enemy* e : run.world.FindObjectsOfType<Enemy>())
                if (e->MinigameInProgress()) held = e;
            std::string shotName = fmt::format("framing_power_bar_{}_{}", name[6], ++shots);
            engine::Image shot = run.Screenshot(shotName);
            Vector3 hero = run.Hero().GetTransform().Position();
            test::ExpectBodyStandsOut(shot, hero, hero + Vector3{1.6f, 0, 0}, "the hero");
            if (held) {
                Vector3 guard = held->GetTransform().Position();
                test::ExpectBodyStandsOut(shot, guard, guard + Vector3{0, 0, 1.6f}, "the guard");
            }
        };
        test::ScriptedPlayer player(run, options);
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, test::LevelEnd::Won) << result.note;
        EXPECT_GT(shots, 0);
    }
}

// Halfway along the camera's way back from a finisher or the boss's framing, drawn for the eye: the hero
// it comes back to is on the screen and stands out of the floor.
TEST(FramingScreens, TheGlideBackFromAFinisherHalfwayShowsTheHero) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    struct Case {
        const char* name;
        const char* file;
    };
    for (const auto& [name, file] : {Case{"Level 8", "level_8"}, Case{"Tutorial 3", "tutorial_3"}}) {
        SCOPED_TRACE(name);
        const test::ListedLevel* level = test::LevelList::Named(name);
        ASSERT_NE(level, nullptr);
        test::GameRun run(window.get());
        run.SaveProgressTo(*level);
        run.LaunchToLevel();
        int shots = 0;
        bool halfway = false;
        test::ScriptedPlayer::Options options;
        options.everyFrame = [&] {
            CameraController* c = CameraController::instance.Get();
            bool past = c && c->GlidingBack() && c->GlideBackLeft() <= 0.5f;
            if (!past || halfway || shots >= 2) {
                halfway = past;
                return;
            }
            halfway = true;
            Player& hero = run.Hero();
            if (StateManager::currentState != State::Game || hero.IsDead) return;
            engine::Image shot = run.Screenshot(fmt::format("framing_glide_back_{}_{}", file, ++shots));
            Vector3 feet = hero.GetTransform().Position();
            test::ExpectBodyStandsOut(shot, feet, feet + Vector3{1.6f, 0, 0}, "the hero");
        };
        test::ScriptedPlayer player(run, options);
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, test::LevelEnd::Won) << result.note;
        EXPECT_GT(shots, 0) << "no glide back";
    }
}

// The follow view keeps the hero inside the screen wherever it runs: along either side wall and back,
// with the stick held (the view glides after it).
TEST(Framing, TheFollowViewKeepsTheHeroInsideTheScreenAlongTheWalls) {
    for (const char* name : {"Level 1", "Level 4", "Level 2"}) {
        SCOPED_TRACE(name);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, test::LevelList::RegularNumber(name));
        Player& hero = run.Hero();
        ASSERT_TRUE(run.RunUntil([&] { return hero.IsOnGround; }, 120));
        std::string first;
        engine::Vector2 middle{270, 300};
        for (engine::Vector2 push : {engine::Vector2{200, 40}, engine::Vector2{-200, 40}, engine::Vector2{200, -40}}) {
            engine::Input::InjectPointerDown(middle);
            run.Frames(1);
            engine::Input::InjectPointerMove(middle + push);
            for (int frame = 0; frame < 150 && first.empty(); ++frame) {
                run.Frames(1);
                if (StateManager::currentState != State::Game || hero.IsBusy || hero.IsDead) continue;
                if (!CameraController::instance || !CameraController::instance->InMoveMode) continue;
                first = WholeBodyInView(hero.GetTransform());
                if (!first.empty()) first = fmt::format("pushed ({}, {}), frame {}: {}", push.x, push.y, frame, first);
            }
            engine::Input::InjectPointerUp(middle + push);
            run.Frames(30);
        }
        EXPECT_EQ(first, "");
    }
}

namespace {

// Level 1 started, its hero landed; its first enemy.
Enemy* StartLevel1Landed(test::GameRun& run) {
    test::StartRegular(run, test::LevelList::RegularNumber("Level 1"));
    Player& hero = run.Hero();
    if (!run.RunUntil([&] { return hero.IsOnGround; }, 120)) return nullptr;
    return run.world.FindObjectOfType<Enemy>();
}

// The stick, pressed at `middle`, pushed toward the enemy until the hero starts its finisher; where it
// was pushed to.
std::optional<engine::Vector2> PushTowardUntilAFinisher(test::GameRun& run, const Enemy& enemy,
                                                        engine::Vector2 middle) {
    Player& hero = run.Hero();
    engine::Vector2 at = middle;
    bool started = run.RunUntil([&] {
        Vector3 to = enemy.GetTransform().Position() - hero.GetTransform().Position();
        engine::Vector2 push{to.x, to.z};
        at = middle + push.Normalized() * 200.0f;
        engine::Input::InjectPointerMove(at);
        return hero.IsExecuting;
    }, 60 * 8);
    if (!started) return std::nullopt;
    return at;
}

int StickImagesShown(test::GameRun& run) {
    int shown = 0;
    if (engine::GameObject* stick = run.Find("Canvas/Joystick"))
        for (engine::UiImage* image : stick->GetComponentsInChildren<engine::UiImage>())
            shown += image->Enabled() ? 1 : 0;
    return shown;
}

}  // namespace

// The stick held through a finisher steps aside while the finisher plays over the spot it was drawn on,
// and is back under the thumb once the hero can run again.
TEST(Framing, TheHeldStickStepsAsideWhileAFinisherPlays) {
    test::GameRun run;
    Enemy* enemy = StartLevel1Landed(run);
    ASSERT_NE(enemy, nullptr);
    Player& hero = run.Hero();
    engine::Vector2 middle{270, 300};
    engine::Input::InjectPointerDown(middle);
    run.Frames(2);
    EXPECT_GT(StickImagesShown(run), 0) << "held, the stick shows";
    // Stick held toward the enemy until the finisher starts.
    ASSERT_TRUE(PushTowardUntilAFinisher(run, *enemy, middle)) << "no finisher";
    run.Frames(2);
    EXPECT_EQ(StickImagesShown(run), 0) << "the stick is drawn over the finisher";
    ASSERT_TRUE(run.RunUntil([&] { return !hero.IsExecuting && !hero.IsBusy; }, 60 * 10));
    run.Frames(2);
    EXPECT_GT(StickImagesShown(run), 0) << "still held, the stick is back";
    engine::Input::InjectPointerUp(middle);
    run.Frames(2);
    EXPECT_EQ(StickImagesShown(run), 0) << "let go, it hides";
}

// The hero hides while its double plays the finisher: a stick held through it must not run the hidden
// hero off (into the next enemy or the boss), since the finisher's end puts it back where the double
// stood, beside the camera's way back. Once the finisher is over the held stick runs it again.
TEST(Framing, AStickHeldThroughAFinisherRunsTheHeroOnlyAfterIt) {
    test::GameRun run;
    Enemy* enemy = StartLevel1Landed(run);
    ASSERT_NE(enemy, nullptr);
    Player& hero = run.Hero();
    engine::Rigidbody* body = hero.GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    engine::Vector2 middle{270, 300};
    engine::Input::InjectPointerDown(middle);
    run.Frames(2);
    std::optional<engine::Vector2> pushed = PushTowardUntilAFinisher(run, *enemy, middle);
    ASSERT_TRUE(pushed) << "no finisher";
    float fastest = 0.0f;
    int frames = 0;
    while (hero.IsExecuting && frames++ < 60 * 10) {
        run.Frames(1);
        Vector3 v = body->Velocity();
        fastest = std::max(fastest, engine::Vector2{v.x, v.z}.Magnitude());
    }
    EXPECT_FALSE(hero.IsExecuting);
    EXPECT_LT(fastest, 0.05f) << "the hidden hero ran during the finisher";
    EXPECT_TRUE(run.RunUntil([&] {
        Vector3 v = body->Velocity();
        return engine::Vector2{v.x, v.z}.Magnitude() > 1.0f;
    }, 60)) << "the held stick runs the hero again";
    engine::Input::InjectPointerUp(*pushed);
}

// Every level played through: outside finishers and the power bar the whole hero stays on the screen,
// also while the camera glides back from a finisher, the boss's framing or the power bar's view. A view
// locked over the level's middle would leave a hero by a side wall half off the narrow portrait screen.
TEST(Framing, TheWholeHeroStaysOnScreenInEveryLevel) {
    for (const test::ListedLevel& level : test::LevelList::All()) {
        SCOPED_TRACE(level.name);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        run.SaveProgressTo(level);
        run.LaunchToLevel();
        std::string worst;
        int streak = 0, longest = 0;
        test::ScriptedPlayer::Options options;
        options.everyFrame = [&] {
            Player& hero = run.Hero();
            CameraController* c = CameraController::instance.Get();
            if (StateManager::currentState != State::Game || hero.IsDead || hero.IsBusy || hero.IsExecuting || !c ||
                c->MinigameInProgress || c->InExecutionMode) {
                streak = 0;
                return;
            }
            std::string out = WholeBodyInView(hero.GetTransform());
            streak = out.empty() ? 0 : streak + 1;
            if (streak > longest) {
                longest = streak;
                worst = out;
            }
        };
        test::ScriptedPlayer player(run, options);
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, test::LevelEnd::Won) << result.note;
        EXPECT_EQ(longest, 0) << worst;
    }
}
