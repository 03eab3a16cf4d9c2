#pragma once
// The player's three settings (sound, vibration, joystick lock), kept in the preference store and shown
// on the settings screen's toggles. Cues read the settings themselves, so callers never test them.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class Toggle;
}

class SettingsManager : public engine::Behaviour {
public:
    static constexpr const char* PREFS_SFX = "SFX";
    static constexpr const char* PREFS_VIBRATION = "Vibration";
    static constexpr const char* PREFS_JOYSTICK_LOCK = "JoystickLock";

    static inline engine::Ref<SettingsManager> instance;

    engine::Ref<engine::Toggle> SFXToggle;
    engine::Ref<engine::Toggle> VibrationToggle;
    engine::Ref<engine::Toggle> JoystickLockToggle;

    static void Describe(engine::Fields<SettingsManager>& f);

    // Read from the store at every use (absent means on); true exactly when the stored value is 1.
    static bool SFXEnabled();
    static void SetSFXEnabled(bool enabled);
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool enabled);
    // On: the joystick's base follows the finger (not anchored).
    static bool JoystickLockEnabled();
    static void SetJoystickLockEnabled(bool enabled);

    // The toggles' change calls. They ignore the toggle's own value and always flip the stored one.
    void ToggleSFX();
    void ToggleVibration();
    void ToggleJoystickLock();

    void Awake() override;
    void Start() override;

private:
    void ShowStoredValues();
};
