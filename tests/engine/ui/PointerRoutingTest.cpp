// Pointer routing through injected input: clicks, toggles, the pointer-over-UI rule, presses that
// keep their release, pointer-down events and drags.

#include "UiTestSupport.h"

#include "engine/core/Time.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// Writes down every pointer event it receives.
class EventLog : public Behaviour,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler {
public:
    std::vector<std::string> events;
    // Set by down and up only; a click leaves it alone, so after a full click it still holds the
    // release point.
    Vector2 lastPosition;
    void OnPointerDown(PointerEventData& e) override {
        events.push_back("down");
        lastPosition = e.position;
    }
    void OnPointerUp(PointerEventData& e) override {
        events.push_back("up");
        lastPosition = e.position;
    }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
};

// What a scene wires a button to: a method with an object argument.
class ClickTarget : public Behaviour {
public:
    // Holds one entry per call, so a test can check both how often the call came and which object
    // came with it.
    std::vector<GameObject*> received;
    int plainCalls = 0;
    void Picked(GameObject* star) { received.push_back(star); }
    void Plain() { ++plainCalls; }
};

// A button made of several images that all take its state colour, as a tinting menu button does.
class TintAllButton : public Button {
protected:
    // Fades every graphic under the button instead of the target graphic alone, and a duration of
    // 0 makes an instant change. The base version is not called, so nothing else a button does on
    // a press may depend on it; the shrinking test checks that for pressedScale.
    void DoStateTransition(SelectionState state, bool instant) override {
        CrossFadeAll(colors.ColorOf(state), instant ? 0.0f : colors.fadeDuration);
    }
};

class PointerRouting : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = ui.MakeCanvas();
        // 200x100 reference units at the canvas centre: pixels 220..320 x 455..505.
        button = ui.MakeImage("Button", &canvas->GetTransform(), {200, 100})->GetGameObject().AddComponent<Button>();
    }
    test::UiWorld ui;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    const Vector2 onButton{270, 480};
    // Straight above the button, 195 pixels past its top edge at 505.
    const Vector2 offButton{270, 700};
};

TEST_F(PointerRouting, TapCallsOnClickWithItsBoundArgument) {
    GameObject* star = GameObject::Create("Star 3");
    auto* target = GameObject::Create("Popup")->AddComponent<ClickTarget>();
    // The star is bound when the call is wired and handed over at each click. The plain listener
    // beside it must run as well, once per click.
    button->onClick.AddPersistentCall(target, &ClickTarget::Picked, Ref<GameObject>(star));
    int listened = 0;
    button->onClick.AddListener([&] { ++listened; });

    ui.Tap(onButton);
    // An assertion rather than an expectation, because the next line reads the first element.
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0], star);
    EXPECT_EQ(listened, 1);
}

TEST_F(PointerRouting, OnlyAPressAndReleaseOverAnInteractableButtonClicks) {
    struct Case {
        const char* what;
        Vector2 press, release;
        bool interactable;
        int clicks;
    };
    // All cases share one button, so each sets the interactable flag afresh and the false of the
    // second case does not carry over. The last case moves 80 by 40 pixels yet stays inside
    // 220..320 by 455..505, so moving alone does not cancel a click.
    for (auto c : {Case{"tap", {270, 480}, {270, 480}, true, 1}, Case{"not interactable", {270, 480}, {270, 480}, false, 0},
                   Case{"released off it", {270, 480}, {270, 700}, true, 0},
                   Case{"pressed off it", {270, 700}, {270, 480}, true, 0},
                   Case{"moved a little within it", {230, 460}, {310, 500}, true, 1}}) {
        int clicks = 0;
        uint64_t token = button->onClick.AddListener([&] { ++clicks; });
        button->SetInteractable(c.interactable);
        ui.Press(c.press);
        ui.Move(c.release);
        ui.Release(c.release);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        // The listener refers to this pass's local counter, so it has to be removed before that
        // variable goes out of scope.
        button->onClick.RemoveListener(token);
    }
}

