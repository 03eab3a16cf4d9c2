// The bosses through the real levels: each kind on its waypoint chain, retreating after every five hits,
// fought to its finisher (the kill counted once, when the finisher ends) and the level won; the dual-sword
// boss's lunge and the sniper boss's bullets reaching the hero.

#include "GameRun.h"
#include "LevelList.h"
#include "ScriptedPlayer.h"

#include "engine/core/World.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/BossModelSpawner.h"
#include "game/Scripts/Entities/DualSwordBoss.h"
#include "game/Scripts/Entities/ExecutionEnemy.h"
#include "game/Scripts/Entities/ExecutionPrefab.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/SniperBoss.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelSpawner.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/UI/BossPreviewStudio.h"
#include "game/Scripts/UI/PlayerIcon.h"
#include "game/Scripts/UI/LevelUI.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using test::LevelEnd;
using test::ScriptedPlayer;
using Vantora::UI::LevelManager;

// Plain has no class of its own to test for: it means a Boss that is neither of the other two.
enum class Kind { Plain, DualSword, Sniper };

// What a level's boss must turn out to be. The waypoint count carries the most weight, since the
// expected hit points (five per waypoint) and the last waypoint index (count minus one) are both
// worked out from it.
struct BossLevel {
    const char* name;
    Kind kind;
    BossType type;
    int waypoints;
};

// Names are as the level list knows them; the spawned level's name is the same with "(Clone)"
// after it. Level 9, with 3 waypoints, must give a boss of 15 hit points that gets as far as
// waypoint index 2.
const BossLevel kBossLevels[] = {
    {"Level 3", Kind::Plain, BossType::VIKING, 2},
    {"Level 9", Kind::Plain, BossType::MUMMY, 3},
    {"Boss 2", Kind::DualSword, BossType::PIRATE, 2},
    {"Boss 3", Kind::Sniper, BossType::ASTRONAUT, 2},
    {"Boss 4", Kind::Plain, BossType::YETI, 3},
};

// Looks at the boss's last child only, so a child added after the marker would hide it from this
// lookup. Null means no children or another object in last place; a marker that is switched off is
// still returned, and callers check ActiveSelf themselves.
engine::GameObject* Marker(Boss& boss) {
    engine::Transform& t = boss.GetTransform();
    if (t.ChildCount() == 0) return nullptr;
    engine::GameObject& last = t.GetChild(t.ChildCount() - 1)->GetGameObject();
    return last.Name().starts_with("Boss Marker") ? &last : nullptr;
}

bool IsKind(Boss* boss, Kind kind) {
    switch (kind) {
        case Kind::DualSword: return dynamic_cast<DualSwordBoss*>(boss) != nullptr;
        case Kind::Sniper: return dynamic_cast<SniperBoss*>(boss) != nullptr;
        // Proved by exclusion: a further subclass of Boss would pass as Plain until it gets a case
        // of its own here.
        case Kind::Plain: return dynamic_cast<DualSwordBoss*>(boss) == nullptr && dynamic_cast<SniperBoss*>(boss) == nullptr;
    }
    return false;
}

