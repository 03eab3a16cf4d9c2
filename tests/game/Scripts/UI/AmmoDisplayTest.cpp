// The ammunition counter as the shoot-out and the destruction levels drive it: the label and one icon
// per bullet follow what the caller reports, the tutorial hand shows where it should until the first
// shot, and each shot plays one pulse.

#include "ScriptsUiWorld.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/tween/ColorTween.h"
#include "engine/ui/tween/ScaleTween.h"
#include "game/Scripts/UI/AmmoDisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the ammunition counter through its public calls and checks that the label, the icon row,
// the hand and the pulse follow. A case builds its own scene, shows the counter, sets the starting
// ammunition with the icon template and then adds bullets or fires. The label and the count are up
// to date as soon as a call returns, but removed icons leave the row only when a frame runs, so
// icon counts are taken after a step.
constexpr const char* kCounter = "templates/ui/Ammo Display.json";
constexpr const char* kIcon = "templates/ui/Bullet Icon.json";

// Pointers into the placed counter, owned by the scene; they are valid only while that scene
// lives.
struct Counter {
    AmmoDisplay* display = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* hand = nullptr;
    engine::Transform* icons = nullptr;
};

// The scene's counter, shown as the gunner shows it.
Counter ShowCounter(test::ScriptsUiWorld& scene) {
    engine::GameObject* o = scene.Place(kCounter);
    o->SetActive(true);
    Counter c;
    c.display = o->GetComponent<AmmoDisplay>();
    c.label = o->GetTransform().Find("Count")->GetGameObject().GetComponent<engine::Text>();
    c.hand = &o->GetTransform().Find("Hand Animation")->GetGameObject();
    c.icons = o->GetTransform().Find("Icons");
    return c;
}

// Icons still in the row once the frame's destroys have run.
int IconsShown(test::ScriptsUiWorld& scene, const Counter& c) {
    // This moves the world on by a frame, so anything that must hold within the same frame as a
    // shot has to be checked before calling it.
    scene.world.Step(test::ScriptsUiWorld::kFrame);
    return c.icons->ChildCount();
}

TEST(AmmoDisplay, LabelAndIconsFollowWhatTheCallerReports) {
    struct Case {
        int starting;
        int added;  // after the start, as a kill's bonus would
        int shots;
        const char* shown;
    };
    // The third case goes 3 + 2 - 5 = 0, using up the bonus as well as the start; the fourth
    // begins with an empty row and must still gain icons, 0 + 4 - 1 = 3.
    for (Case c : {Case{5, 0, 3, "2"}, Case{5, 0, 0, "5"}, Case{3, 2, 5, "0"}, Case{0, 4, 1, "3"},
                   Case{1, 0, 1, "0"}}) {
        SCOPED_TRACE(std::to_string(c.starting) + " + " + std::to_string(c.added) + " - " +
                     std::to_string(c.shots));
        test::ScriptsUiWorld scene;
        Counter counter = ShowCounter(scene);
        counter.display->SetStartingAmmo(c.starting, scene.library.LoadTemplate(kIcon));
        EXPECT_EQ(counter.label->GetText(), std::to_string(c.starting));
        EXPECT_EQ(IconsShown(scene, counter), c.starting);
        counter.display->AddAmmo(c.added);
        // All shots fall in one frame with no step between them, so each must take a different
        // icon.
        for (int i = 0; i < c.shots; ++i) counter.display->ShotFired();
        EXPECT_EQ(counter.label->GetText(), c.shown);
        EXPECT_EQ(IconsShown(scene, counter), std::stoi(c.shown)) << "one icon per bullet shown";
        EXPECT_EQ(counter.display->Ammo(), std::stoi(c.shown));
    }
}

TEST(AmmoDisplay, AddingNoAmmunitionChangesNothing) {
    test::ScriptsUiWorld scene;
    Counter counter = ShowCounter(scene);
    counter.display->SetStartingAmmo(4, scene.library.LoadTemplate(kIcon));
    counter.display->ShotFired();
    // Called while the fired bullet's icon is still waiting to be removed, so an addition of
    // nothing must neither bring it back nor take another: 4 - 1 + 0 = 3.
    counter.display->AddAmmo(0);
    EXPECT_EQ(counter.label->GetText(), "3");
    EXPECT_EQ(IconsShown(scene, counter), 3);
}

TEST(AmmoDisplay, TwoShotsInOneFrameTakeTwoIcons) {
    test::ScriptsUiWorld scene;
    Counter counter = ShowCounter(scene);
    counter.display->SetStartingAmmo(3, scene.library.LoadTemplate(kIcon));
    scene.world.Step(test::ScriptsUiWorld::kFrame);
    counter.display->ShotFired();
    // The first shot's icon is still a child of the row at this point. Were it picked again, two
    // icons would be left after the frame instead of one.
    counter.display->ShotFired();
    EXPECT_EQ(IconsShown(scene, counter), 1);
}

