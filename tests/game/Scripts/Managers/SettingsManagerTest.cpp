// The settings screen on its real template: the stored values it shows (without writing them back), the
// keys its toggles write, and the joystick's anchoring that follows the lock setting.

#include "ScriptsUiWorld.h"

#include "engine/ui/Toggle.h"
#include "game/Scripts/Managers/SettingsManager.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::Prefs;

// Plain pointers into the scene's objects, valid while that scene lives. The toggles are separate
// members so that a test table can select one by pointer to member.
struct SettingsScreen {
    engine::GameObject* root = nullptr;
    SettingsManager* settings = nullptr;
    engine::Toggle* sound = nullptr;
    engine::Toggle* vibration = nullptr;
    engine::Toggle* lock = nullptr;
};

// Places the screen as the main scene has it, after the caller has set up the store, and runs the
// frame in which it sets itself up.
SettingsScreen Open(test::ScriptsUiWorld& scene, bool withGameManager = true) {
    // Added before the screen is placed, so that it is already there in the screen's first frame.
    if (withGameManager) scene.AddGameManager();
    SettingsScreen s;
    s.root = scene.Place("templates/ui/Settings Screen.json");
    s.settings = s.root->GetComponent<SettingsManager>();
    s.sound = s.settings->SFXToggle.Get();
    s.vibration = s.settings->VibrationToggle.Get();
    s.lock = s.settings->JoystickLockToggle.Get();
    scene.world.Step(test::ScriptsUiWorld::kFrame);
    return s;
}

// Uses the x and y of the component's world position as the point to tap and drops the depth.
engine::Vector2 ScreenPoint(const engine::Component& c) {
    engine::Vector3 p = c.GetTransform().Position();
    return {p.x, p.y};
}

