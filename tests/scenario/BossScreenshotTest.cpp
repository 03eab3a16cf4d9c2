// Bosses drawn with GL in a hidden window (Xvfb in CI), written as PNG files to look at: each boss kind
// standing in its level in its own look, a combo on the dual-sword boss, and a boss finisher with the
// boss model in the hero double's hands.

#include "GameRun.h"
#include "LevelList.h"
#include "HeroSteps.h"
#include "ScreenChecks.h"
#include "ScriptedPlayer.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/MeshFilter.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/ExecutionPrefab.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/UI/LevelUI.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Vector3;

TEST(BossScreens, EachBossKindInItsLook) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    struct Shot {
        const char* level;
        const char* name;
    };
    for (const Shot& s : {Shot{"Level 3", "boss_viking"}, Shot{"Boss 2", "boss_pirate"}, Shot{"Boss 3", "boss_astronaut"}}) {
        SCOPED_TRACE(s.name);
        test::GameRun run(window.get());
        test::StartRegular(run, test::LevelList::RegularNumber(s.level));
        run.TouchPlayfield();
        Boss* boss = run.world.FindObjectOfType<Boss>();
        ASSERT_NE(boss, nullptr);
        EXPECT_NE(boss->GetComponent<engine::SkinnedMeshRenderer>(), nullptr) << "a rigged body";
        EXPECT_TRUE(boss->GetComponentsInChildren<engine::MeshFilter>(true).empty()) << "no stand-in capsule";
        // The hero walked up close, so the boss fills the view.
        Vector3 near = boss->GetTransform().Position() - Vector3{0, 0, 4.5f};
        if (auto* body = run.Hero().GetComponent<engine::Rigidbody>())
            body->SetPosition({near.x, run.Hero().GetTransform().Position().y, near.z});
        run.Frames(40);
        engine::Image shot = run.Screenshot(s.name);
        test::ExpectBodyStandsOut(shot, boss->GetTransform().Position(),
                                  boss->GetTransform().Position() + Vector3{2.2f, 0, 0}, s.name);
    }

}

TEST(BossScreens, AComboOnTheDualSwordBossAndItsFinisher) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    test::StartRegular(run, test::LevelList::RegularNumber("Boss 2"));
    engine::Ref<Boss> boss = run.world.FindObjectOfType<Boss>();
    ASSERT_TRUE(boss);
    run.Frames(2);
    boss->hp = 3;  // one combo ends it: the drawn frames are slow
    bool fightShot = false, finisherShot = false;
    int finisherFrames = -1;
    test::ScriptedPlayer::Options options;
    options.revives = 2;
    options.everyFrame = [&] {
        if (!fightShot && boss && boss->BeingAttacked && boss->hp < 3) {
            fightShot = true;
            run.Screenshot("boss_fight");
        }
        bool down = !boss || boss->IsDead;
        if (down && finisherFrames < 0 && run.world.FindObjectOfType<ExecutionPrefab>()) finisherFrames = 0;
        if (finisherFrames >= 0 && !finisherShot && ++finisherFrames == 50) {
            finisherShot = true;
            run.Screenshot("boss_finisher");
        }
    };
    test::ScriptedPlayer player(run, options);
    test::LevelResult result = player.Play();
    EXPECT_EQ(result.end, test::LevelEnd::Won) << result.note;
    EXPECT_TRUE(fightShot);
    EXPECT_TRUE(finisherShot);
}

TEST(BossScreens, TheStartScreenWithItsStripAndTheComingBoss) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    test::StartRegular(run, test::LevelList::RegularNumber("Level 10"));  // up to the dual-sword boss of Boss 2
    run.Frames(30);
    engine::GameObject* preview = run.Find("Boss Studio/Stand/Boss Preview");
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->GetTransform().ChildCount(), 1);
    engine::Image shot = run.Screenshot("strip_boss_preview");
    // The boss is drawn on the picture beside the strip's boss icon: its middle (the boss's body) is
    // another colour than the studio's backdrop at the picture's top corner, and the level behind the
    // strip shows no boss.
    const LevelUI* strip = run.Find("Canvas/Safe Area/Start Screen/Level Strip")->GetComponent<LevelUI>();
    ASSERT_FALSE(strip->Icons().empty());
    engine::Transform* picture = strip->Icons().back()->GetTransform().Find("Preview");
    ASSERT_NE(picture, nullptr);
    auto corners = picture->GetGameObject().GetComponent<engine::UiRect>()->WorldCorners();
    Vector3 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) * 0.5f, 0};
    Vector3 corner{corners[0].x + 4, std::max(corners[0].y, corners[2].y) - 4, 0};
    engine::Color body = test::MeanAround(shot, middle, 2);
    engine::Color backdrop = test::MeanAround(shot, corner, 1);
    EXPECT_NEAR(backdrop.r, 0x3A / 255.0f, 0.06f) << "the studio's backdrop";
    EXPECT_NEAR(backdrop.b, 0x24 / 255.0f, 0.06f);
    float difference = std::fabs(body.r - backdrop.r) + std::fabs(body.g - backdrop.g) + std::fabs(body.b - backdrop.b);
    EXPECT_GT(difference, 0.15f) << "the previewed boss stands out on its picture";
    EXPECT_EQ(run.world.FindObjectsOfType<Boss>().size(), 0u) << "no boss fights on the start screen";
}

}  // namespace
