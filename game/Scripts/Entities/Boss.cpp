#include "game/Scripts/Entities/Boss.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/PositionUIMarker.h"

void Boss::Describe(engine::Fields<Boss>& f) {
    f.Include<Hittable>();
    f.Field("ExecutionRotationSpeed", &Boss::ExecutionRotationSpeed, 20.0f);
    f.Field("Type", &Boss::Type, BossType::ASTRONAUT);
}

void Boss::Awake() {
    // The finisher's turn ends only once its rate has carried it round.
    if (ExecutionRotationSpeed > 0.0f) return;
    engine::Log::Error("Boss on '{}': field 'ExecutionRotationSpeed' must be above 0, got {}; using 20",
                       GetGameObject().Name(), ExecutionRotationSpeed);
    ExecutionRotationSpeed = 20.0f;
}

void Boss::Attacked() { TakeDamage(engine::Vector3::zero, 1); }

void Boss::HideMarker() {
    if (PositionUIMarker* marker = GetComponent<PositionUIMarker>()) marker->SetEnabled(false);
}

void Boss::Die(const engine::Vector3& dir) {
    if (IsDead) return;
    Hittable::Die(dir);
    if (GameManager* game = GameManager::instance.Get()) game->EnemyKilled(true);
    engine::Destroy(&GetGameObject());
}