TEST(SettingsManager, ShowsTheStoredValuesWithoutWritingThem) {
    struct Case {
        const char* name;
        std::optional<int> sfx, vibration, lock;
        bool soundOn, vibrationOn, anchored;
    };
    // The lock value reads the other way round from the stick: a stored 1 leaves it floating and 0
    // anchors it. The row with 2, -1 and 7 shows that any value except 1 counts as off, which for
    // the lock means anchored.
    const Case cases[] = {
        {"nothing stored: all on, stick floating", {}, {}, {}, true, true, false},
        {"all on", 1, 1, 1, true, true, false},
        {"all off", 0, 0, 0, false, false, true},
        {"only 1 counts as on", 2, -1, 7, false, false, true},
        {"mixed", 0, 1, 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptsUiWorld scene;
        // Values go in before Open, whose frame is when the screen reads them. An empty optional
        // leaves its key absent instead of storing a default.
        if (c.sfx) Prefs::SetInt(SettingsManager::PREFS_SFX, *c.sfx);
        if (c.vibration) Prefs::SetInt(SettingsManager::PREFS_VIBRATION, *c.vibration);
        if (c.lock) Prefs::SetInt(SettingsManager::PREFS_JOYSTICK_LOCK, *c.lock);
        // Starts from the opposite of the expected value, so the check further down passes only if
        // opening the screen sets it.
        Joystick::IsAnchored = !c.anchored;
        SettingsScreen s = Open(scene);

        EXPECT_EQ(SettingsManager::SFXEnabled(), c.soundOn);
        EXPECT_EQ(SettingsManager::VibrationEnabled(), c.vibrationOn);
        EXPECT_EQ(SettingsManager::JoystickLockEnabled(), !c.anchored);
        EXPECT_EQ(s.sound->IsOn(), c.soundOn);
        EXPECT_EQ(s.vibration->IsOn(), c.vibrationOn);
        EXPECT_EQ(s.lock->IsOn(), c.anchored) << "the lock toggle shows on exactly when the stick is anchored";
        EXPECT_EQ(Joystick::IsAnchored, c.anchored);
        // Showing the values wrote nothing back through the toggles' wiring.
        const std::pair<const char*, std::optional<int>> stored[] = {
            {SettingsManager::PREFS_SFX, c.sfx},
            {SettingsManager::PREFS_VIBRATION, c.vibration},
            {SettingsManager::PREFS_JOYSTICK_LOCK, c.lock}};
        // Compares presence first and the number second. A screen that wrote its defaults back
        // would create keys in the "nothing stored" case, and one that tidied values would turn
        // the 2, -1 and 7 into something else.
        for (const auto& [key, value] : stored) {
            EXPECT_EQ(Prefs::HasKey(key), value.has_value()) << key;
            if (value) {
                EXPECT_EQ(Prefs::GetInt(key), *value) << key;
            }
        }
    }
}

TEST(SettingsManager, EachToggleFlipsItsOwnKey) {
    struct Case {
        const char* name;
        // Chooses the toggle by member rather than by address, because each case opens a new
        // screen whose toggles do not exist yet when the table is built.
        engine::Toggle* SettingsScreen::*toggle;
        const char* key;
        bool (*enabled)();
    };
    const Case cases[] = {
        {"sound", &SettingsScreen::sound, SettingsManager::PREFS_SFX, &SettingsManager::SFXEnabled},
        {"vibration", &SettingsScreen::vibration, SettingsManager::PREFS_VIBRATION,
         &SettingsManager::VibrationEnabled},
        {"joystick lock", &SettingsScreen::lock, SettingsManager::PREFS_JOYSTICK_LOCK,
         &SettingsManager::JoystickLockEnabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptsUiWorld scene;
        SettingsScreen s = Open(scene);
        engine::Toggle* toggle = s.*c.toggle;
        Vantora::StateManager::SetState(Vantora::State::Settings);

        // With nothing stored the setting counts as on, so the first tap has to write 0 and the
        // second 1.
        scene.Tap(ScreenPoint(*toggle));
        // The fallback of -1 keeps a key that was never written apart from a stored 0.
        EXPECT_EQ(Prefs::GetInt(c.key, -1), 0);
        EXPECT_FALSE(c.enabled());
        scene.Tap(ScreenPoint(*toggle));
        EXPECT_EQ(Prefs::GetInt(c.key, -1), 1);
        EXPECT_TRUE(c.enabled());
        // The other two keys were never written.
        for (const char* other : {SettingsManager::PREFS_SFX, SettingsManager::PREFS_VIBRATION,
                                  SettingsManager::PREFS_JOYSTICK_LOCK})
            if (std::string(other) != c.key) {
                EXPECT_FALSE(Prefs::HasKey(other)) << other;
            }
    }
}

// Nothing is stored at first, so the stick floats and the toggle shows off. Each tap must change
// the shared Joystick::IsAnchored straight away, without the screen being opened again.
TEST(SettingsManager, TheLockToggleAnchorsTheStickAtOnce) {
    test::ScriptsUiWorld scene;
    SettingsScreen s = Open(scene);
    ASSERT_FALSE(Joystick::IsAnchored);
    scene.Tap(ScreenPoint(*s.lock));
    EXPECT_TRUE(s.lock->IsOn());
    EXPECT_TRUE(Joystick::IsAnchored);
    scene.Tap(ScreenPoint(*s.lock));
    EXPECT_FALSE(s.lock->IsOn());
    EXPECT_FALSE(Joystick::IsAnchored);
}

// Sets the toggle and the store against each other: the toggle shows on while the store holds 0.
// One tap turns the toggle off and the store from 0 to 1, so they still disagree. Copying the
// toggle's new state would have left the store at 0.
TEST(SettingsManager, TheTogglesFlipTheStoredValueWhateverTheyShow) {
    test::ScriptsUiWorld scene;
    SettingsScreen s = Open(scene);
    Prefs::SetInt(SettingsManager::PREFS_SFX, 0);  // changed behind the screen's back: it still shows on
    ASSERT_TRUE(s.sound->IsOn());
    scene.Tap(ScreenPoint(*s.sound));
    EXPECT_FALSE(s.sound->IsOn());
    EXPECT_TRUE(SettingsManager::SFXEnabled()) << "the stored value flipped, not copied from the toggle";
}

// No game manager is added here. With no lock value stored, a screen that applied its settings
// would set IsAnchored to false, so the value staying true shows that this step did not run. The
// instance is registered all the same.
TEST(SettingsManager, WithoutTheLevelFlowTheScreenShowsNothing) {
    test::ScriptsUiWorld scene;
    Prefs::SetInt(SettingsManager::PREFS_SFX, 0);
    Joystick::IsAnchored = true;
    SettingsScreen s = Open(scene, false);
    EXPECT_FALSE(s.sound->IsOn()) << "as the template left it";
    EXPECT_FALSE(s.vibration->IsOn());
    EXPECT_TRUE(Joystick::IsAnchored);
    EXPECT_EQ(SettingsManager::instance.Get(), s.settings);
    scene.Tap(ScreenPoint(*s.vibration));
    // An absent vibration value counts as on, so the flip stores 0 even though the toggle showed
    // off.
    EXPECT_EQ(Prefs::GetInt(SettingsManager::PREFS_VIBRATION, -1), 0) << "the toggles stay wired";
}

}  // namespace
