/*
 * Moves a pickup along a quadratic Bezier curve, one position a frame. Leg adds up progress and At
 * turns it into a point, while the start stays fixed.
 */
#include "game/Scripts/Objects/PickupFlight.h"

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"

engine::Vector3 PickupFlight::At(const engine::Vector3& start, const engine::Vector3& reference,
                                 const engine::Vector3& target, float peak, float c) {
    // With start 0, reference 10 and target 20 along x and peak 2, the middle is (5, 2). At c 0.5,
    // first is (2.5, 1) and the result is (11.25, 0.5).
    engine::Vector3 middle = start + (reference - start) * 0.5f + engine::Vector3::up * peak;
    engine::Vector3 first = start + (middle - start) * c;
    return first + (target - first) * c;
}

engine::Routine PickupFlight::Leg(engine::Ref<engine::Transform> item, float speed, float peak,
                                  Point reference, Point target) {
    engine::Transform* t0 = item.Get();
    if (!t0) co_return;
    const engine::Vector3 start = t0->Position();
    // A pickup that cannot move would never pay: it lands at once instead (its owner reports the field).
    if (!(speed > 0.0f)) {
        t0->SetPosition(target());
        co_await engine::Frames(1);
        co_return;
    }
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::deltaTime * speed;
        // The last step usually overshoots, say to 1.03; clamped to 1 it lands on the target.
        float c = engine::Mathf::Clamp01(t);
        engine::Transform* transform = item.Get();
        if (!transform) co_return;
        transform->SetPosition(At(start, reference(), target(), peak, c));
        co_await engine::Frames(1);
    }
}
