// Slider, input field and scroll view.

#include "UiTestSupport.h"

#include "engine/platform/TextInput.h"
#include "engine/platform/Window.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using namespace engine;

// A slider track of 400x40 units at the canvas centre (pixels 170..370) with a fill and a handle.
struct SliderRig {
    // Fill and handle start with no width or height of their own along the driven axes, because
    // the slider places them by moving their anchors inside the track. With a fill size of 0, an
    // anchor span of 0.35 makes it 0.35 * 400 = 140 units wide.
    explicit SliderRig(test::UiWorld& ui) {
        Canvas* canvas = ui.MakeCanvas();
        UiImage* track = ui.MakeImage("Slider", &canvas->GetTransform(), {400, 40});
        UiImage* fill = ui.MakeImage("Fill", &track->GetTransform(), {0, 0});
        UiImage* handle = ui.MakeImage("Handle", &track->GetTransform(), {20, 0});
        slider = track->GetGameObject().AddComponent<Slider>();
        slider->fillRect = &fill->GetUiRect();
        slider->handleRect = &handle->GetUiRect();
        fillRect = &fill->GetUiRect();
        handleRect = &handle->GetUiRect();
        // Lays the track out once, so a test can go straight to a pointer press without a layout
        // call of its own.
        ui.ui->UpdateLayout();
    }
    // Plain pointers into the world passed to the constructor, so a rig must be declared after
    // that world and not be used once it is gone.
    Slider* slider;
    UiRect* fillRect;
    UiRect* handleRect;
};

