// The shoot-out's pieces on their own: the gunner's turning within its limits with the recoil on the
// arms, its fire timer counted in whole frames across presses, the ammunition stock with the counter,
// the failure after the last bullet and the revive's stock; the enemies' routes, hit reactions and shots
// that only kick the view; the spawner's one-at-a-time enemies.

#include "FlowTestSupport.h"
#include "ScriptsUiWorld.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/data/Instantiate.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/FPSPlayer.h"
#include "game/Scripts/Entities/ShootoutEnemy.h"
#include "game/Scripts/Entities/ShootoutEnemySpawner.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/UI/AmmoDisplay.h"
#include "game/Scripts/UI/Crosshair.h"
#include "game/foundation/GameLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kFrame = 1.0f / 32.0f;  // exact in binary, so timers add up to their delays exactly
constexpr int kFinger = 0;

struct Gunner {
    FPSPlayer* player = nullptr;
    engine::Transform* arms = nullptr;
    engine::Transform* cam = nullptr;
};

// A gunner at the origin looking along +z, its camera under the arms at eye height.
Gunner MakeGunner(test::FlowWorld& flow, const std::function<void(FPSPlayer&)>& configure = {}) {
    engine::GameObject* root = flow.Child("FPS Player", nullptr, false);
    Gunner g;
    g.arms = &flow.Child("Arms", root)->GetTransform();
    g.arms->SetLocalPosition({0, 1.6f, 0});
    g.cam = &flow.Child("Camera", &g.arms->GetGameObject())->GetTransform();
    g.player = root->AddComponent<FPSPlayer>();
    g.player->cam = g.cam;
    g.player->arms = g.arms;
    g.player->rotationSpeed = 16.0f;
    g.player->minRotX = -40.0f;
    g.player->maxRotX = 30.0f;
    g.player->minRotY = -20.0f;
    g.player->maxRotY = 10.0f;
    g.player->gunFireRate = 4.0f;
    g.player->startingAmmo = 100;
    g.player->enemyLM = engine::LayerMask::FromLayer(Vantora::GameLayers::kShootoutEnemy);
    if (configure) configure(*g.player);
    root->SetActive(true);
    return g;
}

void Step(test::FlowWorld& flow, int frames = 1) {
    for (int i = 0; i < frames; ++i) flow.world.Step(kFrame);
}

// The finger down now, dragged by `drag` pixels every frame for `frames` frames.
void Drag(test::FlowWorld& flow, Vector2& finger, Vector2 drag, int frames) {
    for (int i = 0; i < frames; ++i) {
        finger += drag;
        engine::Input::InjectTouch(kFinger, engine::PointerPhase::Move, finger);
        Step(flow);
    }
}

float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

TEST(FPSPlayer, YawAndPitchStayWithinTheirLimitsAndTheArmsCarryTheRecoil) {
    struct Case {
        Vector2 drag;  // pixels a frame
        int frames;
        float recoil;  // an enemy shot's kick before the drag's last frame
        float yaw, pitch;  // expected, degrees; NAN: the unclamped value from the drag
    };
    for (Case c : {Case{{0, 0}, 4, 0, 0, 0}, Case{{40, 0}, 30, 0, 30, 0}, Case{{-40, 0}, 30, 0, -40, 0},
                   Case{{0, 40}, 30, 0, 0, -20}, Case{{0, -40}, 30, 0, 0, 10}, Case{{0, -40}, 30, 4, 0, 10},
                   Case{{5, 3}, 6, 2, NAN, NAN}, Case{{60, 60}, 40, 3, 30, -20}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << "," << c.drag.y << " for " << c.frames);
        test::FlowWorld flow;
        Gunner g = MakeGunner(flow, [&](FPSPlayer& p) { p.shakeAmountOnHit = c.recoil; });
        g.player->StopShooting = true;  // it still aims; no own shot resets the kick
        Vector2 finger{270, 480};
        engine::Input::InjectTouch(kFinger, engine::PointerPhase::Down, finger);
        Step(flow);
        Drag(flow, finger, c.drag, c.frames - 1);
        g.player->OnHit();
        Drag(flow, finger, c.drag, 1);
        // Per frame: pixels x axis scale x turn rate x frame time.
        const float perPixel = engine::Input::PointerAxisScale() * g.player->TurnRate() * kFrame;
        const float yaw = std::isnan(c.yaw) ? c.drag.x * perPixel * static_cast<float>(c.frames) : c.yaw;
        const float pitch = std::isnan(c.pitch) ? -c.drag.y * perPixel * static_cast<float>(c.frames) : c.pitch;
        EXPECT_NEAR(g.player->Yaw(), yaw, 1e-3f);
        EXPECT_NEAR(g.player->Pitch(), pitch, 1e-3f);
        EXPECT_NEAR(Signed(g.player->GetTransform().LocalEulerAngles().y), yaw, 1e-2f);
        EXPECT_NEAR(Signed(g.arms->LocalEulerAngles().x), pitch - c.recoil, 1e-2f)
            << "the arms pitch is the clamped pitch minus the recoil";
        EXPECT_NEAR(g.player->RecoilAngle(), c.recoil > 0 ? c.recoil - FPSPlayer::kRecoilDecay * kFrame : 0.0f,
                    1e-4f) << "the recoil decays in real time";
    }
}

