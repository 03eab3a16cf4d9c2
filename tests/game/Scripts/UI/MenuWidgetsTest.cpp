// Menu widgets: the button that tints all its images, and the start-screen replacement.

#include "FlowTestSupport.h"
#include "ScriptsUiWorld.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/UI/MultiImageButton.h"
#include "game/Scripts/UI/StartScreenReplacer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

using engine::Color;
using engine::SelectionState;

// Drives a tinting button through pointer and switch steps, and lets a replacer swap the start
// screen. This helper compares a tint channel by channel and adds the step and the object's name,
// since the button test calls it for three graphics in each of four steps. Each step acts, reads
// the resulting state, waits out the fade and then expects that state's colour everywhere. The
// replacer test needs its template file on disk before the library loads it.
void ExpectTint(engine::Graphic& g, const Color& c, const char* what) {
    EXPECT_NEAR(g.Tint().r, c.r, 1e-3f) << what << " " << g.GetGameObject().Name();
    EXPECT_NEAR(g.Tint().g, c.g, 1e-3f) << what << " " << g.GetGameObject().Name();
    EXPECT_NEAR(g.Tint().b, c.b, 1e-3f) << what << " " << g.GetGameObject().Name();
    EXPECT_NEAR(g.Tint().a, c.a, 1e-3f) << what << " " << g.GetGameObject().Name();
}

TEST(MultiImageButton, FadesEveryImageAndTextBelowItToTheStatesColourInRealTime) {
    test::ScriptsUiWorld ui;
    engine::Time::timeScale = 0.0f;  // a menu over stopped game time
    engine::UiImage* face = ui.MakeImage("Button", &ui.canvas->GetTransform(), {300, 200});
    engine::GameObject& o = face->GetGameObject();
    o.SetActive(false);
    // The icon hangs under the button and the label under the icon, so the tint has to reach
    // deeper than direct children.
    engine::UiImage* icon = ui.MakeImage("Icon", &o.GetTransform(), {100, 100});
    engine::GameObject* labelObject = engine::GameObject::Create("Label", &icon->GetTransform());
    auto* label = labelObject->AddComponent<engine::Text>();
    label->SetText("GO");
    auto* button = o.AddComponent<MultiImageButton>();
    button->colors.normalColor = Color{1, 1, 1, 1};
    button->colors.highlightedColor = Color{0.9f, 0.9f, 0.6f, 1};
    button->colors.pressedColor = Color{1, 0, 0, 0.5f};
    button->colors.disabledColor = Color{0.2f, 0.2f, 0.2f, 0.4f};
    button->colors.colorMultiplier = 2.0f;  // not applied
    button->colors.fadeDuration = 0.2f;
    o.SetActive(true);
    // The layout runs before the first press, so that the pointer meets a button already in place.
    ui.ui->UpdateLayout();
    engine::Graphic* all[] = {face, icon, label};

    struct Step {
        const char* what;
        std::function<void()> act;
        std::optional<SelectionState> state;  // none: whatever the pointer leaves it in
    };
    const engine::Vector2 centre{270, 480};
    for (const Step& s :
         {Step{"at rest", [] {}, SelectionState::Normal},
          Step{"pressed", [&] { ui.Press(centre); }, SelectionState::Pressed},
          Step{"released", [&] { ui.Release(centre); }, std::nullopt},
          Step{"switched off", [&] { button->SetInteractable(false); }, SelectionState::Disabled}}) {
        s.act();
        // Read before the frames run, so the colour expected after the fade belongs to the state
        // the action caused.
        SelectionState state = button->CurrentState();
        if (s.state) {
            EXPECT_EQ(state, *s.state) << s.what;
        }
        // 15 / 60 = 0.25 s outlasts the 0.2 s fade; with the time scale at 0, a fade on game time
        // would not move at all.
        ui.world.StepFrames(15);  // 0.25 s of real time
        for (engine::Graphic* g : all) ExpectTint(*g, button->colors.ColorOf(state), s.what);
    }
    // The time scale is static and would otherwise stay at 0 for the tests that follow.
    engine::Time::timeScale = 1.0f;
}

TEST(StartScreenReplacer, PutsItsStartScreenFirstAndHidesTheOldOne) {
    test::FlowWorld flow;
    test::TempFolder content;
    engine::ComponentRegistry registry;
    engine::ContentLibrary library{registry, content.Path()};
    // The temporary stream closes at the end of this statement, so the file is complete when it is
    // loaded below.
    std::ofstream(content / "Event Start.json") << R"({"root": {"name": "Event Start"}})";
    flow.MakeGameManager();
    engine::GameObject* o = flow.Child("Replacer", flow.canvas, false);
    o->AddComponent<StartScreenReplacer>()->newStartScreen = library.LoadTemplate("Event Start.json");
    o->SetActive(true);
    flow.Frames(1);
    engine::Transform& panels = flow.panels->GetTransform();
    // The suffix tells the created instance from the template, and index 0 puts it ahead of the
    // other panels.
    EXPECT_EQ(panels.GetChild(0)->GetGameObject().Name(), "Event Start(Clone)");
    EXPECT_FALSE(flow.startScreen->ActiveSelf());
}

}  // namespace
