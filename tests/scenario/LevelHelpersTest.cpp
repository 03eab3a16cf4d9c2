// The small level behaviours where players meet them: the first tutorial's hand that shows the drag and
// goes at the first touch, the arrows that the touch lays on the floor, the second tutorial's lanterns
// that hover on their own gravity, and the shoot-out sign that faces whichever camera is the view.

#include "GameRun.h"
#include "HeroSteps.h"
#include "LevelList.h"
#include "ScriptedPlayer.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/Scripts/Utilities/FPSCamera.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Vector3;
using test::LevelEnd;
using test::ScriptedPlayer;
using Vantora::UI::LevelManager;

// For unit forwards this is 0 when parallel and 2 when opposite, and for small angles close to the
// angle in radians: 0.05 is about 3 degrees. Roll about the forward axis does not show.
float FacingError(const engine::Transform& object, const engine::Transform& view) {
    return (object.Forward() - view.Forward()).Magnitude();
}

// Takes a stored direction, since an earlier frame's view can no longer be read from a camera that
// has moved on.
float FacingError(const engine::Transform& object, const Vector3& viewForward) {
    return (object.Forward() - viewForward).Magnitude();
}

TEST(LevelHelpers, TheFirstTutorialsHandShowsTheDragAndGoesAtTheFirstTouchLeavingArrows) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), "Tutorial 1(Clone)");
    const std::string hint = "Tutorial 1(Clone)/Tutorial Hint";
    engine::GameObject* hand = run.Find(hint + "/Hand");
    ASSERT_NE(hand, nullptr);
    const Vector3 start = run.Find(hint + "/Start")->GetTransform().Position();
    const Vector3 end = run.Find(hint + "/End")->GetTransform().Position();
    const auto* trail = run.Find(hint + "/Trail")->GetComponent<engine::UiImage>();
    const auto* ring = run.Find(hint + "/Ring")->GetComponent<engine::UiImage>();
    // Each extreme starts at or beyond the far side of its limit, so the checks below can pass
    // only on values that were really sampled.
    float nearStart = 1e9f, nearEnd = 1e9f, trailMost = 0.0f, ringLeast = 1.0f, ringMost = 0.0f;
    // The hand is near its start and its end in different frames, so every frame is sampled and
    // the extremes are judged after the loop.
    for (int f = 0; f < 150; ++f) {
        run.Frames(1);
        Vector3 at = hand->GetTransform().Position();
        nearStart = std::min(nearStart, (at - start).Magnitude());
        nearEnd = std::min(nearEnd, (at - end).Magnitude());
        trailMost = std::max(trailMost, trail->FillAmount());
        ringLeast = std::min(ringLeast, ring->FillAmount());
        ringMost = std::max(ringMost, ring->FillAmount());
    }
    EXPECT_LT(nearStart, 0.2f) << "the hand glides from the hero's side";
    EXPECT_LT(nearEnd, 0.2f) << "to the far end of the drag";
    EXPECT_GT(trailMost, 0.9f) << "its trail grows behind it";
    EXPECT_LT(ringLeast, 0.2f);
    EXPECT_GT(ringMost, 0.9f) << "the ring under the finger fills again and again";

    // Handles are taken now because the paths run through Route Arrows, which is gone after the
    // touch; a handle also tells whether its arrow still exists.
    std::vector<engine::Ref<engine::GameObject>> arrows;
    for (const char* name : {"Arrow 1", "Arrow 2", "Arrow 3"}) {
        engine::GameObject* arrow = run.Find(std::string("Tutorial 1(Clone)/Route Arrows/") + name);
        ASSERT_NE(arrow, nullptr) << name;
        EXPECT_FALSE(arrow->ActiveSelf()) << name << " waits for the first touch";
        arrows.emplace_back(arrow);
    }
    // World positions, taken before the touch, so that an arrow shifted while losing its parent
    // would show up below.
    std::vector<Vector3> laid;
    for (const auto& a : arrows) laid.push_back(a->GetTransform().Position());

    run.TouchPlayfield();
    run.Frames(2);
    EXPECT_EQ(run.Find(hint), nullptr) << "the hint goes at the first touch";
    EXPECT_EQ(run.Find("Tutorial 1(Clone)/Route Arrows"), nullptr) << "the arrows' starter goes with it";
    for (size_t i = 0; i < arrows.size(); ++i) {
        ASSERT_TRUE(arrows[i]) << "an arrow outlives its starter";
        EXPECT_TRUE(arrows[i]->ActiveInHierarchy());
        EXPECT_LT((arrows[i]->GetTransform().Position() - laid[i]).Magnitude(), 1e-3f) << "left where it lay";
    }
}

