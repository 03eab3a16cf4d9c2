#pragma once
// The settings of one level, on its template's root. When the level is created, before the first frame,
// it pushes them into the hero and the camera rig, hides the joystick in drawn-path levels, shows the
// enemies' alert icons when asked, switches on the enemies' off-screen markers 0.1 s later when asked,
// and places the level's bonus-equip offer (hidden) among the panels. The level flow reads LevelType and
// BonusEquipScreen.

#include "engine/core/Behaviour.h"
#include "engine/data/Template.h"
#include "game/Scripts/Objects/LevelType.h"

namespace engine {
template <typename T>
class Fields;
}

class LevelSettings : public engine::Behaviour {
  public:
    static constexpr float kMarkerDelay = 0.1f;

    ::LevelType LevelType = ::LevelType::Execute;
    bool DisablePlayerStumbling = false;
    bool UseDrawControls = false;
    bool moveCameraOnXAxis = false;
    bool FixedDrawPosition = false;
    bool LockXAxisOnMoveMode = false;
    bool ApplyCameraZOffset = false;
    bool EnableEnemyPositionMarkers = false;
    bool EnableEnemyAlertIcons = false;
    engine::TemplateRef BonusEquipScreen;

    static void Describe(engine::Fields<LevelSettings>& f);

    void Awake() override;

    // The bonus-equip offer's copy, once placed.
    engine::GameObject* BonusEquipScreenCopy() const { return _bonusScreen.Get(); }

  private:
    engine::Routine PlaceBonusEquipScreen();

    engine::Ref<engine::GameObject> _bonusScreen;
};
