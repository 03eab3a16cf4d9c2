/*
 * Turns a touch by an object carrying a Player into a jump, while Rearm holds the _active flag
 * down to ignore touches during the rest.
 */
#include "game/Scripts/Objects/JumpPad.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/Player.h"

void JumpPad::Describe(engine::Fields<JumpPad>& f) {
    f.Field("upwardForce", &JumpPad::upwardForce);
    f.Field("forwardForce", &JumpPad::forwardForce);
}

engine::Vector3 JumpPad::Launch() const {
    // An unrotated pad with forwardForce 4 and upwardForce 10 gives (0, 10, 4).
    return GetTransform().Forward() * forwardForce + GetTransform().Up() * upwardForce;
}

void JumpPad::OnTriggerEnter(engine::Collider& other) {
    if (!_active) return;
    Player* player = other.GetGameObject().GetComponent<Player>();
    if (!player) return;
    player->Jump(Launch());
    StartRoutine(Rearm());
}

engine::Routine JumpPad::Rearm() {
    _active = false;
    co_await engine::Seconds(kRearmSeconds);
    _active = true;
}
