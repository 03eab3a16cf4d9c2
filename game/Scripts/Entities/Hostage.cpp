#include "game/Scripts/Entities/Hostage.h"

#include "engine/core/World.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/RescueManager.h"
#include "game/Scripts/UI/PositionUIMarker.h"

void Hostage::Describe(engine::Fields<Hostage>&) {}

void Hostage::Collect() {
    if (_collected) return;
    _collected = true;
    if (auto* marker = GetComponent<PositionUIMarker>()) marker->SetEnabled(false);
    if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayHostageHaptic();
    if (RescueManager* rescue = engine::FindObjectOfType<RescueManager>()) rescue->HostageRescued();
}
