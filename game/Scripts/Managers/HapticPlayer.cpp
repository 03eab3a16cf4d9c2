/*
 * Gives game events their vibration: each public method passes its own scene-set kind to one
 * private Play, which asks the player's setting first.
 */
#include "game/Scripts/Managers/HapticPlayer.h"

#include "engine/audio/Haptics.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Managers/SettingsManager.h"

void HapticPlayer::Describe(engine::Fields<HapticPlayer>& f) {
    f.Field("bloodHaptic", &HapticPlayer::bloodHaptic, engine::HapticKind::Selection);
    f.Field("hostageHaptic", &HapticPlayer::hostageHaptic, engine::HapticKind::Selection);
    f.Field("shotHaptic", &HapticPlayer::shotHaptic, engine::HapticKind::Selection);
    f.Field("cashHaptic", &HapticPlayer::cashHaptic, engine::HapticKind::Selection);
}

void HapticPlayer::Awake() { instance = this; }

void HapticPlayer::PlayBloodHaptic() { Play(bloodHaptic); }
void HapticPlayer::PlayHostageHaptic() { Play(hostageHaptic); }
void HapticPlayer::PlayShotHaptic() { Play(shotHaptic); }
void HapticPlayer::PlayCashHaptic() { Play(cashHaptic); }
// Drawing gives no vibration and has no field to tune.
void HapticPlayer::PlayDrawHaptic() {}

// The setting is read on each call, so a change applies from the next event.
void HapticPlayer::Play(engine::HapticKind kind) {
    if (!SettingsManager::VibrationEnabled()) return;
    engine::Haptics::Current().Play(kind);
}