TEST(SliderValue, IsAlwaysWithinItsRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, value;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN reads back as 0, the low end of its range. Whole numbers round to the nearest, so 14.6
    // gives 15, while the tie 2.5 goes to the even 2. A range given backwards, 5 to -5, still
    // holds the value inside it: 9 comes back as 5.
    for (auto c : {Case{0, 1, false, 0.35f, 0.35f}, Case{0, 1, false, -1, 0}, Case{0, 1, false, 2, 1},
                   Case{0, 1, false, nan, 0}, Case{10, 20, false, 5, 10}, Case{10, 20, true, 14.6f, 15},
                   Case{0, 10, true, 2.5f, 2}, Case{5, -5, false, 9, 5}}) {
        test::UiWorld ui;
        SliderRig rig(ui);
        rig.slider->minValue = c.min;
        rig.slider->maxValue = c.max;
        rig.slider->wholeNumbers = c.whole;
        rig.slider->SetValue(c.set);
        // NaN never compares equal, so a NaN that slipped through SetValue would fail here as
        // well.
        EXPECT_FLOAT_EQ(rig.slider->Value(), c.value) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST(SliderValue, FillAndHandleFollowTheValue) {
    test::UiWorld ui;
    SliderRig rig(ui);
    std::vector<float> changes;
    rig.slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    rig.slider->SetValue(0.35f);
    // The anchors move within SetValue itself. The width read further down is a layout result,
    // which is why UpdateLayout runs before it.
    EXPECT_FLOAT_EQ(rig.fillRect->anchorMax.x, 0.35f);
    EXPECT_FLOAT_EQ(rig.handleRect->anchorMin.x, 0.35f);
    ui.ui->UpdateLayout();
    EXPECT_NEAR(rig.fillRect->Width(), 400.0f * 0.35f, 1e-3f);
    // Neither of these two calls may reach the listener: the first sets the value already held,
    // the second changes it silently. The list therefore keeps its single entry.
    rig.slider->SetValue(0.35f);
    rig.slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(changes, (std::vector<float>{0.35f})) << "only real changes notify";

    // The new direction is read at the next SetValue. Filling from the right, 0.25 spans anchors
    // 0.75 to 1 instead of 0 to 0.25.
    rig.slider->direction = SliderDirection::RightToLeft;
    rig.slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(rig.fillRect->anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(rig.fillRect->anchorMax.x, 1.0f);
}

TEST(SliderValue, PressAndDragSetIt) {
    test::UiWorld ui;
    SliderRig rig(ui);
    // The track starts at pixel 170 and is 200 pixels wide, so (220 - 170) / 200 = 0.25, and 320
    // gives 0.75 in the same way.
    ui.Press({220, 480});  // a quarter along the track
    EXPECT_NEAR(rig.slider->Value(), 0.25f, 1e-3f);
    ui.Move({320, 480});
    EXPECT_NEAR(rig.slider->Value(), 0.75f, 1e-3f);
    // Pixel 500 lies beyond the track's right edge at 370. The drag still belongs to the slider,
    // and the value stops at 1.
    ui.Move({500, 480});  // past the end
    EXPECT_FLOAT_EQ(rig.slider->Value(), 1.0f);
    ui.Release({500, 480});
}

class InputFieldTyping : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas* canvas = ui.MakeCanvas();
        UiImage* box = ui.MakeImage("Name", &canvas->GetTransform(), {600, 100});
        GameObject* label = GameObject::Create("Text", &box->GetTransform());
        text = label->AddComponent<Text>();
        text->GetUiRect().Stretch();
        GameObject* hint = GameObject::Create("Placeholder", &box->GetTransform());
        placeholder = hint->AddComponent<Text>();
        placeholder->text = "Your name";
        field = box->GetGameObject().AddComponent<InputField>();
        field->textComponent = text;
        field->placeholder = placeholder;
        field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    }
    // Posted text waits in TextInput, which is reached through static calls, until the world
    // steps. One frame is enough for a focused field to take it in.
    void Type(const std::string& s) {
        TextInput::PostText(s);
        ui.world.Step(test::UiWorld::kFrame);
    }
    void Key(TextInputKind k) {
        TextInput::PostKey(k);
        ui.world.Step(test::UiWorld::kFrame);
    }
    // Declared before the world: the field still reports its end of editing while the world goes.
    std::vector<std::string> changes, ended;
    test::UiWorld ui;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    InputField* field = nullptr;
};

TEST_F(InputFieldTyping, ATapFocusesItAndTypedTextGoesIn) {
    Type("ignored");  // nothing has focus yet
    EXPECT_EQ(field->GetText(), "");
    // The box is centred on the canvas, so this pixel hits it. The text posted before the tap must
    // not turn up later, which the exact comparisons below also check.
    ui.Tap({270, 480});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(TextInput::KeyboardRequested());
    Type("Ana");
    Type("\xC3\xAF");  // ï
    EXPECT_EQ(field->GetText(), "Ana\xC3\xAF");
    EXPECT_EQ(text->text, "Ana\xC3\xAF");
    EXPECT_FALSE(placeholder->Enabled());
    // Backspace removes a whole code point: both bytes of the last letter go, not just the final
    // one.
    Key(TextInputKind::Backspace);
    EXPECT_EQ(field->GetText(), "Ana");
    // Each edit reports the full text after it, removals included.
    EXPECT_EQ(changes, (std::vector<std::string>{"Ana", "Ana\xC3\xAF", "Ana"}));

    Key(TextInputKind::Submit);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(TextInput::KeyboardRequested());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ana"}));
    Type("more");
    EXPECT_EQ(field->GetText(), "Ana");
}

TEST_F(InputFieldTyping, APressElsewhereEndsEditing) {
    ui.Tap({270, 480});
    Type("Bo");
    // The box is 600x100 units, 300x50 pixels around the centre, so a tap near the corner falls
    // well outside it.
    ui.Tap({20, 20});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Bo"}));
}

TEST_F(InputFieldTyping, TheLimitCountsCodePointsAndControlCharactersAreDropped) {
    field->characterLimit = 4;
    ui.Tap({270, 480});
    // The tab and \x01 are dropped without using up the limit, so a, b, the two-byte letter and c
    // make four code points in five bytes. The literal is split because a hex escape would
    // otherwise swallow the c, d, e and f after it as further hex digits.
    Type("a\tb\x01\xC3\xA9" "cdef");
    EXPECT_EQ(field->GetText(), "ab\xC3\xA9" "c");
    field->SetText("");
    EXPECT_TRUE(placeholder->Enabled());
}

// The desktop path end to end: the system's text input opens with the field's focus, and keys pushed
// into SDL's queue as a keyboard would reach the field. Needs a display (xvfb-run); skips without one.
TEST_F(InputFieldTyping, DesktopTypingReachesItThroughTheWindow) {
    WindowOptions options;
    options.hidden = true;
    auto window = Window::Open(options);
    if (!window) GTEST_SKIP() << "no display for a window (run under xvfb-run)";
    // SDL_PushEvent returns 1 when the event was queued, and 0 when a filter dropped it. It copies
    // the event, so passing the address of the parameter is fine.
    auto push = [&](SDL_Event e) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    auto typed = [](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        return e;
    };
    auto key = [](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k;
        return e;
    };
    // The order matters: pumping moves SDL's queued events to the engine's input, then the step
    // lets the field read them. The other way round, the field would see them a frame late.
    auto frame = [&] {
        window->PumpEvents();
        ui.world.Step(test::UiWorld::kFrame);
    };

    EXPECT_FALSE(SDL_IsTextInputActive());
    ui.Tap({270, 480});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(SDL_IsTextInputActive());
    // All four events are handled in one frame and must keep their order: "Zo", the accented
    // letter, its removal, then "e" give "Zoe".
    push(typed("Zo"));
    push(typed("\xC3\xAB"));  // ë
    push(key(SDLK_BACKSPACE));
    push(typed("e"));
    frame();
    EXPECT_EQ(field->GetText(), "Zoe");
    push(key(SDLK_RETURN));
    frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(ended, (std::vector<std::string>{"Zoe"}));

    // Focusing again keeps the text, and typing goes on at its end. Escape closes the field but
    // does not undo the "!".
    ui.Tap({270, 480});
    push(typed("!"));
    push(key(SDLK_ESCAPE));
    frame();
    EXPECT_FALSE(field->IsFocused()) << "Escape ends editing too";
    EXPECT_EQ(field->GetText(), "Zoe!");
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST(ScrollViewBounds, ClampedContentAlwaysCoversTheViewport) {
    struct Case {
        float moveBy;  // units, upward
        float expected;
    };
    // The content may travel from 0 to 800 units: 150 stays as it is, 900 is cut to 800 and -300
    // to 0.
    for (auto c : {Case{150, 150}, Case{900, 800}, Case{-300, 0}}) {
        test::UiWorld ui;
        Canvas* canvas = ui.MakeCanvas();
        ScrollView* scroll = ui.MakeScrollView(canvas);
        UiRect* content = scroll->content.Get();
        GameObject* contentObject = &content->GetGameObject();
        // Code moves the content in world units (here pixels); the view keeps it inside.
        contentObject->GetTransform().Translate({0, c.moveBy * 0.5f, 0}, Space::World);
        // The move itself is not limited. The content is brought back inside during the step, so
        // the position is read after it.
        ui.world.Step(test::UiWorld::kFrame);
        EXPECT_NEAR(content->AnchoredPosition().y, c.expected, 1e-3f) << c.moveBy;
        Rect bounds = scroll->ContentBounds();
        EXPECT_LE(bounds.YMin(), scroll->ViewRect().YMin() + 1e-3f);
        EXPECT_GE(bounds.YMax(), scroll->ViewRect().YMax() - 1e-3f);
    }
}

}  // namespace
