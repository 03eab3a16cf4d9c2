/*
 * Move checks the target and starts Glide, a routine that waits, then sets the local position once
 * a frame until the duration is spent.
 */
#include "game/Scripts/Utilities/MoveToTarget.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"

void MoveToTarget::Describe(engine::Fields<MoveToTarget>& f) {
    f.Field("target", &MoveToTarget::target);
    f.Field("delay", &MoveToTarget::delay, 0.0f);
    f.Field("duration", &MoveToTarget::duration, 0.0f);
}

void MoveToTarget::Move() {
    if (!target) {
        engine::Log::Error("MoveToTarget on '{}': field 'target' is not set; nothing to move to",
                           GetGameObject().Name());
        return;
    }
    StartRoutine(Glide());
}

engine::Routine MoveToTarget::Glide() {
    co_await engine::Seconds(delay);
    engine::Transform& self = GetTransform();
    // Read after the delay, so the glide starts from wherever the object is by then.
    const engine::Vector3 from = self.LocalPosition();
    for (float t = 0.0f; t < duration;) {
        engine::Transform* to = target.Get();
        if (!to) co_return;  // the marker went away mid-glide
        t += engine::Time::deltaTime;
        // The marker is read afresh each frame while the start stays fixed: at t = 0.5 of a
        // duration of 2, the object is a quarter of the way.
        self.SetLocalPosition(from + (to->LocalPosition() - from) * engine::Mathf::Clamp01(t / duration));
        co_await engine::NextFrame();
    }
    // Also the whole move when duration is 0, since the loop is then skipped.
    if (engine::Transform* to = target.Get()) self.SetLocalPosition(to->LocalPosition());
}