TEST(BossFight, EveryBossKindIsFoughtAlongItsChainToItsFinisher) {
    // Each level gets a fresh GameRun, so no save or world state carries over. A failed ASSERT
    // leaves the whole test, so the levels after it are not played.
    for (const BossLevel& c : kBossLevels) {
        SCOPED_TRACE(c.name);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        // Saves go in before the launch, which picks the level from them. Tutorial progress 4
        // leads to the regular level saved below, while 3 would still start Tutorial 3.
        run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
        run.Save(LevelManager::PREFS_LEVEL, test::LevelList::RegularNumber(c.name));
        run.LaunchToLevel();
        ASSERT_EQ(run.LevelName(), std::string(c.name) + "(Clone)");
        EXPECT_EQ(LevelSpawner::MissingBossParts(*run.Level()), "");

        Boss* found = run.world.FindObjectOfType<Boss>();
        ASSERT_NE(found, nullptr);
        // The boss is destroyed during the fight. The Ref then turns false, while the raw pointer
        // would dangle, so nothing after Play() may go through the raw one.
        engine::Ref<Boss> boss = found;
        EXPECT_TRUE(IsKind(found, c.kind));
        EXPECT_EQ(found->Type, c.type) << "set by the spawner";
        EXPECT_EQ(found->WaypointCount(), c.waypoints);
        EXPECT_EQ(found->maxHP, 5 * c.waypoints);
        EXPECT_EQ(found->hp, found->maxHP);
        EXPECT_EQ(run.world.FindObjectOfType<BossModelSpawner>()->GetTransform().ChildCount(), 1)
            << "the level's display shows its boss";

        // killsAtFinisher starts at -1, which no real kill count can equal, so a finisher that was
        // never seen is not taken for one seen at zero kills.
        int furthest = 0, killsAtFinisher = -1, sniperShots = 0;
        bool finisherSeen = false, bossModelSeen = false;
        engine::Vector3 start = found->GetTransform().Position(), reached = start;
        ScriptedPlayer::Options options;
        options.revives = 3;
        options.everyFrame = [&] {
            if (Boss* b = boss.Get()) {
                furthest = std::max(furthest, b->CurrentWaypoint());
                // Taken only while the boss stands, so it ends as its last stop and not a point
                // halfway along a walk. A boss that never moves leaves it at the start, a distance
                // of 0.
                if (!b->IsMoving) reached = b->GetTransform().Position();
                // The running count is copied out each frame because the boss is gone by the time
                // it is checked.
                if (auto* sniper = dynamic_cast<SniperBoss*>(b)) sniperShots = sniper->Shots();
            }
            // Boss levels finish their enemies too: the boss's own finisher comes once it has died.
            bool bossDown = !boss || boss->IsDead;
            // Recorded once, on the first frame the finisher is found, before the boss has been
            // counted. With 6 enemies in the level this must read 5, and 6 after Play() returns.
            if (!finisherSeen && bossDown && run.world.FindObjectOfType<ExecutionPrefab>()) {
                finisherSeen = true;
                killsAtFinisher = run.Game().EnemiesKilled();
            }
            // The flag only ever turns on, so a double seen in a single frame is enough.
            for (ExecutionEnemy* double_ : run.world.FindObjectsOfType<ExecutionEnemy>())
                bossModelSeen = bossModelSeen || double_->GetGameObject().Name().find("Boss") != std::string::npos;
        };
        // The callback holds the locals above by reference, so they have to outlive the player.
        ScriptedPlayer player(run, options);
        test::LevelResult result = player.Play();
        ASSERT_EQ(result.end, LevelEnd::Won) << result.note;
        // With 2 waypoints the boss has 10 hit points: the first five hits send it on to index 1,
        // the last five finish it there.
        EXPECT_EQ(furthest, c.waypoints - 1) << "one retreat per five hits, to the last waypoint";
        EXPECT_GT((reached - start).Magnitude(), 2.0f) << "the boss walked its chain";
        EXPECT_TRUE(finisherSeen) << "the last hit plays the boss finisher";
        EXPECT_TRUE(bossModelSeen) << "the finisher's victim is the boss model";
        EXPECT_EQ(killsAtFinisher, run.Game().TotalEnemies() - 1) << "the boss counts only when its finisher ends";
        EXPECT_EQ(run.Game().EnemiesKilled(), run.Game().TotalEnemies()) << "the boss kill is counted once";
        EXPECT_FALSE(boss) << "the finisher removed the boss";
        if (c.kind == Kind::Sniper) {
            EXPECT_GT(sniperShots, 0) << "the sniper boss fired at the hero";
        }
    }
}

