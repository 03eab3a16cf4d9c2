// The destruction weapons as the player sees them: each level's weapon has its own model, its muzzle
// flashes on every shot, and rockets and grenade shells fly with a smoke trail; drawn under a hidden
// window at the moment of a shot to look at.

#include "DestructionPlayer.h"
#include "GameRun.h"

#include "game/Scripts/DestructionLevels/Demo_Weapon.h"
#include "game/Scripts/DestructionLevels/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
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
#include <vector>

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
        player.EnterAndStart();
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
        player.EnterAndStart();
        ASSERT_NE(player.Weapon(), nullptr);
        player.Shoot();
        run.Frames(level.projectile ? 4 : 1);
        std::string name = std::string("destruction_shot_") + level.weapon;
        for (char& c : name)
            if (c == ' ') c = '_';
        run.Screenshot(name);
    }
}

namespace {

// Every loose piece of the level's buildings: the roots named after a building with " Fragment".
std::vector<engine::GameObject*> LoosePieces(test::GameRun& run, const std::string& building) {
    std::vector<engine::GameObject*> out;
    for (engine::Rigidbody* body : run.world.FindObjectsOfType<engine::Rigidbody>()) {
        engine::GameObject& g = body->GetGameObject();
        if (g.GetTransform().Parent() == nullptr && g.Name().rfind(building + " Fragment", 0) == 0) out.push_back(&g);
    }
    return out;
}

bool OnLayerThroughout(engine::Transform& t, int layer) {
    if (t.GetGameObject().Layer() != layer) return false;
    for (int i = 0; i < t.ChildCount(); ++i)
        if (!OnLayerThroughout(*t.GetChild(i), layer)) return false;
    return true;
}

}  // namespace

// Falling pieces in front of the building do not catch the aim: released and collapsed pieces go to the
// Debris layer, which the weapons' aim leaves out, while they still collide as before.
TEST(DestructionWeapons, TheAimLooksThroughLooseDebris) {
    struct Case {
        int counter;
        const char* building;
        const char* piece;  // a name every loose piece of the case starts with
    };
    for (Case c : {Case{1, "House", "House Fragment "}, Case{2, "Tower", "Tower Fragment Collapsed"}}) {
        SCOPED_TRACE(c.building);
        test::GameRun run;
        const int debris = engine::Layers::NameToLayer("Debris");
        ASSERT_GE(debris, 0);
        run.Save("DestructionLevel", c.counter);
        run.LaunchToLevel();
        test::DestructionPlayer player(run);
        player.EnterAndStart();
        auto loose = [&] {
            for (engine::GameObject* g : LoosePieces(run, c.building))
                if (g->Name().rfind(c.piece, 0) == 0) return true;
            return false;
        };
        while (!loose() && player.Game().Ammo > 0 && !player.Game().Completed()) {
            player.Shoot();
            run.RunUntil(loose, 150);
        }
        ASSERT_TRUE(loose());
        DestructionLevel::Demo_Weapon* weapon = player.Weapon();
        ASSERT_NE(weapon, nullptr);
        const engine::Vector3 eye = engine::Camera::Main()->GetTransform().Position();
        int looked = 0;
        for (engine::GameObject* piece : LoosePieces(run, c.building)) {
            SCOPED_TRACE(piece->Name());
            EXPECT_TRUE(OnLayerThroughout(piece->GetTransform(), debris));
            // A ray at the piece: the debris layer alone meets it; the weapon's aim does not.
            auto* collider = piece->GetComponentInChildren<engine::Collider>();
            if (!collider) continue;
            const engine::Vector3 at = collider->GetBounds().center;
            const engine::Ray ray{eye, (at - eye).Normalized()};
            engine::RaycastHit hit;
            if (!engine::Physics::Get().Raycast(ray, hit, 100.0f, engine::LayerMask::FromLayer(debris),
                                                engine::QueryTriggerInteraction::Include))
                continue;
            ++looked;
            if (engine::Physics::Get().Raycast(ray, hit, 100.0f, weapon->hitLayer, engine::QueryTriggerInteraction::Include)) {
                EXPECT_NE(hit.layer, debris) << "the aim stopped on a loose piece";
            }
        }
        EXPECT_GT(looked, 0) << "no loose piece stood in a ray from the camera";
    }
}