TEST(FPSPlayer, LiftingTheFingerStopsTurning) {
    test::FlowWorld flow;
    Gunner g = MakeGunner(flow);
    Vector2 finger{270, 480};
    engine::Input::InjectTouch(kFinger, engine::PointerPhase::Down, finger);
    Step(flow);
    Drag(flow, finger, {10, 0}, 3);
    const float yaw = g.player->Yaw();
    engine::Input::InjectTouch(kFinger, engine::PointerPhase::Up, finger);
    Step(flow);
    engine::Input::InjectPointerMove({400, 480});  // a pointer moving with nothing held
    Step(flow, 3);
    EXPECT_FLOAT_EQ(g.player->Yaw(), yaw);
}

TEST(FPSPlayer, TheFireTimerCountsWholeFramesAndKeepsItsPartialValueBetweenPresses) {
    struct Case {
        std::vector<int> presses;  // frames held, with a long lift between presses
        int shots;
    };
    // At 4 shots a second and 1/32 s frames, a shot takes 8 frames of holding; the first leaves at once.
    for (const Case& c : {Case{{1}, 1}, Case{{8}, 1}, Case{{9}, 2}, Case{{17}, 3}, Case{{5, 4}, 2}, Case{{5, 3}, 1},
                          Case{{5, 3, 1}, 2}, Case{{1, 1, 1, 1, 1, 1, 1, 1, 1}, 2}}) {
        SCOPED_TRACE(testing::Message() << c.presses.size() << " presses, first " << c.presses.front());
        test::FlowWorld flow;
        Gunner g = MakeGunner(flow);
        const int before = g.player->Ammo();
        for (int held : c.presses) {
            engine::Input::InjectTouch(kFinger, engine::PointerPhase::Down, {270, 480});
            Step(flow, held);
            engine::Input::InjectTouch(kFinger, engine::PointerPhase::Up, {270, 480});
            Step(flow, 20);
        }
        EXPECT_EQ(before - g.player->Ammo(), c.shots);
    }
}

TEST(FPSPlayer, NothingHappensDuringTheIntroOrOnceTheLevelIsFinished) {
    for (bool finished : {false, true}) {
        test::FlowWorld flow;
        GameManager* game = flow.MakeGameManager();
        Gunner g = MakeGunner(flow, [&](FPSPlayer& p) { p.introDelay = finished ? 0.0f : 1.0f; });
        game->Finished = finished;
        engine::Input::InjectTouch(kFinger, engine::PointerPhase::Down, {270, 480});
        Step(flow, 10);
        Vector2 finger{270, 480};
        Drag(flow, finger, {20, 0}, 5);
        EXPECT_EQ(g.player->Ammo(), 100) << (finished ? "finished" : "in the intro");
        EXPECT_FLOAT_EQ(g.player->Yaw(), 0.0f);
    }
}

