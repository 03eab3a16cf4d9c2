/*
 * Plays the configured sword-hit haptic for callers that reach it through the shared instance,
 * reading the vibration setting at each call so a change counts from the next hit.
 */
#include "game/Scripts/_PVP/HapticPlayer.h"

#include "engine/audio/Haptics.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Managers/SettingsManager.h"

namespace Duel {

void HapticPlayer::Describe(engine::Fields<HapticPlayer>& f) {
    f.Field("swordHitHaptic", &HapticPlayer::swordHitHaptic, engine::HapticKind::MediumImpact);
}

void HapticPlayer::Awake() { instance = this; }

void HapticPlayer::PlaySwordHitHaptic() {
    if (!SettingsManager::VibrationEnabled()) return;
    engine::Haptics::Current().Play(swordHitHaptic);
}

}  // namespace Duel
