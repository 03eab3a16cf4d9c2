/*
 * Hands one level's settings to the objects that act on them. Awake writes to the hero and the
 * camera at once, then leaves two jobs for later: a routine that places the bonus screen after a
 * frame, and a delayed call that switches on the enemy markers. Settings are copied, so changing a
 * field here after Awake does not reach the hero or the camera.
 */
#include "game/Scripts/Objects/LevelSettings.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/tween/ColorTween.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/PositionUIMarker.h"
#include "game/Scripts/Utilities/CameraController.h"

void LevelSettings::Describe(engine::Fields<LevelSettings>& f) {
    // The leading :: is needed because the member LevelType hides the enum of the same name inside
    // the class.
    f.Field("LevelType", &LevelSettings::LevelType, ::LevelType::Execute);
    f.Field("DisablePlayerStumbling", &LevelSettings::DisablePlayerStumbling, false);
    f.Field("UseDrawControls", &LevelSettings::UseDrawControls, false);
    f.Field("moveCameraOnXAxis", &LevelSettings::moveCameraOnXAxis, false);
    f.Field("FixedDrawPosition", &LevelSettings::FixedDrawPosition, false);
    f.Field("LockXAxisOnMoveMode", &LevelSettings::LockXAxisOnMoveMode, false);
    f.Field("ApplyCameraZOffset", &LevelSettings::ApplyCameraZOffset, false);
    f.Field("EnableEnemyPositionMarkers", &LevelSettings::EnableEnemyPositionMarkers, false);
    f.Field("EnableEnemyAlertIcons", &LevelSettings::EnableEnemyAlertIcons, false);
    f.Field("BonusEquipScreen", &LevelSettings::BonusEquipScreen);
}

// Awake: the hero and the camera read these in their own start-up, which comes later.
void LevelSettings::Awake() {
    // The hero is looked for under this object, so one placed elsewhere in the world gets none of
    // these values.
    if (Player* player = GetComponentInChildren<Player>(true)) {
        player->LevelType = LevelType;
        player->DisableStumbling = DisablePlayerStumbling;
        player->UseDrawControls = UseDrawControls;
    }
    GameManager* game = GameManager::instance.Get();
    if (UseDrawControls && game)
        if (engine::GameObject* stick = game->joystick.Get()) stick->SetActive(false);

    CameraController* camera = CameraController::instance.Get();
    // The camera may not have registered its instance yet at this early point, so it is then
    // searched for by type.
    if (!camera) camera = engine::FindObjectOfType<CameraController>(true);
    if (camera) {
        camera->WideLevel = moveCameraOnXAxis;
        camera->FixedDrawPosition = FixedDrawPosition;
        camera->LockXAxisOnMoveMode = LockXAxisOnMoveMode;
        camera->ApplyZOffset = ApplyCameraZOffset;
    }

    StartRoutine(PlaceBonusEquipScreen());

    if (EnableEnemyAlertIcons)
        for (Enemy* enemy : engine::FindObjectsOfType<Enemy>()) {
            // An enemy without an icon is skipped. The colour tween on the icon's first child is
            // switched off before the icon is shown, so that tween does not run on an icon that is
            // meant to stay on.
            engine::GameObject* icon = enemy->alertIcon.Get();
            if (!icon) continue;
            if (icon->GetTransform().ChildCount() > 0)
                if (auto* tween =
                        icon->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::ColorTween>())
                    tween->SetEnabled(false);
            icon->SetActive(true);
        }

    // Grenade throwers never get a marker.
    if (EnableEnemyPositionMarkers)
        Invoke("SwitchOnMarkers", kMarkerDelay, [] {
            // The search runs when the delay ends, not in Awake, so markers that appear in between
            // are found as well.
            for (PositionUIMarker* marker : engine::FindObjectsOfType<PositionUIMarker>())
                if (!marker->GetComponent<GrenadeEnemy>()) marker->SetEnabled(true);
        });
}

// Each early exit leaves _bonusScreen null, so BonusEquipScreenCopy returns null both before the
// placing and when there is nothing to place.
engine::Routine LevelSettings::PlaceBonusEquipScreen() {
    co_await engine::NextFrame();
    if (!BonusEquipScreen) co_return;
    GameManager* game = GameManager::instance.Get();
    if (!game || game->GetTransform().ChildCount() == 0) co_return;
    engine::Transform* container = game->GetTransform().GetChild(0);
    engine::GameObject* copy = engine::Instantiate(BonusEquipScreen, container);
    if (!copy) co_return;
    // One place toward the front: just before the container's last child.
    copy->GetTransform().SetSiblingIndex(copy->GetTransform().SiblingIndex() - 1);
    // Hidden before the reference is stored, so whoever gets the copy through BonusEquipScreenCopy
    // receives it inactive.
    copy->SetActive(false);
    _bonusScreen = copy;
}
