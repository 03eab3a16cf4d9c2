// The review prompt's decision at a main-scene load and the star popup it places, from the real
// popup template.

#include "ScriptsUiWorld.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Managers/ReviewPromptManager.h"
#include "game/Scripts/UI/ReviewPopup.h"
#include "game/foundation/UI/LevelManager.h"
#include "sdk/ScriptedServices.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>

namespace {

using Vantora::UI::LevelManager;
// Frame counts in these tests are in steps of this length: 30 frames are half a second, 150 are
// two and a half.
constexpr float kFrame = 1.0f / 60.0f;

// The scripted services are installed in the constructor body, once both members exist, and
// withdrawn in the destructor body, before either is destroyed. Members go in reverse order,
// services before ui, so tearing down the world can't reach services that are already gone.
class ReviewPopupTest : public ::testing::Test {
  protected:
    ReviewPopupTest() { sdk::Services::Install(&services); }
    ~ReviewPopupTest() override { sdk::Services::Install(nullptr); }

    // The step after placing gives the popup a frame of its own before a test reads or presses it.
    // The template must hold a ReviewPopup, since the result is dereferenced unchecked.
    ReviewPopup& Place() {
        engine::GameObject* root = ui.Place("templates/ui/Review Popup.json");
        ui.world.Step(kFrame);
        return *root->GetComponentInChildren<ReviewPopup>();
    }
    // The path is taken below the placed copy's Popup object, so "Stars/Star 3" is looked up as
    // "Canvas/Review Popup(Clone)/Popup/Stars/Star 3".
    engine::Button& ButtonOf(const std::string& path) {
        return *engine::GameObject::Find("Canvas/Review Popup(Clone)/Popup/" + path)
                    ->GetComponent<engine::Button>();
    }
    // Reads the own active flag of each star's first child, in child order, so index 0 is the
    // first star. A rating of 3 reads as true, true, true, false, false.
    std::vector<bool> Filled(ReviewPopup& popup) {
        std::vector<bool> out;
        engine::Transform& stars = popup.starsParent.Get()->GetTransform();
        for (int i = 0; i < stars.ChildCount(); ++i)
            out.push_back(stars.GetChild(i)->GetChild(0)->GetGameObject().ActiveSelf());
        return out;
    }
    void Frames(int n) { ui.world.StepFrames(n, kFrame); }
    test::ScriptsUiWorld ui;
    sdk::ScriptedServices services;
};

TEST_F(ReviewPopupTest, NoStarIsFilledAndSendingIsImpossibleUntilOneIsChosen) {
    ReviewPopup& popup = Place();
    EXPECT_EQ(Filled(popup), std::vector<bool>(5, false));
    engine::Button& send = ButtonOf("Send Button");
    EXPECT_FALSE(send.Interactable());
    // Pressed although it is not interactable: the press itself must have no effect, and the
    // frames after it would bring out a delayed one.
    send.Press();
    Frames(120);
    EXPECT_EQ(services.Review().RequestCount(), 0);
    EXPECT_NE(engine::GameObject::Find("Canvas/Review Popup(Clone)"), nullptr) << "still up";
}

TEST_F(ReviewPopupTest, AStarFillsItselfAndThoseBeforeItAndChangesWithTheNextClick) {
    ReviewPopup& popup = Place();
    struct Case {
        int star;  // 1..5
        std::vector<bool> filled;
    };
    // The cases run in this order on one popup. Going from 3 to 5 adds stars, while going from 5
    // to 1 must empty stars 2 to 5 again.
    for (const Case& c : {Case{3, {true, true, true, false, false}}, Case{5, {true, true, true, true, true}},
                          Case{1, {true, false, false, false, false}}}) {
        SCOPED_TRACE(c.star);
        ButtonOf(fmt::format("Stars/Star {}", c.star)).Press();
        EXPECT_EQ(popup.Rating(), c.star);
        EXPECT_EQ(Filled(popup), c.filled);
        EXPECT_TRUE(ButtonOf("Send Button").Interactable());
    }
}

TEST(ReviewPopup, SendingAsksForTheStoreFlowFromMinStarRatingOnAndSkippingNever) {
    struct Case {
        const char* what;
        int stars;  // 0: skip
        int requests;
        bool closesLater;  // the close begins one frame after the send
    };
    for (const Case c :
         {Case{"three stars", 3, 0, false}, Case{"four stars", 4, 1, true}, Case{"five stars", 5, 1, true},
          Case{"skipped", 0, 0, false}, Case{"skipped after a star", -4, 0, false}}) {
        SCOPED_TRACE(c.what);
        // Each case needs its own world and services, because the popup is destroyed by its end
        // and the request count must start from zero.
        test::ScriptsUiWorld world;
        sdk::ScriptedServices s;
        sdk::Services::Install(&s);
        engine::GameObject* root = world.Place("templates/ui/Review Popup.json");
        world.world.Step(kFrame);
        auto* popup = root->GetComponentInChildren<ReviewPopup>();
        // The cases are chosen around this minimum: three stars lie just below it and four exactly
        // on it.
        ASSERT_EQ(popup->minStarRating, 4);
        auto* animator = popup->GetComponent<engine::Animator>();
        // The reference turns false once the root is destroyed, so it can still be tested at the
        // end, when the raw pointer must no longer be used.
        engine::Ref<engine::GameObject> alive(root);
        auto button = [&](const std::string& path) {
            return root->GetTransform().Find("Popup/" + path)->GetGameObject().GetComponent<engine::Button>();
        };
        // The number picks the star and its sign the button: 3 presses Star 3 then Send, -4
        // presses Star 4 then Skip, and 0 presses Skip alone.
        if (c.stars != 0) button(fmt::format("Stars/Star {}", std::abs(c.stars)))->Press();
        button(c.stars > 0 ? "Send Button" : "Skip Button")->Press();
        EXPECT_EQ(s.Review().RequestCount(), c.requests) << "asked in the send's own call";
        // Read before any frame has run. With four or five stars the trigger is still unset here,
        // because the store request goes first and the close follows a frame later.
        EXPECT_EQ(animator->GetBool(ReviewPopup::kCloseTrigger), !c.closesLater)
            << "the close is set off at once";
        // One step brings both kinds to the same state: the closes set off by the press and those
        // that come a frame after it.
        world.world.Step(kFrame);
        EXPECT_EQ(animator->GetCurrentStateInfo().name, "Close");
        world.world.StepFrames(150, kFrame);
        EXPECT_FALSE(alive) << "the popup's root goes after its close";
        // Counted again after the close, so that a second or late request would show.
        EXPECT_EQ(s.Review().RequestCount(), c.requests);
        // Withdrawn before the end of the pass, where s is destroyed ahead of the world.
        sdk::Services::Install(nullptr);
    }
}

// The remote value is read as an index into adDatas, and the record it names sets the level from
// which the prompt may come. Record 0 is reached at level 3 but not at 2; record 1 is not reached
// at 3 but is at 9. Index 7 lies past the two records.
TEST(ReviewPrompt, ThePromptComesAtItsLevelOnceTheRemoteSetNamesARecord) {
    struct Case {
        const char* what;
        // No value means the key is never set, which is a different case from a key set to an
        // empty string.
        std::optional<std::string> adSet;
        int level;
        bool shownBefore;
        bool placed;
    };
    for (const Case& c :
         {Case{"record 0 at its level", "0", 3, false, true},
          Case{"record 0 below its level", "0", 2, false, false},
          Case{"record 1 below its level", "1", 3, false, false},
          Case{"record 1 past its level", "1", 9, false, true}, Case{"shown before", "0", 9, true, false},
          Case{"not an integer", "two", 9, false, false}, Case{"empty", "", 9, false, false},
          Case{"absent", std::nullopt, 9, false, false}, Case{"not a record", "7", 9, false, false}}) {
        SCOPED_TRACE(c.what);
        test::ScriptsUiWorld world;
        sdk::ScriptedServices s;
        sdk::Services::Install(&s);
        engine::LogCapture log;
        // These siblings give the popup's place a meaning, as it counts from the end: with the
        // popup the order is Panels, popup, Loading Overlay, Cutout, No Connection Window.
        for (const char* name : {"Panels", "Loading Overlay", "Cutout", "No Connection Window"})
            engine::GameObject::Create(name, &world.canvas->GetTransform());
        LevelManager::CurrentTutorialLevel() = c.level;
        ReviewPromptManager::SetReviewPromptShown(c.shownBefore);
        engine::GameObject* o = engine::GameObject::Create("Review Prompt");
        // Kept inactive until the records and the template are filled in, so the manager doesn't
        // start without them.
        o->SetActive(false);
        auto* prompt = o->AddComponent<ReviewPromptManager>();
        prompt->adDatas = {world.library.Load<AdData>("records/AdData.json"),
                           world.library.Load<AdData>("records/AdData Short.json")};
        prompt->starsPopupPrefab = world.library.LoadTemplate("templates/ui/Review Popup.json");
        o->SetActive(true);
        world.world.StepFrames(30, kFrame);
        EXPECT_EQ(world.canvas->GetTransform().ChildCount(), 4) << "nothing before the remote configuration";
        // The value has to be in place before the configurations are reported ready, as that
        // report sets off the read.
        if (c.adSet) s.ProgressAnalytics().SetRemoteValue("ad_set", *c.adSet);
        s.ProgressAnalytics().MakeRemoteConfigsReady();
        world.world.StepFrames(2, kFrame);

        engine::Transform& canvas = world.canvas->GetTransform();
        EXPECT_EQ(canvas.ChildCount(), c.placed ? 5 : 4);
        if (c.placed) {
            EXPECT_EQ(canvas.GetChild(1)->GetGameObject().Name(), "Review Popup(Clone)")
                << "three places from the end, under the overlay, cutout and window";
        }
        // Placing the popup marks the prompt as shown. A level not yet reached or an unusable
        // value leaves the mark as it was.
        EXPECT_EQ(ReviewPromptManager::ReviewPromptShown(), c.placed || c.shownBefore)
            << "a failed read leaves the prompt for a later load";
        sdk::Services::Install(nullptr);
    }
}

}  // namespace
