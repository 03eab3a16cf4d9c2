// What one run leaves in the process goes back to a fresh start before the next: each module's own reset
// hook, run by the one call every harness makes. A module that keeps state without a hook shows up here.

#include "GameRun.h"

#include "engine/core/Layers.h"
#include "engine/data/ContentPaths.h"
#include "engine/data/StreamingAssets.h"
#include "engine/input/Input.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/PlatformClock.h"
#include "engine/platform/PointerEvents.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TextInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/SafeArea.h"
#include "game/Scripts/UI/Joystick.h"
#include "game/Scripts/UI/LoadingScreenManager.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"
#include "sdk/Services.h"
#include "sdk/review/ScriptedReviewFlow.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One piece of process-wide state. `change` moves it off its starting value and `fresh` tells
// whether it is back there, so `fresh` has to answer false after `change` for the case to prove
// anything.
struct Case {
    // Printed in both failure messages, so it is worded as their subject.
    const char* state;
    // A std::function, not a plain function pointer, because some cases capture `elsewhere` by
    // reference; the table must not outlive that local.
    std::function<void()> change;
    std::function<bool()> fresh;
};

// Gives -1 when the review service in use is not the scripted one. The case asks for exactly 0, so
// a wrong service type fails the last check instead of passing as a fresh count.
int FallbackReviewRequests() {
    auto* review = dynamic_cast<sdk::ScriptedReviewFlow*>(&sdk::Services::Review());
    return review ? review->RequestCount() : -1;
}

TEST(FreshProcess, PutsBackWhatAnEarlierRunLeftInTheProcess) {
    // Only a marker to set and compare with; the test never creates this folder.
    const std::filesystem::path elsewhere = "/nonexistent/razorline-fresh-process";
    // The order of the entries matters, since every change stays in place until the reset. The
    // safe area is compared with the screen's width at that moment: the screen case has made it
    // 10, the safe rect is 5 wide, and 5 against 10 reads as changed. After the reset the two
    // widths have to agree again.
    const Case cases[] = {
        {"the fallback preferences", [] { engine::Prefs::SetInt("FreshProcessTest", 5); },
         [] { return engine::Prefs::GetInt("FreshProcessTest", -1) == -1; }},
        {"the fallback services", [] { sdk::Services::Review().RequestReview(); },
         [] { return FallbackReviewRequests() == 0; }},
        {"the game state", [] { Vantora::StateManager::SetState(Vantora::State::Game); },
         [] { return Vantora::StateManager::currentState == Vantora::State::Menu; }},
        {"the level counters", [] { Vantora::UI::LevelManager::CurrentLevel() = 7; },
         [] { return Vantora::UI::LevelManager::CurrentLevel() == 1; }},
        {"the coins", [] { Vantora::CurrencyManager::SetCoins(40); },
         [] { return Vantora::CurrencyManager::Coins() == 0; }},
        {"the loading screen's once", [] { LoadingScreenManager::WasShown = true; },
         [] { return !LoadingScreenManager::WasShown; }},
        {"the joystick", [] { Joystick::IsActive = true; }, [] { return !Joystick::IsActive; }},
        {"the input", [] { engine::Input::SetPointerAxisScale(0.5f); },
         [] { return engine::Input::PointerAxisScale() == engine::Input::kDefaultAxisScale; }},
        {"the screen", [] { engine::Screen::SetSize(10, 20); },
         [] { return engine::Screen::Width() == engine::Screen::kHeadlessWidth; }},
        {"the safe area", [] { engine::SafeArea::SetScreenSafeRect({0.0f, 0.0f, 5.0f, 5.0f}); },
         [] { return engine::SafeArea::ScreenSafeRect().width == static_cast<float>(engine::Screen::Width()); }},
        {"queued text input", [] { engine::TextInput::PostText("x"); },
         [] { return engine::TextInput::Drain().empty(); }},
        {"queued pointer events", [] { engine::PointerEvents::Post({}); },
         [] { return engine::PointerEvents::Drain().empty(); }},
        {"queued app events", [] { engine::AppEvents::Post(engine::AppEventKind::Pause, true); },
         [] { return engine::AppEvents::Drain().empty(); }},
        {"the data folder", [&] { engine::DataPaths::SetOverride(elsewhere); },
         [&] { return engine::DataPaths::ResolveDataFolder() != elsewhere; }},
        {"the content root", [&] { engine::ContentPaths::SetRoot(elsewhere); },
         [&] { return engine::ContentPaths::Root() != elsewhere; }},
        {"the streaming assets", [] { engine::StreamingAssets::Initialise(RAZORLINE_CONTENT_DIR); },
         [] { return !engine::StreamingAssets::IsInitialised(); }},
        {"the clock", [] { engine::PlatformClock::SetSourceForTests([] { return -5.0; }); },
         [] { return engine::PlatformClock::Seconds() >= 0.0; }},
        {"the render settings", [] { engine::RenderSettings::Current().fog = !engine::RenderSettings{}.fog; },
         [] { return engine::RenderSettings::Current().fog == engine::RenderSettings{}.fog; }},
        {"the layer table", [] { engine::Layers::SetLayerName(12, "Spikes"); },
         [] { return engine::Layers::LayerToName(12).empty(); }},
    };
    // All changes are made before any check, so the single reset below has to undo them together.
    for (const Case& c : cases) c.change();
    // Without this pass, a `change` that did nothing would leave its case succeeding at the end
    // with no hook ever tested.
    for (const Case& c : cases) EXPECT_FALSE(c.fresh()) << c.state << " did not change";
    // The reset happens in this object's constructor, so the declaration has to stand between the
    // two rounds of checks.
    test::FreshProcess fresh;
    // EXPECT rather than ASSERT: one leftover does not hide the others, and each is reported by
    // name.
    for (const Case& c : cases) EXPECT_TRUE(c.fresh()) << c.state << " was left over";
}

}  // namespace