TEST(LevelHelpers, TheSecondTutorialsLanternsHoverOnTheirOwnGravity) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    // The counter must be saved before the launch, which opens the level it names.
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 2);
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), "Tutorial 2(Clone)");
    engine::GameObject* lantern = run.Find("Tutorial 2(Clone)/Lanterns/Lantern 1");
    ASSERT_NE(lantern, nullptr);
    EXPECT_FALSE(lantern->GetComponent<engine::Rigidbody>()->UseGravity()) << "the world's pull is off";
    const float height = lantern->GetTransform().Position().y;
    // Measured before anyone plays, so the hero cannot disturb the lantern. Under a pull of 9.81 a
    // body would drop about 19.6 units in two seconds (half of 9.81 x 4), far beyond the 0.05
    // allowed.
    run.Seconds(2.0f);
    EXPECT_NEAR(lantern->GetTransform().Position().y, height, 0.05f) << "a body with no pull of its own floats";
    ScriptedPlayer player(run);
    test::LevelResult result = player.Play();
    EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
}

TEST(LevelHelpers, TheShootoutSignFacesTheGameplayCameraAndThenTheGunnersCamera) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    test::StartRegular(run, test::LevelList::RegularNumber("Shootout 1"));
    // Held as a handle because the callback below runs throughout the play and must notice if the
    // sign is destroyed.
    engine::Ref<engine::GameObject> sign = run.Find("Shootout 1(Clone)/Shootout Sign");
    ASSERT_TRUE(sign);
    int gunnerFrames = 0, heroFrames = 0;
    float worst = 0.0f, viewsApart = 0.0f;
    // Cameras move in their own late step, before or after the sign's: it faces the view of this frame
    // or of the one before.
    Vector3 lastView = Vector3::forward;
    ScriptedPlayer::Options options;
    // Captures this test's locals by reference, so they have to outlive the play. Frames without a
    // sign or a main camera are skipped and counted for neither view, which is why both counters
    // are checked at the end.
    options.everyFrame = [&] {
        CameraController* main = CameraController::instance.Get();
        if (!sign || !main) return;
        FPSCamera* fps = FPSCamera::instance.Get();
        // The gunner's camera counts as the view only while it is active in the hierarchy; its
        // instance existing is not enough.
        bool shootout = fps && fps->GetGameObject().ActiveInHierarchy();
        const engine::Transform& view = shootout ? fps->GetTransform() : main->GetTransform();
        (shootout ? gunnerFrames : heroFrames) += 1;
        // The inner minimum lets a frame match either view, the outer maximum keeps the worst
        // frame. Errors of 0.3 to this view and 0 to the last give 0, but 0.3 and 0.2 give 0.2 and
        // fail the test.
        worst = std::max(worst, std::min(FacingError(sign->GetTransform(), view),
                                         FacingError(sign->GetTransform(), lastView)));
        // Stored only after the comparison, or both errors would be against the same view. On the
        // frame where the cameras switch, it still holds the other camera's direction.
        lastView = view.Forward();
        // Gathers the largest angle between the cameras during the shoot-out; if they always
        // agreed, a sign stuck to the main camera would pass too.
        if (shootout) viewsApart = std::max(viewsApart, FacingError(fps->GetTransform(), main->GetTransform()));
    };
    ScriptedPlayer player(run, options);
    test::LevelResult result = player.Play();
    EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
    EXPECT_GT(heroFrames, 0);
    EXPECT_GT(gunnerFrames, 0) << "the level's shoot-out was played";
    EXPECT_GT(viewsApart, 0.05f) << "the two views differ, so facing one is not facing the other";
    EXPECT_LT(worst, 1e-3f) << "the sign faced the view of every frame";
}

// The skin shop's tip is a button that removes itself (ObjectDestroyer, wired in the screen's template).
TEST(LevelHelpers, TheSkinShopsTipGoesWhenTappedAndTheShopStaysOpen) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    run.LaunchToLevel();
    const std::string shop = "Canvas/Safe Area/Skin Shop Screen/";
    run.Tap("Canvas/Safe Area/Start Screen/Skin Shop Button");
    // The screen's state may change some frames after the tap, so the test waits for it within a
    // limit before looking at the tip.
    ASSERT_TRUE(run.RunUntil([] { return Vantora::StateManager::currentState == Vantora::State::SkinShop; }, 10));
    run.Frames(2);
    ASSERT_TRUE(run.IsShown(shop + "Tip"));
    EXPECT_EQ(run.TextOf(shop + "Tip/Text"), "TAP A SKIN\nTO TRY IT ON");
    run.Tap(shop + "Tip");
    run.Frames(2);
    // Find also returns inactive objects, as it does for the waiting arrows above, so null here
    // means removed and not merely hidden.
    EXPECT_EQ(run.Find(shop + "Tip"), nullptr) << "tapped, the tip is gone";
    EXPECT_EQ(Vantora::StateManager::currentState, Vantora::State::SkinShop);
    EXPECT_TRUE(run.IsShown(shop + "Grid"));
}

}  // namespace
