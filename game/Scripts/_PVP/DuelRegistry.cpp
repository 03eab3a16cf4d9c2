/*
 * Ties the duel's types to the strings that data files use for them, all in one function that
 * fills the registry it is given. The strings are a contract with the data: after a change, files
 * that still hold the old string no longer find their type.
 */
#include "game/Scripts/_PVP/DuelRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/_PVP/AINameManager.h"
#include "game/Scripts/_PVP/CameraController.h"
#include "game/Scripts/_PVP/CustomGravity.h"
#include "game/Scripts/_PVP/Enemy.h"
#include "game/Scripts/_PVP/EnemySkinManager.h"
#include "game/Scripts/_PVP/ExecutionEnemy.h"
#include "game/Scripts/_PVP/ExecutionPlayer.h"
#include "game/Scripts/_PVP/GameManager.h"
#include "game/Scripts/_PVP/HapticPlayer.h"
#include "game/Scripts/_PVP/HealthBillboardManager.h"
#include "game/Scripts/_PVP/Joystick.h"
#include "game/Scripts/_PVP/Lenscourt.h"
#include "game/Scripts/_PVP/LevelDisplay.h"
#include "game/Scripts/_PVP/LookAtCamera.h"
#include "game/Scripts/_PVP/MinigameUI.h"
#include "game/Scripts/_PVP/PVPButton.h"
#include "game/Scripts/_PVP/PVPManager.h"
#include "game/Scripts/_PVP/Player.h"
#include "game/Scripts/_PVP/RandomFlagSelector.h"
#include "game/Scripts/_PVP/SFXManager.h"
#include "game/Scripts/_PVP/Sword.h"

namespace Duel {

void RegisterDuelComponents(engine::ComponentRegistry& r) {
    // The main scene's entry
    r.Add<::PVPManager>("PVPManager");
    // The leading :: picks the class declared at global scope, outside Duel.
    r.Add<::PVPButton>("PVPButton");

    // Match flow
    r.Add<GameManager>("Duel.GameManager");
    r.Add<LevelDisplay>("Duel.LevelDisplay");

    // Fighters
    r.Add<Player>("Duel.Player");
    r.Add<Enemy>("Duel.Enemy");
    // This string has no "Duel." prefix, unlike its neighbours. It has to match the data, not the
    // C++ namespace.
    r.Add<Sword>("Sword");
    // Character also adds this component at run time to bones that lack it.
    r.Add<CustomGravity>("Duel.CustomGravity");
    r.Add<HealthBillboardManager>("Duel.HealthBillboardManager");
    r.Add<LookAtCamera>("Duel.LookAtCamera");

    // Camera
    r.Add<::Lenscourt>("Lenscourt");
    r.Add<CameraController>("Duel.CameraController");

    // Finishing move
    r.Add<MinigameUI>("MinigameUI");
    r.Add<ExecutionPlayer>("Duel.ExecutionPlayer");
    // ExecutionPlayer searches below its parent for this type, so a finishing-move template needs
    // both puppets.
    r.Add<ExecutionEnemy>("Duel.ExecutionEnemy");

    // Opponent identity
    r.Add<AINameManager>("AINameManager");
    r.Add<EnemySkinManager>("EnemySkinManager");
    r.Add<RandomFlagSelector>("RandomFlagSelector");
    // A plain record and not a Behaviour, hence AddRecord. EnemySkinManager reaches it through an
    // AssetRef.
    r.AddRecord<EnemySkinData>("EnemySkinData");

    // Input and cues
    r.Add<Joystick>("Duel.Joystick");
    r.Add<SFXManager>("Duel.SFXManager");
    r.Add<HapticPlayer>("Duel.HapticPlayer");
}

}  // namespace Duel
