// The destruction weapons as the player sees them: each level's weapon has its own model, its muzzle
// flashes on every shot, and rockets and grenade shells fly with a smoke trail; drawn under a hidden
// window at the moment of a shot to look at.

#include "DestructionPlayer.h"
#include "GameRun.h"

#include "game/Scripts/DestructionLevels/Demo_Weapon.h"
#include "game/Scripts/DestructionLevels/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "support/ScreenshotFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct LevelWeapon {
    int counter;         // the destruction level counter that opens the level
    const char* weapon;  // the weapon's object under the holder
    const char* projectile;  // the shot's object when it flies with a trail; null for bullets
};

const LevelWeapon kLevels[] = {
    {1, "Rocket Launcher", "Rocket"},
    {2, "Sniper Rifle", nullptr},
    {3, "Grenade Launcher", "Grenade Shell"},
    {4, "Assault Rifle", nullptr},
};

int ModelVertices(DestructionLevel::Demo_Weapon& weapon) {
    engine::Transform* model = weapon.GetTransform().Find("Model");
    if (!model) return 0;
    auto* filter = model->GetGameObject().GetComponent<engine::MeshFilter>();
    auto* renderer = model->GetGameObject().GetComponent<engine::MeshRenderer>();
    if (!filter || !renderer || !renderer->Enabled() || !filter->SharedMesh()) return 0;
    return filter->SharedMesh()->VertexCount();
}

engine::GameObject* Flying(test::GameRun& run, const char* name) {
    for (engine::TrailRenderer* trail : run.world.FindObjectsOfType<engine::TrailRenderer>()) {
        engine::GameObject& root = trail->GetTransform().Root().GetGameObject();
        if (root.Name().find(name) == 0) return &root;
    }
    return nullptr;
}

}  // namespace

// Headless: the four weapons' models differ, and a shot lights the muzzle and (for the launchers) sends a
// projectile with its trail.
TEST(DestructionWeapons, EachHasItsModelAMuzzleFlashAndItsProjectilesLook) {
    std::set<int> vertexCounts;
    for (const LevelWeapon& level : kLevels) {
        SCOPED_TRACE(level.weapon);
        test::GameRun run;
        run.Save("DestructionLevel", level.counter);
        run.LaunchToLevel();
        test::DestructionPlayer player(run);
        player.EnterFromStartScreen();
        player.StartLevel();
        DestructionLevel::Demo_Weapon* weapon = player.Weapon();
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->GetGameObject().Name(), level.weapon);
        const int vertices = ModelVertices(*weapon);
        EXPECT_GT(vertices, 100) << "a model of several parts, not one box";
        vertexCounts.insert(vertices);
        engine::ParticleSystem* flash = weapon->muzzleFlash.Get();
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(flash->ParticleCount(), 0) << "dark before the first shot";
        const int ammo = player.Game().Ammo;
        player.Shoot();
        EXPECT_EQ(player.Game().Ammo, ammo - 1);
        EXPECT_GT(flash->ParticleCount(), 0) << "the shot lights the muzzle";
        if (level.projectile) {
            run.Frames(3);
            engine::GameObject* shot = Flying(run, level.projectile);
            ASSERT_NE(shot, nullptr) << level.projectile << " with a trail";
            EXPECT_TRUE(shot->GetComponentInChildren<engine::TrailRenderer>()->emitting);
        }
        run.Seconds(0.5f);
        EXPECT_EQ(flash->ParticleCount(), 0) << "the flash is a flash, not a lamp";
    }
    EXPECT_EQ(vertexCounts.size(), std::size(kLevels)) << "each weapon its own model";
}

// Drawn two frames after the release: the muzzle's sparks and, for the launchers, the projectile leaving.
TEST(DestructionWeaponScreens, EachWeaponAtTheMomentOfAShot) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    for (const LevelWeapon& level : kLevels) {
        SCOPED_TRACE(level.weapon);
        test::GameRun run(window.get());
        run.Save("DestructionLevel", level.counter);
        run.LaunchToLevel();
        test::DestructionPlayer player(run);
        player.EnterFromStartScreen();
        player.StartLevel();
        ASSERT_NE(player.Weapon(), nullptr);
        player.Shoot();
        run.Frames(level.projectile ? 4 : 1);
        std::string name = std::string("destruction_shot_") + level.weapon;
        for (char& c : name)
            if (c == ' ') c = '_';
        run.Screenshot(name);
    }
}
