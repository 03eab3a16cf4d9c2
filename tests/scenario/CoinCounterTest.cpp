// The coin counters of the real main scene pulse when coins arrive: on the start screen and in play.

#include "GameRun.h"

#include "engine/core/Transform.h"
#include "engine/ui/tween/ScaleTween.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include <gtest/gtest.h>

namespace {

using Vantora::CurrencyManager;

TEST(CoinCounters, PulseWhenCoinsArriveAndSettleBack) {
    test::GameRun run;
    run.LaunchToLevel();
    for (const char* screen : {"Start Screen", "In-Game Screen"}) {
        if (std::string(screen) == "In-Game Screen") run.TouchPlayfield();
        const std::string cash = std::string("Canvas/Safe Area/") + screen + "/Cash";
        ASSERT_TRUE(run.IsShown(cash)) << cash;
        engine::GameObject* counter = run.Find(cash);
        auto* pulse = counter->GetComponent<engine::ScaleTween>();
        ASSERT_NE(pulse, nullptr) << cash;
        EXPECT_FALSE(pulse->Enabled()) << cash << " is still before any coin arrives";

        CurrencyManager::AddCoins(30);
        EXPECT_TRUE(pulse->Enabled()) << cash;
        run.Frames(9);
        EXPECT_GT(counter->GetTransform().LocalScale().x, 1.1f) << cash << " at the middle of its pulse";
        run.Seconds(0.5f);
        EXPECT_NEAR(counter->GetTransform().LocalScale().x, 1.0f, 1e-4f) << cash;
        EXPECT_EQ(run.TextOf(cash + "/Amount"), std::to_string(CurrencyManager::Coins()));
    }
}

}  // namespace
