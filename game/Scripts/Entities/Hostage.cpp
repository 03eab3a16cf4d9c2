#include "game/Scripts/Entities/Hostage.h"

#include "engine/core/World.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/RescueManager.h"

void Hostage::Collect() {
    if (_collected) return;
    _collected = true;
    if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayHostageHaptic();
    if (RescueManager* rescue = engine::FindObjectOfType<RescueManager>()) rescue->HostageRescued();
}
