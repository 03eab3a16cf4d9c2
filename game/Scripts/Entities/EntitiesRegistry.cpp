/*
 * Fills a component registry with the entity scripts and the enums their fields take, tying each
 * C++ type to a text name. The one function registers four enums first and the components after
 * them, and it keeps no state of its own. Each name is a plain string spelled like the C++
 * identifier, and the compiler does not check that the two agree. A new entity type joins the
 * others with its header above and one line in the function.
 */
#include "game/Scripts/Entities/EntitiesRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/Entities/AdvancedEnemy.h"
#include "game/Scripts/Entities/AlertCollider.h"
#include "game/Scripts/Entities/AttackCollider.h"
#include "game/Scripts/Entities/AdvancedFlamethrowerEnemy.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/BossModelSpawner.h"
#include "game/Scripts/Entities/BossSpawner.h"
#include "game/Scripts/Entities/DualSwordBoss.h"
#include "game/Scripts/Entities/DualSwordEnemy.h"
#include "game/Scripts/Entities/SniperBoss.h"
#include "game/Scripts/Entities/BossType.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Civilian.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/EnemySkin.h"
#include "game/Scripts/Entities/EnemySpawner.h"
#include "game/Scripts/Entities/EnemyWeapon.h"
#include "game/Scripts/Entities/ExecutionEnemy.h"
#include "game/Scripts/Entities/ExecutionPlayer.h"
#include "game/Scripts/Entities/ExecutionPrefab.h"
#include "game/Scripts/Entities/FPSPlayer.h"
#include "game/Scripts/Entities/FlamethrowerEnemy.h"
#include "game/Scripts/Entities/FlamethrowerManager.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/GunEnemy.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"
#include "game/Scripts/Entities/RagdollPart.h"
#include "game/Scripts/Entities/ShootOutScript.h"
#include "game/Scripts/Entities/ShootoutEnemy.h"
#include "game/Scripts/Entities/ShootoutEnemySpawner.h"
#include "game/Scripts/Entities/SniperEnemy.h"
#include "game/Scripts/Entities/StationaryEnemy.h"
#include "game/Scripts/Entities/VisionCone.h"
#include "game/Scripts/Entities/WeaponType.h"

// Everything goes into the registry passed in. Renaming a class or an enumerator in code does not
// change its registered string, so the two have to be edited together if they are to keep
// matching.
void RegisterEntityComponents(engine::ComponentRegistry& r) {
    // Each pair couples a name with the enumerator itself, not with a written number, so
    // reordering the enumerators in their header leaves these pairs correct. An added enumerator
    // has no name here until it gets a pair.
    r.AddEnum<EnemySkin>({{"BUSINESSMAN", EnemySkin::BUSINESSMAN},
                          {"MASKED_CRIMINAL", EnemySkin::MASKED_CRIMINAL},
                          {"CLOWN_CRIMINAL", EnemySkin::CLOWN_CRIMINAL},
                          {"BANDANA_CRIMINAL", EnemySkin::BANDANA_CRIMINAL},
                          {"BEARDED_CRIMINAL", EnemySkin::BEARDED_CRIMINAL}});
    // The pairs cover the whole of EnemyWeapon, values 0 to 4. ExecutionEnemy::SetWeapon switches
    // on the same five, so a new weapon needs a pair here and a case there before the victim
    // double can show it.
    r.AddEnum<EnemyWeapon>({{"AK_47", EnemyWeapon::AK_47},
                            {"FLAMETHROWER", EnemyWeapon::FLAMETHROWER},
                            {"SINGLE_SWORD", EnemyWeapon::SINGLE_SWORD},
                            {"DUAL_SWORD", EnemyWeapon::DUAL_SWORD},
                            {"HAMMER", EnemyWeapon::HAMMER}});
    // FPSPlayer's weaponType field takes this enum and hands it to the shot sound.
    r.AddEnum<WeaponType>({{"PISTOL", WeaponType::PISTOL},
                           {"ASSAULT_RIFLE", WeaponType::ASSAULT_RIFLE},
                           {"SMG", WeaponType::SMG},
                           {"OTHERS", WeaponType::OTHERS}});
    // Here the number behind a name matters too: ExecutionPrefab::ReplaceModel indexes bossModels
    // with it. Reordering BossType would pair the same list with different bosses while this table
    // still compiled.
    r.AddEnum<BossType>({{"ASTRONAUT", BossType::ASTRONAUT},
                         {"CLOWN", BossType::CLOWN},
                         {"MUMMY", BossType::MUMMY},
                         {"PIRATE", BossType::PIRATE},
                         {"VIKING", BossType::VIKING},
                         {"YETI", BossType::YETI},
                         {"CHEF", BossType::CHEF},
                         {"DENTIST", BossType::DENTIST},
                         {"EXPLORER", BossType::EXPLORER},
                         {"NAVAL_OFFICER", BossType::NAVAL_OFFICER},
                         {"PUNK", BossType::PUNK},
                         {"SCIENTIST", BossType::SCIENTIST}});

    // The hero and the bodies it leaves behind
    r.Add<Player>("Player");
    r.Add<PlayerRagdoll>("PlayerRagdoll");
    r.Add<RagdollPart>("RagdollPart");
    r.Add<EnemyRagdoll>("EnemyRagdoll");

    // Finishers
    r.Add<ExecutionPrefab>("ExecutionPrefab");
    // This component and the next are looked up by type below an ExecutionPrefab, which sets the
    // delay of the first and can replace the object of the second.
    r.Add<ExecutionPlayer>("ExecutionPlayer");
    r.Add<ExecutionEnemy>("ExecutionEnemy");

    // Enemies and the hero's reach
    r.Add<Enemy>("Enemy");
    r.Add<AdvancedEnemy>("AdvancedEnemy");
    r.Add<GunEnemy>("GunEnemy");
    r.Add<AlertCollider>("AlertCollider");
    r.Add<AttackCollider>("AttackCollider");

    // Guards and shooters
    r.Add<VisionCone>("VisionCone");
    r.Add<FlamethrowerEnemy>("FlamethrowerEnemy");
    r.Add<FlamethrowerManager>("FlamethrowerManager");
    r.Add<StationaryEnemy>("StationaryEnemy");
    r.Add<SniperEnemy>("SniperEnemy");
    r.Add<GrenadeEnemy>("GrenadeEnemy");

    // Stand-ins the level flow drives until their own parts land
    r.Add<ChasingEnemy>("ChasingEnemy");
    r.Add<Boss>("Boss");
    r.Add<DualSwordBoss>("DualSwordBoss");
    r.Add<DualSwordEnemy>("DualSwordEnemy");
    r.Add<AdvancedFlamethrowerEnemy>("AdvancedFlamethrowerEnemy");
    r.Add<SniperBoss>("SniperBoss");
    r.Add<BossSpawner>("BossSpawner");
    r.Add<BossModelSpawner>("BossModelSpawner");
    r.Add<Hostage>("Hostage");
    r.Add<Civilian>("Civilian");
    r.Add<EnemySpawner>("EnemySpawner");
    r.Add<ShootoutEnemy>("ShootoutEnemy");
    // The capital O is part of this class's name, unlike in ShootoutEnemy and
    // ShootoutEnemySpawner; the string follows the class letter for letter.
    r.Add<ShootOutScript>("ShootOutScript");
    r.Add<ShootoutEnemySpawner>("ShootoutEnemySpawner");
    r.Add<FPSPlayer>("FPSPlayer");
}