TEST(BossFight, TheTutorialBossCarriesItsMarkerUntilTheFirstCombo) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 3);
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), "Tutorial 3(Clone)");
    ASSERT_TRUE(run.Game().InTutorialLevel);
    engine::Ref<Boss> boss = run.world.FindObjectOfType<Boss>();
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->Type, BossType::CLOWN);
    ASSERT_NE(Marker(*boss), nullptr) << "hung over the boss from its second frame";
    EXPECT_TRUE(Marker(*boss)->ActiveSelf());

    // Each flag can change only once: shownBefore drops if the marker is seen off outside an
    // attack, hiddenAtCombo rises when it is seen off during one.
    bool hiddenAtCombo = false, shownBefore = true;
    ScriptedPlayer::Options options;
    options.everyFrame = [&] {
        Boss* b = boss.Get();
        // Once the hiding has been seen the watch ends, so the marker's state afterwards is not
        // judged.
        if (!b || hiddenAtCombo) return;
        engine::GameObject* marker = Marker(*b);
        if (b->BeingAttacked) {
            // A marker still showing on the attack's first frame is not a failure; the check
            // repeats each frame while the attack lasts.
            hiddenAtCombo = marker && !marker->ActiveSelf();
        } else if (marker && !marker->ActiveSelf()) {
            shownBefore = false;
        }
    };
    ScriptedPlayer player(run, options);
    test::LevelResult result = player.Play();
    ASSERT_EQ(result.end, LevelEnd::Won) << result.note;
    EXPECT_TRUE(shownBefore) << "the marker stays until the hero's combo reaches the boss";
    EXPECT_TRUE(hiddenAtCombo) << "the first combo hides it";
}

TEST(BossFight, ARegularBossHasNoMarker) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(LevelManager::PREFS_LEVEL, 3);
    run.LaunchToLevel();
    // A tutorial boss has its marker from the second frame, so three frames give a wrong one time
    // to appear before its absence is checked.
    run.Frames(3);
    Boss* boss = run.world.FindObjectOfType<Boss>();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(Marker(*boss), nullptr);
}

// Arrived at a waypoint, the dual-sword boss waits for the hero to come near, charges with its bar and
// lunges into it: one hit point per strike.
TEST(BossFight, ADualSwordBossLungesIntoTheHeroAtItsWaypoint) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(LevelManager::PREFS_LEVEL, test::LevelList::RegularNumber("Boss 2"));
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), "Boss 2(Clone)");
    engine::Ref<DualSwordBoss> boss = run.world.FindObjectOfType<DualSwordBoss>();
    ASSERT_TRUE(boss);
    run.TouchPlayfield();
    run.Frames(2);
    // The hero stands still 3 m in front of it, as after a run-up that stopped short.
    engine::Vector3 at = boss->GetTransform().Position() - engine::Vector3{0, 0, 3.0f};
    Player& hero = run.Hero();
    if (auto* body = hero.GetComponent<engine::Rigidbody>()) {
        // Only x and z come from the boss; the hero keeps its own height, so it is neither lifted
        // nor pushed into the floor.
        body->SetPosition({at.x, hero.GetTransform().Position().y, at.z});
        body->SetVelocity(engine::Vector3::zero);
    }
    run.Frames(2);
    // Read after the hero has settled in place and before the charge, so the difference at the end
    // belongs to the strike.
    int hp = hero.hp;
    // Called directly, so the test needs no hits and no walk to bring the boss to its waypoint
    // state.
    boss->StopMoving();  // its arrival
    bool charged = false;
    ASSERT_TRUE(run.RunUntil([&] {
        // The bar is read before the strike is tested, so a fill seen on the very frame the strike
        // begins still counts.
        if (engine::UiImage* bar = boss->chargingBar.Get(); bar && bar->FillAmount() > 0.5f) charged = true;
        return boss->IsAttacking;
    }, 60 * 4)) << "the strike begins after the charge";
    EXPECT_TRUE(charged) << "the bar fills before the strike";
    // Measured from the strike's first frame, which leaves out any movement during the charge.
    engine::Vector3 from = boss->GetTransform().Position();
    ASSERT_TRUE(run.RunUntil([&] { return !boss->IsAttacking; }, 60 * 2));
    EXPECT_GT((boss->GetTransform().Position() - from).Magnitude(), 0.5f) << "the strike carries it forward";
    // An exact match, so a lunge that hurt the hero twice fails as surely as one that missed.
    EXPECT_EQ(hero.hp, hp - boss->attackDamage) << "the lunge hurt the hero once";
}

