/*
 * Toggles the weapon of a passing hero and updates the two display models to match.
 */
#include "game/Scripts/Objects/WeaponChanger.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/Player.h"

void WeaponChanger::Describe(engine::Fields<WeaponChanger>& f) {
    f.Field("pistols", &WeaponChanger::pistols);
    f.Field("sword", &WeaponChanger::sword);
}

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (engine::GameObject* o = object.Get()) o->SetActive(show);
}
}  // namespace

void WeaponChanger::OnTriggerEnter(engine::Collider& other) {
    // Without this, a trigger collider on the hero's object would count as a second entry and swap
    // the weapon straight back.
    if (other.IsTrigger()) return;
    Player* player = other.GetGameObject().GetComponent<Player>();
    if (!player) return;
    // Read before the swap, because the models and the branch below both depend on the weapon held
    // on arrival.
    bool hadPistols = player->IsUsingPistols;
    Show(pistols, hadPistols);
    Show(sword, !hadPistols);
    if (hadPistols)
        player->ChangeToSword();
    else
        player->ChangeToPistols();
}
