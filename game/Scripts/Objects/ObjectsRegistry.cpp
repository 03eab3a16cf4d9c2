/*
 * Ties the names of the level object components, and of the level kinds, to their C++ types in the
 * registry it is given. It is one flat run of calls that keeps no state of its own.
 */
#include "game/Scripts/Objects/ObjectsRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/Objects/BossMarker.h"
#include "game/Scripts/Objects/Bullet.h"
#include "game/Scripts/Objects/CollectibleItem.h"
#include "game/Scripts/Objects/CollectibleSword.h"
#include "game/Scripts/Objects/Container.h"
#include "game/Scripts/Objects/DeathObstacle.h"
#include "game/Scripts/Objects/FadingObject.h"
#include "game/Scripts/Objects/DroppedItem.h"
#include "game/Scripts/Objects/ElectricWall.h"
#include "game/Scripts/Objects/FallingBlock.h"
#include "game/Scripts/Objects/FallingBlockSpawner.h"
#include "game/Scripts/Objects/FinalPlatform.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/Scripts/Objects/Gate.h"
#include "game/Scripts/Objects/GatePreset.h"
#include "game/Scripts/Objects/LevelColors.h"
#include "game/Scripts/Objects/PadGate.h"
#include "game/Scripts/Objects/ScalingGate.h"
#include "game/Scripts/Objects/Flamethrower.h"
#include "game/Scripts/Objects/Grenade.h"
#include "game/Scripts/Objects/GrenadeSpawner.h"
#include "game/Scripts/Objects/JumpPad.h"
#include "game/Scripts/Objects/JumpTrigger.h"
#include "game/Scripts/Objects/LevelSettings.h"
#include "game/Scripts/Objects/LevelTransition.h"
#include "game/Scripts/Objects/LevelType.h"
#include "game/Scripts/Objects/Obstacle.h"
#include "game/Scripts/Objects/SkinBones.h"
#include "game/Scripts/Objects/SpawnOnAwake.h"
#include "game/Scripts/Objects/SpeedBoost.h"
#include "game/Scripts/Objects/TrainManager.h"
#include "game/Scripts/Objects/WalkableArea.h"
#include "game/Scripts/Objects/WeaponChanger.h"

// A new component needs both its include above and an Add line here, and a new LevelType value
// needs its own row. The compiler does not notice a missing one. In each entry the text matches
// the C++ name, and it is a plain string, so renaming a class or an enum value in code leaves the
// text as it was.
void RegisterObjectComponents(engine::ComponentRegistry& r) {
    // Level set-up and its end
    r.AddEnum<LevelType>({{"Execute", LevelType::Execute},
                          {"Combo", LevelType::Combo},
                          {"Boss", LevelType::Boss},
                          {"Rampage", LevelType::Rampage},
                          {"Defend", LevelType::Defend},
                          {"Color", LevelType::Color},
                          {"Rescue", LevelType::Rescue},
                          {"Runner", LevelType::Runner}});
    // Its LevelType field has the enum type registered just above.
    r.Add<LevelSettings>("LevelSettings");
    r.Add<FinishLine>("FinishLine");
    // GatePreset finds this component by searching the world, and without one SetNextColor returns
    // before painting anything.
    r.Add<LevelColors>("LevelColors");
    r.Add<Gate>("Gate");
    // Separate from Gate: it borrows Gate's static helpers for finding and hiding panels, but does
    // not derive from it, so the object needs no Gate component beside it.
    r.Add<GatePreset>("GatePreset");
    r.Add<ScalingGate>("ScalingGate");
    r.Add<PadGate>("PadGate");

    // Level triggers, pads and pickups
    r.Add<CollectibleItem>("CollectibleItem");
    r.Add<DroppedItem>("DroppedItem");
    r.Add<CollectibleSword>("CollectibleSword");
    r.Add<FinalPlatform>("FinalPlatform");
    r.Add<LevelTransition>("LevelTransition");
    r.Add<JumpPad>("JumpPad");
    r.Add<SpeedBoost>("SpeedBoost");
    r.Add<WeaponChanger>("WeaponChanger");
    r.Add<BossMarker>("BossMarker");
    r.Add<WalkableArea>("WalkableArea");
    r.Add<SpawnOnAwake>("SpawnOnAwake");
    r.Add<SkinBones>("SkinBones");
    // Carries no fields and no behaviour, and its Describe is empty. The entry is there so that
    // the name used on level templates has a type behind it.
    r.Add<JumpTrigger>("JumpTrigger");

    // What the hero runs into
    r.Add<ElectricWall>("ElectricWall");
    r.Add<Container>("Container");
    r.Add<Obstacle>("Obstacle");
    r.Add<FadingObject>("FadingObject");

    // Projectiles and the level's hazards
    r.Add<Bullet>("Bullet");
    r.Add<Grenade>("Grenade");
    // Works together with the Grenade entry above: the template in grenadePrefab has to carry a
    // Grenade, or MakeTargetMarker logs an error and the spawner has no marker.
    r.Add<GrenadeSpawner>("GrenadeSpawner");
    r.Add<DeathObstacle>("DeathObstacle");
    r.Add<FallingBlock>("FallingBlock");
    r.Add<FallingBlockSpawner>("FallingBlockSpawner");
    r.Add<Flamethrower>("Flamethrower");
    r.Add<TrainManager>("TrainManager");
}