// The start screen's strip asks its own display for the boss that closes the stretch; it is gone once the
// run starts, and the start screen's studio cameras stop drawing.
TEST(BossFight, TheStripPreviewsTheBossClosingItsStretch) {
    struct Case {
        const char* level;
        const char* model;
    };
    for (const Case& c : {Case{"Level 4", "Boss(Clone)"}, Case{"Level 10", "Pirate Boss(Clone)"},
                          Case{"Rampage 3", "Boss(Clone)"}}) {
        SCOPED_TRACE(c.level);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
        run.Save(LevelManager::PREFS_LEVEL, test::LevelList::RegularNumber(c.level));
        run.LaunchToLevel();
        run.Frames(3);
        engine::GameObject* preview = run.Find("Boss Studio/Stand/Boss Preview");
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(preview->GetTransform().ChildCount(), 1);
        engine::GameObject& model = preview->GetTransform().GetChild(0)->GetGameObject();
        EXPECT_EQ(model.Name(), c.model);
        // Drawn by the studio's camera alone, onto the picture beside the strip's boss icon.
        EXPECT_EQ(model.Layer(), Vantora::GameLayers::kUICamera);
        const BossPreviewStudio* studio = run.Find("Boss Studio")->GetComponent<BossPreviewStudio>();
        ASSERT_NE(studio, nullptr);
        ASSERT_TRUE(studio->Texture());
        const LevelUI* strip = run.Find("Canvas/Safe Area/Start Screen/Level Strip")->GetComponent<LevelUI>();
        ASSERT_FALSE(strip->Icons().empty());
        // The boss closes the stretch, so its icon is the last one; the check above keeps back()
        // off an empty list.
        engine::GameObject* bossIcon = strip->Icons().back().Get();
        ASSERT_NE(bossIcon, nullptr);
        engine::Transform* picture = bossIcon->GetTransform().Find("Preview");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetGameObject().GetComponent<engine::RawImage>()->texture, studio->Texture());
        // Written as i + 1 < size to leave out the last icon without subtracting from an unsigned
        // size. With 5 icons it looks at 0 to 3.
        for (size_t i = 0; i + 1 < strip->Icons().size(); ++i) {
            if (const engine::GameObject* icon = strip->Icons()[i].Get()) {
                EXPECT_EQ(icon->GetTransform().Find("Preview"), nullptr) << "only the boss icon has a picture";
            }
        }
        // The start screen's studios draw only while it is up: the boss's and the hero avatar's, off
        // behind the skin shop, on again when it closes, and gone or off once the run starts.
        const PlayerIcon* avatar = run.Find("Canvas/Safe Area/Start Screen/Hero Avatar")->GetComponent<PlayerIcon>();
        ASSERT_NE(avatar->Model(), nullptr);
        // The search includes inactive objects, and the cameras are kept as Refs because the run's
        // start may destroy them.
        engine::Ref<engine::Camera> studios[] = {run.Find("Boss Studio")->GetComponentInChildren<engine::Camera>(true),
                                                 avatar->Model()->GetComponentInChildren<engine::Camera>(true)};
        auto drawing = [&](const char* when, bool expected) {
            // A destroyed camera counts as not drawing, so "gone" and "switched off" both satisfy
            // false, while true needs it alive and enabled.
            for (const auto& camera : studios) EXPECT_EQ(camera && camera->IsActiveAndEnabled(), expected) << when;
        };
        // Both must exist at the outset, or a camera that was never there would pass the "not
        // drawing" checks.
        for (const auto& camera : studios) ASSERT_TRUE(camera);
        drawing("on the start screen", true);
        run.Tap("Canvas/Safe Area/Start Screen/Skin Shop Button");
        run.Frames(3);
        drawing("behind the skin shop", false);
        run.Tap("Canvas/Safe Area/Skin Shop Screen/Close Button");
        run.Frames(3);
        drawing("back on the start screen", true);
        // Taken while the preview still exists; the raw pointer could not tell afterwards that it
        // was destroyed.
        engine::Ref<engine::GameObject> shown = preview;
        run.TouchPlayfield();
        run.Frames(2);
        EXPECT_FALSE(shown) << "the preview belongs to the start screen";
        drawing("in the run", false);
    }
}

}  // namespace
