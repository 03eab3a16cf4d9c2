/*
 * Each late update places this camera between two doubles and turns the framed template, never
 * itself. ChangeTarget supplies the template, its doubles and the flag that chooses between the
 * two sets of values. LateUpdate looks all of these up again every frame, so a new target or an
 * edited offset shows on the next one.
 */
#include "game/Scripts/Utilities/CameraFollow.h"

#include "engine/core/math/Quaternion.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Entities/ExecutionEnemy.h"
#include "game/Scripts/Entities/ExecutionPlayer.h"

#include <algorithm>

void CameraFollow::Describe(engine::Fields<CameraFollow>& f) {
    f.Field("UnlockPositionOffset", &CameraFollow::UnlockPositionOffset);
    f.Field("UnlockRotationOffset", &CameraFollow::UnlockRotationOffset);
    f.Field("SelectionPositionOffset", &CameraFollow::SelectionPositionOffset);
    f.Field("SelectionRotationOffset", &CameraFollow::SelectionRotationOffset);
    f.Field("executionSelectMiddlePoint", &CameraFollow::executionSelectMiddlePoint, 0.5f);
    f.Field("executionUnlockMiddlePoint", &CameraFollow::executionUnlockMiddlePoint, 0.5f);
    f.Field("isMenu", &CameraFollow::isMenu, false);
    f.Field("target", &CameraFollow::target);
    f.Field("player", &CameraFollow::player);
    f.Field("enemy", &CameraFollow::enemy);
}

// Turning needs only the target, while placing needs both doubles: with one gone the camera keeps
// its last position and the template is still turned.
void CameraFollow::LateUpdate() {
    engine::Transform* framed = target.Get();
    engine::Transform *hero = player.Get(), *victim = enemy.Get();
    if (!framed) return;
    if (hero && victim) {
        // Clamped so the point stays on the segment between the doubles: with the hero at x 0 and
        // the victim at x 4, 0.25 gives x 1 before the offset, and 1.5 counts as 1.
        float m = std::clamp(isMenu ? executionSelectMiddlePoint : executionUnlockMiddlePoint, 0.0f, 1.0f);
        GetTransform().SetPosition(engine::Vector3::Lerp(hero->Position(), victim->Position(), m) +
                                   (isMenu ? SelectionPositionOffset : UnlockPositionOffset));
    }
    // An absolute rotation, so writing it every frame does not add up.
    framed->SetRotation(engine::Quaternion::Euler(isMenu ? SelectionRotationOffset : UnlockRotationOffset));
}

// A null target clears all three references, and LateUpdate then does nothing. The search includes
// inactive children, so a hidden double is found too.
void CameraFollow::ChangeTarget(engine::Transform* newTarget, bool menu) {
    target = newTarget;
    isMenu = menu;
    ExecutionPlayer* hero = newTarget ? newTarget->GetGameObject().GetComponentInChildren<ExecutionPlayer>(true) : nullptr;
    ExecutionEnemy* victim = newTarget ? newTarget->GetGameObject().GetComponentInChildren<ExecutionEnemy>(true) : nullptr;
    player = hero ? &hero->GetTransform() : nullptr;
    enemy = victim ? &victim->GetTransform() : nullptr;
}
