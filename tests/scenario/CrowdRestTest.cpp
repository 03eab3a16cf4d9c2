// The thirty-enemy rampage fought through at a window's frame lengths: a few seconds after its last kill
// every dead body and every blade the dead let go of is asleep, so the frame pays for none of them. Bodies
// in its piles twitch against each other and their dropped swords, and a pile sleeps only as a whole.

#include "GameRun.h"
#include "LevelList.h"
#include "ScriptedPlayer.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/foundation/GameLayers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {


TEST(CrowdRest, EveryBodyOfTheRampageSleepsSoonAfterItsLastKill) {
    constexpr float kAfter = 4.0f;
    const test::ListedLevel* rampage = test::LevelList::Named("Rampage 2");
    ASSERT_NE(rampage, nullptr);
    for (unsigned seed : {1u, 3u}) {
        SCOPED_TRACE(testing::Message() << "frame lengths of seed " << seed);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        run.SaveProgressTo(*rampage);
        run.VaryFrameLengths(seed);
        run.LaunchToLevel();
        test::ScriptedPlayer player(run);
        test::LevelResult result = player.Play();
        ASSERT_EQ(result.end, test::LevelEnd::Won) << result.note;
        for (float waited = 0.0f; waited < kAfter; waited += engine::Time::unscaledDeltaTime) run.Frames(1);
        int dead = 0, bodies = 0;
        std::vector<std::string> awake;
        for (EnemyRagdoll* r : run.world.FindObjectsOfType<EnemyRagdoll>()) {
            ++dead;
            for (engine::Rigidbody* bone : r->GetGameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
                ++bodies;
                if (!bone->IsKinematic() && !bone->IsSleeping()) awake.push_back(r->GetGameObject().Name() + "/" + bone->GetGameObject().Name());
            }
        }
        for (engine::Rigidbody* body : run.world.FindObjectsOfType<engine::Rigidbody>())
            if (body->GetGameObject().Layer() == Vantora::GameLayers::kDroppedWeapon) {
                ++bodies;
                if (!body->IsSleeping()) awake.push_back("dropped " + body->GetGameObject().Name());
            }
        EXPECT_GE(dead, 30) << "bodies of the level's kills";
        EXPECT_TRUE(awake.empty()) << awake.size() << " of " << bodies << " bodies awake " << kAfter
                                   << " s after the last kill, among them " << awake.front();
    }
}

}  // namespace