TEST(AmmoDisplay, IconsAreLaidOutInRows) {
    test::ScriptsUiWorld scene;
    Counter counter = ShowCounter(scene);
    // Fourteen icons have to be more than one row holds, as the icon at index perRow, the first of
    // the second row, is read below.
    counter.display->SetStartingAmmo(14, scene.library.LoadTemplate(kIcon));
    auto at = [&](int i) { return counter.icons->GetChild(i)->GetGameObject().GetComponent<engine::UiRect>()->AnchoredPosition(); };
    const float spacing = counter.display->iconSpacing;
    const int perRow = counter.display->iconsPerRow;
    // With a spacing of zero, icons piled on one spot would pass every check that follows.
    ASSERT_GT(spacing, 0.0f);
    EXPECT_FLOAT_EQ(at(1).x - at(0).x, spacing);
    EXPECT_FLOAT_EQ(at(perRow).x, at(0).x) << "a full row wraps";
    // Rows grow downwards, so the second row's y is smaller by one spacing.
    EXPECT_FLOAT_EQ(at(0).y - at(perRow).y, spacing);
}

TEST(AmmoDisplay, TheHandShowsInTutorialsAndWithoutTheMainRunUntilTheFirstShot) {
    enum class Flow { None, Tutorial, Regular };
    struct Case {
        Flow flow;
        bool handBefore;
    };
    for (Case c : {Case{Flow::None, true}, Case{Flow::Tutorial, true}, Case{Flow::Regular, false}}) {
        SCOPED_TRACE(static_cast<int>(c.flow));
        test::ScriptsUiWorld scene;
        // The game manager and its tutorial flag come before the counter, so they are in place
        // when the starting ammunition is set. With Flow::None there is no manager at all, and the
        // hand must still show.
        if (c.flow != Flow::None) scene.AddGameManager()->InTutorialLevel = c.flow == Flow::Tutorial;
        Counter counter = ShowCounter(scene);
        counter.display->SetStartingAmmo(2, scene.library.LoadTemplate(kIcon));
        EXPECT_EQ(counter.hand->ActiveSelf(), c.handBefore);
        counter.display->ShotFired();
        EXPECT_FALSE(counter.hand->ActiveSelf()) << "the first shot ends the hint";
    }
}

TEST(AmmoDisplay, TheIconsShowAndHideWithTheCounter) {
    test::ScriptsUiWorld scene;
    Counter counter = ShowCounter(scene);
    counter.display->SetStartingAmmo(2, scene.library.LoadTemplate(kIcon));
    counter.display->GetGameObject().SetActive(false);
    // ActiveSelf is the row's own flag, which a hidden parent does not change, so the display has
    // to switch the row itself.
    EXPECT_FALSE(counter.icons->GetGameObject().ActiveSelf());
    counter.display->GetGameObject().SetActive(true);
    EXPECT_TRUE(counter.icons->GetGameObject().ActiveSelf());
}

TEST(AmmoDisplay, EachShotRestartsOnePulse) {
    test::ScriptsUiWorld scene;
    Counter counter = ShowCounter(scene);
    auto* scale = counter.display->GetComponent<engine::ScaleTween>();
    auto* colour = counter.display->GetComponentInChildren<engine::ColorTween>(true);
    ASSERT_TRUE(scale && colour);
    counter.display->SetStartingAmmo(2, scene.library.LoadTemplate(kIcon));
    // Setting the starting ammunition is not a shot and must not set off the pulse.
    EXPECT_FALSE(scale->Enabled());
    counter.display->ShotFired();
    EXPECT_TRUE(scale->Enabled() && colour->Enabled());
    // Sixty frames are ample for one pulse; a looping tween would still be enabled afterwards.
    scene.world.StepFrames(60, test::ScriptsUiWorld::kFrame);
    EXPECT_FALSE(scale->Enabled()) << "one pulse, then it stops";
    // The finished pulse rests at the tween's end value and does not stop somewhere on the way.
    EXPECT_FLOAT_EQ(counter.display->GetTransform().LocalScale().x, scale->to.x);
    counter.display->ShotFired();
    EXPECT_TRUE(scale->Enabled());
    // Read before another frame runs: a tween merely enabled again would still stand at its end,
    // so a factor of 0 shows that it was rewound.
    EXPECT_FLOAT_EQ(scale->Factor(), 0.0f) << "restarted from its beginning";
}

}  // namespace