// The release goes to the object that took the press, wherever the pointer is by then. A click
// needs more: the pointer must be over the same button when it is let go.
TEST_F(PointerRouting, APressThatBeganOnAButtonKeepsItsRelease) {
    auto* log = button->GetGameObject().AddComponent<EventLog>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    ui.Press(onButton);
    EXPECT_EQ(button->CurrentState(), SelectionState::Pressed);
    EXPECT_TRUE(ui.ui->IsPointerOverUi(onButton));
    ui.Move({270, 600});
    ui.Move(offButton);
    // Without an argument the question is about the pointer's current place, which the moves have
    // taken off the button. The press still belongs to the button at this point.
    EXPECT_FALSE(ui.ui->IsPointerOverUi());
    ui.Release(offButton);
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(log->lastPosition, offButton) << "the release is delivered where it happened";
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(button->CurrentState(), SelectionState::Pressed);

    // Off and back on before letting go: that is still a click.
    log->events.clear();
    ui.Press(onButton);
    ui.Move(offButton);
    ui.Move(onButton);
    ui.Release(onButton);
    // The up comes before the click, and leaving the button for a while adds no events of its own
    // to this log.
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, PointerDownReachesTheNearestHandlerAbove) {
    auto* log = button->GetGameObject().AddComponent<EventLog>();
    // A picture inside the cell takes the hit; the cell's handler takes the event.
    ui.MakeImage("Picture", &button->GetTransform(), {50, 50});
    ui.Press(onButton);
    EXPECT_EQ(log->events, (std::vector<std::string>{"down"}));
    EXPECT_EQ(log->lastPosition, onButton);
    // The two fields differ on purpose: pointerPress is the object whose handler took the event,
    // rawPointerPress the one that was actually hit.
    EXPECT_EQ(ui.ui->Pointer().pointerPress.Get(), &button->GetGameObject());
    EXPECT_EQ(ui.ui->Pointer().rawPointerPress.Get()->Name(), "Picture");
    ui.Release(onButton);
}

TEST(PointerOverUi, CountsOnlyRaycastTargetsOfRaycastCanvases) {
    struct Case {
        const char* what;
        bool raycastTarget;
        bool canvasRaycaster;
        bool groupBlocks;
        bool active;
        float alpha;
        bool over;
    };
    for (auto c : {Case{"plain image", true, true, true, true, 1.0f, true},
                   Case{"raycast target off", false, true, true, true, 1.0f, false},
                   Case{"canvas without raycaster", true, false, true, true, 1.0f, false},
                   Case{"group not blocking", true, true, false, true, 1.0f, false},
                   Case{"inactive", true, true, true, false, 1.0f, false},
                   Case{"invisible but a target", true, true, true, true, 0.0f, true}}) {
        // Each case gets a world of its own, so images and canvases from earlier cases cannot be
        // hit.
        test::UiWorld w;
        Canvas* cv = w.MakeCanvas("Canvas", c.canvasRaycaster);
        UiImage* image = w.MakeImage("UiImage", &cv->GetTransform(), {200, 200});
        image->raycastTarget = c.raycastTarget;
        // Alpha plays no part in hit testing, so a fully transparent image still blocks what lies
        // behind it. The last case depends on this.
        image->color.a = c.alpha;
        image->GetGameObject().AddComponent<CanvasGroup>()->blocksRaycasts = c.groupBlocks;
        image->GetGameObject().SetActive(c.active);
        EXPECT_EQ(w.ui->IsPointerOverUi(Vector2{270, 480}), c.over) << c.what;
        // The image covers pixels 220..320 by 430..530, so this point misses it in every case,
        // including those where it is a valid target.
        EXPECT_FALSE(w.ui->IsPointerOverUi(Vector2{20, 20})) << c.what << ": outside every image";
    }
}

