#include "game/Scripts/Objects/FinalPlatform.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/Player.h"

void FinalPlatform::Describe(engine::Fields<FinalPlatform>& f) {
    f.Field("finalEnemy", &FinalPlatform::finalEnemy);
}

void FinalPlatform::OnTriggerEnter(engine::Collider& other) {
    engine::Transform* enemy = finalEnemy.Get();
    if (!enemy) return;
    Player* player = other.GetGameObject().GetComponent<Player>();
    if (!player) return;
    // From the touching collider, so the attraction sphere and the body may give different turns.
    engine::Vector3 dir = enemy->Position() - other.GetTransform().Position();
    dir.y = 0.0f;
    player->FinalPlatformReached(dir);
}