TEST(FPSPlayer, TheStockStartsWithTheUpgradeAndFeedsTheCounter) {
    struct Case {
        int starting, ammoLevel, perLevel;
        int stock;
    };
    for (Case c : {Case{3, 1, 2, 3}, Case{3, 2, 2, 5}, Case{5, 4, 2, 11}, Case{0, 3, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << c.starting << " at ammunition level " << c.ammoLevel);
        test::FlowWorld flow;
        engine::Prefs::SetInt(UpgradeManager::PREFS_AMMO_LEVEL, c.ammoLevel);
        auto* upgrades = flow.Make<UpgradeManager>("Upgrades");
        upgrades->ammoIncreasePerLv = c.perLevel;
        engine::GameObject* counter = flow.Child("Ammo Display", nullptr, false);
        flow.Child("Count", counter)->AddComponent<engine::Text>();
        auto* display = counter->AddComponent<AmmoDisplay>();
        display->iconParent = &flow.Child("Icons", counter)->GetTransform();
        flow.MakeGameManager([&](GameManager& game) { game.AmmoDisplay = counter; });
        Gunner g = MakeGunner(flow, [&](FPSPlayer& p) { p.startingAmmo = c.starting; });
        EXPECT_TRUE(counter->ActiveSelf()) << "the gunner shows the counter";
        EXPECT_EQ(g.player->Ammo(), c.stock);
        EXPECT_EQ(display->Ammo(), c.stock);
        g.player->ammoBonusPerKill = 2;
        g.player->EnemyKilled();
        EXPECT_EQ(display->Ammo(), c.stock + 2);
        EXPECT_EQ(g.player->Ammo(), c.stock + 2);
    }
}

TEST(FPSPlayer, TheAttemptAfterTheLastBulletFailsTheLevelAndARevivedGunnerHasItsStockBack) {
    test::FlowWorld flow;
    engine::GameObject* counter = flow.Child("Ammo Display", nullptr, false);
    flow.Child("Count", counter)->AddComponent<engine::Text>();
    auto* display = counter->AddComponent<AmmoDisplay>();
    display->iconParent = &flow.Child("Icons", counter)->GetTransform();
    GameManager* game = flow.MakeGameManager([&](GameManager& m) { m.AmmoDisplay = counter; });
    Gunner g = MakeGunner(flow, [](FPSPlayer& p) { p.startingAmmo = 3; });
    engine::Input::InjectTouch(kFinger, engine::PointerPhase::Down, {270, 480});
    Step(flow, 17);  // three shots
    EXPECT_EQ(g.player->Ammo(), 0);
    EXPECT_EQ(display->Ammo(), 0);
    EXPECT_FALSE(game->Finished);
    Step(flow, 8);
    EXPECT_TRUE(game->Finished) << "the fourth attempt";
    EXPECT_TRUE(flow.outOfAmmo->ActiveSelf());
    EXPECT_EQ(g.player->Ammo(), -1);
    EXPECT_EQ(display->Ammo(), 0) << "no shot reported without a bullet";
    engine::Input::InjectTouch(kFinger, engine::PointerPhase::Up, {270, 480});
    Step(flow);

    g.player->Revived();
    EXPECT_EQ(g.player->Ammo(), 3);
    EXPECT_EQ(display->Ammo(), 3);
    g.player->Revived();
    EXPECT_EQ(g.player->Ammo(), 3) << "only a gunner that ran dry gets its stock back";
}

TEST(FPSPlayer, TurnSpeedFollowsTheDensityAndADisplayWithoutOneIsTakenAsABaselinePhone) {
    struct Case {
        float dpi;
        float speed;
    };
    engine::LogCapture log;
    for (Case c : {Case{160, 100}, Case{320, 50}, Case{480, 100.0f / 3.0f}, Case{0, 100}, Case{-3, 100},
                   Case{std::numeric_limits<float>::quiet_NaN(), 100}, Case{0, 100}}) {
        SCOPED_TRACE(c.dpi);
        EXPECT_NEAR(FPSPlayer::TurnSpeed(16.0f, c.dpi), c.speed, 1e-3f);
    }
    int warnings = 0;
    for (const auto& line : log.Lines()) warnings += line.text.find("reports no density") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "logged once";
}

TEST(FPSPlayer, AShotHitsTheHittableAheadAndScenerOnTheEnemyLayersTakesItHarmlessly) {
    test::FlowWorld flow;
    engine::GameObject* crosshairObject = flow.Child("Crosshair", nullptr, false);
    crosshairObject->AddComponent<engine::UiImage>();
    auto* crosshair = crosshairObject->AddComponent<Crosshair>();
    flow.MakeGameManager([&](GameManager& m) { m.Crosshair = crosshairObject; });
    auto* enemy = flow.Make<ShootoutEnemy>("Enemy", {0, 0, 10});
    enemy->maxHP = 3;
    enemy->GetGameObject().SetLayer(Vantora::GameLayers::kShootoutEnemy);
    auto* body = enemy->GetGameObject().AddComponent<engine::BoxCollider>();
    body->SetSize({1, 4, 1});
    engine::GameObject* crate = flow.Child("Crate", nullptr);
    crate->GetTransform().SetPosition({-8, 1.6f, 8});
    crate->SetLayer(Vantora::GameLayers::kShootoutEnemy);
    crate->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
    Gunner g = MakeGunner(flow, [](FPSPlayer& p) { p.minRotX = -60.0f; });
    Step(flow, 2);
    EXPECT_TRUE(crosshairObject->ActiveSelf());
    EXPECT_EQ(crosshair->GetColor(), engine::Color(1, 0, 0, 1)) << "red over the enemy";

    engine::Input::InjectTouch(kFinger, engine::PointerPhase::Down, {270, 480});
    Step(flow);
    engine::Input::InjectTouch(kFinger, engine::PointerPhase::Up, {270, 480});
    Step(flow);
    EXPECT_EQ(enemy->hp, 2);

    g.player->SetStartingRotation(-45.0f, 0.0f);  // onto the crate
    Step(flow);
    EXPECT_EQ(crosshair->GetColor(), engine::Color(1, 0, 0, 1)) << "the crate is on the enemy layers";
    const int ammo = g.player->Ammo();
    engine::Input::InjectTouch(kFinger, engine::PointerPhase::Down, {270, 480});
    Step(flow, 9);
    engine::Input::InjectTouch(kFinger, engine::PointerPhase::Up, {270, 480});
    Step(flow);
    EXPECT_EQ(g.player->Ammo(), ammo - 1) << "the shot was fired and took nothing";
    EXPECT_EQ(enemy->hp, 2);

    g.player->SetStartingRotation(20.0f, 0.0f);
    Step(flow);
    EXPECT_EQ(crosshair->GetColor(), engine::Color(0, 1, 0, 1)) << "green over nothing";
}

// ---- the level flow around a shoot-out ----

TEST(ShootoutFlow, TheReturnToTheHeroStartsOnceAndOnlyShootoutKillsCount) {
    test::FlowWorld flow;
    GameManager* game = flow.MakeGameManager();
    Player* hero = flow.MakePlayer({0, 0, 0});
    auto* spawner = flow.Make<ShootoutEnemySpawner>("Spawner");
    spawner->EnemiesToSpawn = 1;
    flow.InitLevel(*game);
    game->StartGame();
    Gunner g = MakeGunner(flow);
    engine::Ref<FPSPlayer> gunner(g.player);
    game->SwitchToFPSPlayer(g.player);

    game->EnemyKilled(false);  // a finisher that ends after the hero stepped into the trigger
    EXPECT_EQ(game->ShootoutEnemiesKilled(), 0);
    EXPECT_FALSE(g.player->StopShooting);

    game->EnemyKilled(false, true);
    EXPECT_TRUE(g.player->StopShooting);
    flow.Seconds(game->delayAfterShootout * 0.5f);
    game->EnemyKilled(false, true);  // one more in the wait: a second enemy in the same burst
    EXPECT_EQ(game->ShootoutEnemiesKilled(), 2);
    flow.Seconds(game->delayAfterShootout * 0.5f + 0.05f);
    EXPECT_FALSE(gunner) << "the return ran";
    EXPECT_FALSE(hero->IsBusy);
    hero->GetTransform().SetPosition({3, 0, 9});  // the hero walks on
    flow.Seconds(game->delayAfterShootout);
    EXPECT_EQ(hero->GetTransform().Position(), Vector3(3, 0, 9)) << "no second return puts it back";
    EXPECT_TRUE(flow.joystick->ActiveSelf());
}

// ---- shoot-out enemies ----

// Its fields set before it wakes, as a template's are.
ShootoutEnemy* MakeEnemy(test::FlowWorld& flow, const Vector3& at, const std::function<void(ShootoutEnemy&)>& configure) {
    engine::GameObject* o = flow.Child("Enemy", nullptr, false);
    o->GetTransform().SetPosition(at);
    auto* enemy = o->AddComponent<ShootoutEnemy>();
    configure(*enemy);
    o->SetActive(true);
    return enemy;
}

TEST(ShootoutEnemy, ItsShotsOnlyKickTheGunnersView) {
    test::FlowWorld flow;
    flow.MakeGameManager();
    Player* hero = flow.MakePlayer({0, 0, -1});  // waiting in its shoot-out pose behind the gunner
    Gunner g = MakeGunner(flow, [](FPSPlayer& p) { p.shakeAmountOnHit = 3.0f; });
    auto* enemy = MakeEnemy(flow, {4, 0, 10}, [](ShootoutEnemy& e) { e.weaponFireRate = 2.0f; });
    enemy->Activate();
    EXPECT_LE(enemy->WeaponTimer(), 0.0f);
    EXPECT_GE(enemy->WeaponTimer(), -0.5f) << "up to half a second late";
    Step(flow, 32 * 3);
    EXPECT_GE(enemy->ShotsFired(), 4);
    EXPECT_LE(enemy->ShotsFired(), 6);
    EXPECT_GT(g.player->RecoilAngle(), 0.0f);
    EXPECT_EQ(g.player->Ammo(), 100);
    EXPECT_EQ(hero->hp, hero->maxHP) << "no shot takes a hit point";
    EXPECT_FALSE(hero->IsDead);
    Vector3 facing = enemy->GetTransform().Forward();
    Vector3 toward = (g.player->GetTransform().Position() - enemy->GetTransform().Position());
    toward.y = 0;
    EXPECT_GT(Vector3::Dot(facing, toward.Normalized()), 0.999f) << "it faces the gunner";
}

TEST(ShootoutEnemy, ItWalksItsRouteWithoutFiringAndFiresAtEachWaypoint) {
    struct Case {
        float waypointHeight;
        bool reached;
    };
    for (Case c : {Case{0.0f, true}, Case{0.4f, true}, Case{0.6f, false}, Case{-0.8f, false}}) {
        SCOPED_TRACE(c.waypointHeight);
        test::FlowWorld flow;
        flow.MakeGameManager();
        MakeGunner(flow);
        engine::GameObject* route = flow.Child("Route", nullptr);
        flow.Child("Waypoint 1", route)->GetTransform().SetPosition({0, c.waypointHeight, 14});
        auto* enemy = MakeEnemy(flow, {0, 0, 20}, [](ShootoutEnemy& e) {
            e.movementSpeed = 4.0f;
            e.minWaypointDelay = e.maxWaypointDelay = 1.0f;
            e.weaponFireRate = 8.0f;
        });
        enemy->SetWaypoints(&route->GetTransform());
        bool firedWalking = false;
        for (int i = 0; i < 32 * 3; ++i) {
            int shots = enemy->ShotsFired();
            bool walking = !enemy->IsActive();
            Step(flow);
            firedWalking |= walking && enemy->ShotsFired() > shots;
        }
        EXPECT_FALSE(firedWalking) << "no shot on the way";
        EXPECT_EQ(enemy->IsActive(), c.reached);
        if (c.reached)
            EXPECT_GT(enemy->ShotsFired(), 0);
        else
            EXPECT_LT(enemy->GetTransform().Position().z, 14.0f - 1.0f) << "it walks on past a waypoint off its height";
    }
}

TEST(ShootoutEnemy, HitsFlashItAndAlternateTheHitReactionsAndItsDeathLeavesARagdoll) {
    test::FlowWorld flow;
    engine::ComponentRegistry registry;
    test::RegisterEverything(registry);
    engine::ContentLibrary library(registry, RAZORLINE_CONTENT_DIR);
    GameManager* game = flow.MakeGameManager();
    flow.InitLevel(*game);
    engine::GameObject* o = engine::Instantiate(library.LoadTemplate("templates/level/Shootout Enemy.json"));
    auto* enemy = o->GetComponent<ShootoutEnemy>();
    auto* anim = o->GetComponent<engine::Animator>();
    auto* body = o->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(enemy && anim && body);
    enemy->maxHP = 3;
    const auto original = body->SharedMaterial();
    Step(flow, 1);
    enemy->Activate();
    Step(flow, 1);
    EXPECT_EQ(anim->GetCurrentStateInfo().name, "Aim");

    for (const char* reaction : {"Hit Reaction 1", "Hit Reaction 2"}) {
        SCOPED_TRACE(reaction);
        enemy->TakeDamage(Vector3::forward, 1);
        EXPECT_EQ(body->SharedMaterial(), enemy->whiteMat) << "flashes white";
        Step(flow, 1);
        EXPECT_EQ(anim->GetCurrentStateInfo().name, reaction);
        Step(flow, 3);
        EXPECT_EQ(body->SharedMaterial(), original) << "and back after flashDuration";
    }
    EXPECT_EQ(enemy->hp, 1);
    engine::Ref<engine::GameObject> alive(o);
    enemy->TakeDamage(Vector3::forward, 1);
    EXPECT_TRUE(enemy->IsDead);
    EXPECT_EQ(game->EnemiesKilled(), 1);
    enemy->Die(Vector3::forward);
    EXPECT_EQ(game->EnemiesKilled(), 1) << "one death";
    Step(flow, 1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(flow.world.FindObjectsOfType<EnemyRagdoll>().size(), 1u);
}

TEST(ShootoutEnemySpawner, TheNextEnemyComesOnlyOnceTheLastIsGone) {
    test::FlowWorld flow;
    engine::ComponentRegistry registry;
    test::RegisterEverything(registry);
    engine::ContentLibrary library(registry, RAZORLINE_CONTENT_DIR);
    flow.MakeGameManager();
    MakeGunner(flow);
    auto* spawner = flow.Make<ShootoutEnemySpawner>("Spawner", {3, 0, 12});
    flow.Child("Waypoint", &spawner->GetGameObject())->GetTransform().SetLocalPosition({-2, 0, 0});
    spawner->enemyPrefab = library.LoadTemplate("templates/level/Shootout Enemy.json");
    spawner->EnemiesToSpawn = 2;
    spawner->StartSpawning();
    Step(flow);
    EXPECT_EQ(spawner->Spawned(), 1);
    std::vector<ShootoutEnemy*> living = flow.world.FindObjectsOfType<ShootoutEnemy>();
    ASSERT_EQ(living.size(), 1u);
    Step(flow, 64);
    EXPECT_EQ(spawner->Spawned(), 1) << "one living enemy per spawner";
    EXPECT_NEAR(living[0]->GetTransform().Position().x, 1.0f, 0.5f) << "it walked to the spawner's waypoint";
    living[0]->TakeDamage(Vector3::forward, std::numeric_limits<int>::max());
    Step(flow, 3);
    EXPECT_EQ(spawner->Spawned(), 2);
    for (ShootoutEnemy* e : flow.world.FindObjectsOfType<ShootoutEnemy>()) e->Die(Vector3::forward);
    Step(flow, 3);
    EXPECT_EQ(spawner->Spawned(), 2) << "EnemiesToSpawn is the whole count";
}

}  // namespace