TEST_F(PointerRouting, HitsComeFrontFirstAndSiblingOrderIsDrawOrder) {
    UiImage* back = ui.MakeImage("Back", &canvas->GetTransform(), {300, 300});
    UiImage* front = ui.MakeImage("Front", &canvas->GetTransform(), {300, 300});
    // Casts again on each call, so every comparison sees the sibling order of that moment.
    auto names = [&] {
        std::vector<std::string> out;
        for (auto& hit : ui.ui->RaycastAll(onButton)) out.push_back(hit.gameObject.Get()->Name());
        return out;
    };
    // Later siblings are drawn on top, so the hit list is the sibling order reversed. The children
    // are Button, Back, Front, with the button first because the fixture made it.
    EXPECT_EQ(names(), (std::vector<std::string>{"Front", "Back", "Button"}));
    // Out-of-range sibling indices clamp: negative to the first place, too large to the last.
    front->GetTransform().SetSiblingIndex(-5);
    EXPECT_EQ(names(), (std::vector<std::string>{"Back", "Button", "Front"}));
    front->GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(names(), (std::vector<std::string>{"Front", "Back", "Button"}));
    // Back is already at index 1 of Button, Back, Front, so this changes nothing.
    back->GetTransform().SetSiblingIndex(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Front", "Back", "Button"}));
}

TEST_F(PointerRouting, OverlaysWithHigherSortingOrderAreHitFirst) {
    Canvas* popup = ui.MakeCanvas("Popup");
    popup->sortingOrder = 5;
    ui.MakeImage("Dialog", &popup->GetTransform(), {400, 400});
    auto hits = ui.ui->RaycastAll(onButton);
    // The button is still in the list behind the dialog. The tap below shows that being listed is
    // not enough: the press starts from the first hit and looks for a handler only among that
    // object's parents.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get()->Name(), "Dialog");
    // The dialog's canvas has no buttons: the press does not reach the one behind it.
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ui.Tap(onButton);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRouting, MasksClipHits) {
    UiImage* viewport = ui.MakeImage("Viewport", &canvas->GetTransform(), {400, 400});  // pixels 170..370 x 380..580
    viewport->GetGameObject().AddComponent<Mask>();
    // 600 units are 300 pixels, so the item spans 330..630 in height while the viewport ends at
    // 580. The probe at 560 lies in both, the one at 620 in the item alone.
    UiImage* inside = ui.MakeImage("Item", &viewport->GetTransform(), {100, 600});  // reaches past the viewport
    ASSERT_FALSE(ui.ui->RaycastAll({270, 560}).empty());
    EXPECT_EQ(ui.ui->RaycastAll({270, 560}).front().gameObject.Get(), &inside->GetGameObject());
    // An empty list passes as well, which is right: only the item must be absent where the mask
    // cuts it off.
    for (auto& hit : ui.ui->RaycastAll({270, 620})) EXPECT_NE(hit.gameObject.Get(), &inside->GetGameObject());
}

TEST_F(PointerRouting, ToggleClicksFlipItAndMutedWiringStaysQuiet) {
    UiImage* box = ui.MakeImage("Toggle", &canvas->GetTransform(), {80, 80}, {0, 300});  // pixels 250..290 x 610..650
    UiImage* check = ui.MakeImage("Checkmark", &box->GetTransform(), {60, 60});
    // The checkmark lies over the middle of the box, exactly where the taps land. Turned off as a
    // target, it leaves the box as the object that is hit.
    check->raycastTarget = false;
    auto* toggle = box->GetGameObject().AddComponent<Toggle>();
    toggle->graphic = check;
    auto* wired = GameObject::Create("Settings")->AddComponent<ClickTarget>();
    toggle->onValueChanged.AddPersistentCall(wired, &ClickTarget::Plain);
    std::vector<bool> values;
    // A listener added in code gets the new value, while the wired call above takes no argument.
    // Keeping both shows which of them the muting below affects.
    toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
    const Vector2 onToggle{270, 630};

    ui.Tap(onToggle);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(check->Tint().a, 1.0f);
    ui.Tap(onToggle);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(wired->plainCalls, 2);
    EXPECT_EQ(values, (std::vector<bool>{true, false}));

    // Showing a saved value: the scene's wiring is switched off around the change.
    toggle->onValueChanged.SetAllPersistentEnabled(false);
    toggle->SetIsOn(true);
    toggle->onValueChanged.SetAllPersistentEnabled(true);
    EXPECT_EQ(wired->plainCalls, 2);
    EXPECT_EQ(values.back(), true);
    // The toggle was on after SetIsOn, so this tap turns it off and also proves that the wiring is
    // live again.
    ui.Tap(onToggle);
    EXPECT_EQ(wired->plainCalls, 3);
    EXPECT_FALSE(toggle->IsOn());

    toggle->SetInteractable(false);
    ui.Tap(onToggle);
    EXPECT_FALSE(toggle->IsOn());
}

TEST_F(PointerRouting, PressStateTintCrossFadesInRealTimeWhileGameTimeIsStopped) {
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    button->colors.fadeDuration = 0.1f;
    Graphic* g = button->targetGraphic.Get();
    // Neither the fixture nor this test assigns the target graphic, so stop here if the button has
    // not found one, before it is dereferenced.
    ASSERT_NE(g, nullptr);
    // With game time at a standstill, a fade driven by scaled time would stay at its start, so
    // reaching the pressed colour proves that it runs on real time.
    Time::timeScale = 0.0f;
    ui.Press(onButton);  // the fade starts and takes its first real-time step in this frame
    ui.world.StepFrames(4);
    EXPECT_NE(g->Tint(), (Color{0.5f, 0.5f, 0.5f, 1.0f})) << "5 frames are less than 0.1 s";
    // The sixth frame completes the 0.1 s. The exact comparison that follows requires the fade to
    // end on the target colour itself, not just near it.
    ui.world.StepFrames(1);
    EXPECT_EQ(g->Tint(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    ui.Release(onButton);
    ui.world.StepFrames(6);
    EXPECT_NE(g->Tint(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST_F(PointerRouting, APressedButtonShrinksAndComesBackWhateverEndsThePress) {
    // A resting scale other than 1 shows that the pressed scale multiplies it, 2 * 0.9 = 1.8, and
    // that the button returns to 2 rather than to 1.
    button->GetTransform().SetLocalScale({2, 2, 1});
    auto* tinting = ui.MakeImage("Tinting", &canvas->GetTransform(), {200, 100}, {0, -300});
    auto* tintAll = tinting->GetGameObject().AddComponent<TintAllButton>();
    enum class End { Release, ExitAndRelease, Disable };
    // The second button replaces the state transition with its own, so the loop checks that
    // shrinking works with such an override too. It sits 300 units below the centre, at pixel
    // height 330, clear of the first button even at double size.
    for (Button* b : {button, static_cast<Button*>(tintAll)}) {
        b->pressedScale = 0.9f;
        Vector2 on = b == button ? onButton : Vector2{270, 330};
        Vector3 rest = b->GetTransform().LocalScale();
        for (End end : {End::Release, End::ExitAndRelease, End::Disable}) {
            ui.Press(on);
            EXPECT_EQ(b->CurrentState(), SelectionState::Pressed);
            EXPECT_NEAR(b->GetTransform().LocalScale().x, rest.x * 0.9f, 1e-5f);
            EXPECT_NEAR(b->GetTransform().LocalScale().y, rest.y * 0.9f, 1e-5f);
            if (end == End::Disable) {
                b->GetGameObject().SetActive(false);
                // Checked while the object is inactive and before any release: switching it off
                // must restore the scale by itself. The object is then enabled again and the
                // pointer let go, so that the next press starts clean.
                EXPECT_EQ(b->GetTransform().LocalScale(), rest);
                b->GetGameObject().SetActive(true);
                ui.Release(on);
            } else {
                if (end == End::ExitAndRelease) ui.Move({20, 20});
                ui.Release(end == End::ExitAndRelease ? Vector2{20, 20} : on);
            }
            // Holds after each way of ending the press. Since the same button is pressed again on
            // the next pass, a scale that was not fully restored would also build up.
            EXPECT_EQ(b->GetTransform().LocalScale(), rest) << static_cast<int>(end);
        }
    }
}

TEST_F(PointerRouting, ADragInAScrollViewTakesTheButtonsPressOver) {
    ScrollView* scroll = ui.MakeScrollView(canvas);
    scroll->GetGameObject().AddComponent<Mask>();
    UiRect* content = scroll->content.Get();
    GameObject* contentObject = &content->GetGameObject();
    // Without inertia the content stays where the drag leaves it, so its position can be compared
    // exactly after the release.
    scroll->inertia = false;
    button->GetTransform().SetParent(&contentObject->GetTransform(), false);
    button->GetTransform().SetLocalPosition({0, -100, 0});  // near the top of the column
    auto* log = button->GetGameObject().AddComponent<EventLog>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // The top of the view is at pixel 580 and the button's centre is 100 units, or 50 pixels,
    // below it, so the press lands on the button.
    Vector2 start = Vector2{270, 580 - 50};
    ui.Press(start);
    ui.Move(start + Vector2{0, 30});
    ui.Move(start + Vector2{0, 100});
    ui.Release(start + Vector2{0, 100});
    // There is one up and no click: the drag ends the button's press, and the later release does
    // not send a second up.
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up"})) << "the button lets go when the drag starts";
    EXPECT_EQ(clicks, 0);
    // The whole way from the press point counts, including the first 30 pixels, so nothing is lost
    // in starting the drag.
    EXPECT_NEAR(content->AnchoredPosition().y, 200.0f, 1e-3f) << "100 pixels are 200 reference units";

    // Clamped: the column cannot be pulled past its end.
    ui.Press({270, 400});
    ui.Move({270, 700});
    ui.Move({270, 950});
    ui.Release({270, 950});
    // The drag covers 550 pixels, or 1100 units, on top of the 200 already scrolled. Unclamped
    // that would be 1300, but the content stops at 800.
    EXPECT_NEAR(content->AnchoredPosition().y, 800.0f, 1e-3f);
}

TEST_F(PointerRouting, ThePressedControlBecomesSelected) {
    ui.Tap(onButton);
    EXPECT_EQ(ui.ui->Selected(), &button->GetGameObject());
    // A press on empty space clears the selection instead of leaving it on the last control.
    ui.Tap({20, 20});
    EXPECT_EQ(ui.ui->Selected(), nullptr);
}

// Writes down hover changes.
class HoverLog : public Behaviour, public PointerEnterHandler, public PointerExitHandler {
public:
    std::vector<std::string> events;
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
};

TEST_F(PointerRouting, AStillMouseHoversWhatMovesUnderItAndALiftedFingerNothing) {
    auto* log = button->GetGameObject().AddComponent<HoverLog>();
    UiRect& rect = button->GetComponent<UiImage>()->GetUiRect();
    using Events = std::vector<std::string>;

    ui.Move(onButton);
    EXPECT_EQ(log->events, Events{"enter"});
    rect.SetAnchoredPosition({0, 600});  // the button slides away from the still mouse
    // No input is injected for this frame. Hover therefore has to be worked out again on each
    // frame and not only when the pointer moves.
    ui.world.Step(test::UiWorld::kFrame);
    EXPECT_EQ(log->events, (Events{"enter", "exit"}));
    rect.SetAnchoredPosition({0, 0});  // and back under it
    ui.world.Step(test::UiWorld::kFrame);
    EXPECT_EQ(log->events, (Events{"enter", "exit", "enter"}));
    rect.pivot = {1.2f, 0.5f};  // its pivot alone takes it left of the mouse (pixels 150..250)
    ui.world.Step(test::UiWorld::kFrame);
    EXPECT_EQ(log->events, (Events{"enter", "exit", "enter", "exit"}));
    rect.pivot = {0.5f, 0.5f};
    ui.world.Step(test::UiWorld::kFrame);
    // Drops the enter caused by restoring the pivot, so the finger part starts from an empty log.
    log->events.clear();

    // A finger hovers only while it is down; once lifted, nothing moving under it hovers.
    ui.Move(offButton);
    // Moving the mouse away logged an exit. With the mouse off the button, any later enter must
    // come from the finger.
    log->events.clear();
    // Injected input takes effect in the next step, so each phase is followed by one of its own.
    Input::InjectTouch(0, PointerPhase::Down, onButton);
    ui.world.Step(test::UiWorld::kFrame);
    Input::InjectTouch(0, PointerPhase::Up, onButton);
    ui.world.Step(test::UiWorld::kFrame);
    EXPECT_EQ(log->events, (Events{"enter", "exit"}));
    // The button goes away, comes back under the place where the finger was lifted, and then rests
    // there for one more frame. None of the three may bring back a hover.
    for (Vector2 at : {Vector2{0, 600}, Vector2{0, 0}, Vector2{0, 0}}) {
        rect.SetAnchoredPosition(at);
        ui.world.Step(test::UiWorld::kFrame);
    }
    EXPECT_EQ(log->events, (Events{"enter", "exit"}));
    EXPECT_EQ(ui.ui->Pointer().delta, Vector2::zero);

    // The next press is routed as ever.
    Input::InjectTouch(0, PointerPhase::Down, onButton);
    ui.world.Step(test::UiWorld::kFrame);
    EXPECT_EQ(log->events, (Events{"enter", "exit", "enter"}));
    // The hover and the press both begin on the finger's first frame, without a move before it.
    EXPECT_TRUE(ui.ui->IsPressed());
    Input::InjectTouch(0, PointerPhase::Up, onButton);
    ui.world.Step(test::UiWorld::kFrame);
    EXPECT_FALSE(ui.ui->IsPressed());
}

TEST(TintingButton, CrossFadesEveryImageAndTextBelowItInRealTime) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    UiImage* face = ui.MakeImage("Shop", &canvas->GetTransform(), {300, 150});
    UiImage* icon = ui.MakeImage("Icon", &face->GetTransform(), {50, 50});
    // Two levels below the button, so the fade has to go through the whole hierarchy and not just
    // the direct children.
    UiImage* badge = ui.MakeImage("Badge", &icon->GetTransform(), {20, 20});
    auto* button = face->GetGameObject().AddComponent<TintAllButton>();
    button->colors.pressedColor = {0.4f, 0.4f, 0.4f, 0.5f};
    button->colors.fadeDuration = 0.2f;
    Time::timeScale = 0.0f;
    // The icon and the badge are centred on the face, so the press falls on the badge and climbs
    // to the button. This call also runs the first of the twelve frames.
    ui.Press({270, 480});
    ui.world.StepFrames(11, test::UiWorld::kFrame);  // 12 frames: 0.2 s of real time
    for (UiImage* image : {face, icon, badge}) {
        EXPECT_EQ(image->Tint(), (Color{0.4f, 0.4f, 0.4f, 0.5f})) << image->Name();
        // The fade works on the tint, which is kept apart from the colour, so the original colour
        // survives any number of presses.
        EXPECT_EQ(image->color, Color::white) << "the authored colour is left alone";
    }
    ui.Release({270, 480});
}

}  // namespace
