#include "game/Scripts/Entities/AttackCollider.h"

#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/Player.h"

void AttackCollider::Describe(engine::Fields<AttackCollider>&) {}

void AttackCollider::Awake() { _player = GetComponentInParent<Player>(); }

void AttackCollider::OnTriggerStay(engine::Collider& other) {
    Player* player = _player.Get();
    if (other.IsTrigger() || !player || player->IsBusy || player->IsExecuting) return;
    // A dead or finished hero touches nothing, as with its own body.
    if (player->IsDead || player->IsFinished()) return;
    engine::GameObject& target = other.GetGameObject();
    if (Enemy* enemy = target.GetComponent<Enemy>()) {
        if (!enemy->IsAttacking) {
            if (enemy->UsesBossAnimations)
                player->EnemyHit(enemy);
            else
                player->Execute(enemy);
            return;
        }
    }
    // Unlike the hero's own touch, a boss that moves or attacks is taken too.
    if (Boss* boss = target.GetComponent<Boss>()) player->BossHit(boss);
}
