/*
 * Keeps three on/off settings as integers behind static accessors, which need no SettingsManager
 * in the scene. Awake connects the toggles to the flip methods; Start then puts the stored values
 * on the toggles with those connections switched off for the moment. ToggleJoystickLock and
 * ShowStoredValues also write the inverse of the lock to Joystick::IsAnchored.
 */
#include "game/Scripts/Managers/SettingsManager.h"

#include "engine/data/Fields.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Toggle.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/Joystick.h"

namespace {

bool ReadSetting(const char* key) { return engine::Prefs::GetInt(key, 1) == 1; }
void WriteSetting(const char* key, bool on) { engine::Prefs::SetInt(key, on ? 1 : 0); }

}  // namespace

void SettingsManager::Describe(engine::Fields<SettingsManager>& f) {
    f.Field("SFXToggle", &SettingsManager::SFXToggle);
    f.Field("VibrationToggle", &SettingsManager::VibrationToggle);
    f.Field("JoystickLockToggle", &SettingsManager::JoystickLockToggle);
}

bool SettingsManager::SFXEnabled() { return ReadSetting(PREFS_SFX); }
void SettingsManager::SetSFXEnabled(bool enabled) { WriteSetting(PREFS_SFX, enabled); }
bool SettingsManager::VibrationEnabled() { return ReadSetting(PREFS_VIBRATION); }
void SettingsManager::SetVibrationEnabled(bool enabled) { WriteSetting(PREFS_VIBRATION, enabled); }
bool SettingsManager::JoystickLockEnabled() { return ReadSetting(PREFS_JOYSTICK_LOCK); }
void SettingsManager::SetJoystickLockEnabled(bool enabled) { WriteSetting(PREFS_JOYSTICK_LOCK, enabled); }

void SettingsManager::ToggleSFX() { SetSFXEnabled(!SFXEnabled()); }
void SettingsManager::ToggleVibration() { SetVibrationEnabled(!VibrationEnabled()); }

void SettingsManager::ToggleJoystickLock() {
    SetJoystickLockEnabled(!JoystickLockEnabled());
    // Read back after the flip, so the joystick follows the new value: a stored 1 has just become
    // 0, and IsAnchored becomes true.
    Joystick::IsAnchored = !JoystickLockEnabled();
}

void SettingsManager::Awake() {
    instance = this;
    // The screen's wiring: data files cannot name calls, so the manager connects its own toggles.
    if (engine::Toggle* t = SFXToggle.Get()) t->onValueChanged.AddPersistentCall(this, &SettingsManager::ToggleSFX);
    if (engine::Toggle* t = VibrationToggle.Get())
        t->onValueChanged.AddPersistentCall(this, &SettingsManager::ToggleVibration);
    if (engine::Toggle* t = JoystickLockToggle.Get())
        t->onValueChanged.AddPersistentCall(this, &SettingsManager::ToggleJoystickLock);
}

void SettingsManager::Start() {
    // Without a GameManager neither the toggles nor Joystick::IsAnchored is set from the store
    // here.
    if (!GameManager::instance) return;
    ShowStoredValues();
}

void SettingsManager::ShowStoredValues() {
    engine::Toggle* toggles[] = {SFXToggle.Get(), VibrationToggle.Get(), JoystickLockToggle.Get()};
    // Showing a stored value must not flip it back through the wiring.
    for (engine::Toggle* t : toggles)
        if (t) t->onValueChanged.SetAllPersistentEnabled(false);

    bool lock = JoystickLockEnabled();
    if (toggles[0]) toggles[0]->SetIsOn(SFXEnabled());
    if (toggles[1]) toggles[1]->SetIsOn(VibrationEnabled());
    // This toggle shows the opposite of the stored lock: a stored 1 shows it off. A tap changes
    // the toggle and flips the store, so the two stay opposite.
    if (toggles[2]) toggles[2]->SetIsOn(!lock);
    Joystick::IsAnchored = !lock;

    // Switched back on only after the last SetIsOn; left off, the player's taps would no longer
    // reach the flip methods.
    for (engine::Toggle* t : toggles)
        if (t) t->onValueChanged.SetAllPersistentEnabled(true);
}
