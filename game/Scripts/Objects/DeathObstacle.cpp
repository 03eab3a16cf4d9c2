/*
 * Moves a hazard along a straight line and makes its touch fatal. Slide only winds a progress
 * value up and down, Update turns that value into a position, and LateUpdate measures how far the
 * object really went. Both physics callbacks end in Touch, which hands that measured direction to
 * the hero with the damage.
 */
#include "game/Scripts/Objects/DeathObstacle.h"

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/Scripts/Entities/Player.h"

#include <limits>

using engine::Vector3;

void DeathObstacle::Describe(engine::Fields<DeathObstacle>& f) {
    f.Field("movementSpeed", &DeathObstacle::movementSpeed, 0.5f);
    f.Field("endPoint", &DeathObstacle::endPoint);
}

void DeathObstacle::Start() {
    _startPoint = GetTransform().Position();
    _lastPos = _startPoint;
    if (engine::Transform* end = endPoint.Get()) {
        // Read once, so the path stays fixed even if the end point is moved later or is a child
        // carried along by the obstacle.
        _endPoint = end->Position();
        StartRoutine(Slide());
    }
}

engine::Routine DeathObstacle::Slide() {
    while (true) {
        // At a movementSpeed of 0.5 a sweep takes about 2 seconds each way. The value may
        // overshoot 0 or 1 by one frame's step, which is why Update clamps it.
        while (_lerpValue < 1.0f) {
            _lerpValue += engine::Time::deltaTime * movementSpeed;
            co_await engine::NextFrame();
        }
        while (_lerpValue > 0.0f) {
            _lerpValue -= engine::Time::deltaTime * movementSpeed;
            co_await engine::NextFrame();
        }
    }
}

void DeathObstacle::Update() {
    if (endPoint)
        GetTransform().SetPosition(_startPoint + (_endPoint - _startPoint) * engine::Mathf::Clamp01(_lerpValue));
}

// Taken once every Update has run, so a move by another behaviour (a train's manager) counts whether it
// ran before this one's Update or after; the hero meets the obstacle in the next frame's physics step.
void DeathObstacle::LateUpdate() {
    Vector3 now = GetTransform().Position();
    _travel = now - _lastPos;
    _lastPos = now;
}

Vector3 DeathObstacle::HitDirection() const {
    // The threshold keeps tiny position jitter from being blown up into a full-length direction.
    return _travel.Magnitude() <= 1e-5f ? Vector3::zero : _travel.Normalized();
}

void DeathObstacle::OnCollisionEnter(const engine::Collision& collision) {
    engine::Collider* c = collision.GetCollider();
    Touch(collision.GetGameObject(), c && c->IsTrigger());
}

void DeathObstacle::OnTriggerEnter(engine::Collider& other) { Touch(&other.GetGameObject(), other.IsTrigger()); }

void DeathObstacle::Touch(engine::GameObject* other, bool otherIsTrigger) {
    if (!other || otherIsTrigger) return;
    if (Player* hero = other->GetComponent<Player>()) hero->TakeDamage(HitDirection(), std::numeric_limits<int>::max());
}
