// The coin counters of the real main scene pulse when coins arrive, on the start screen and in play, and
// coins picked up in play fly on the screen into the counter.

#include "GameRun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "engine/ui/tween/ScaleTween.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/UI/CoinFlight.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Vantora::CurrencyManager;

TEST(CoinCounters, PulseWhenCoinsArriveAndSettleBack) {
    test::GameRun run;
    run.LaunchToLevel();
    // The order is fixed: the start screen's counter can only be tried before the touch that
    // begins play and brings up the other one.
    for (const char* screen : {"Start Screen", "In-Game Screen"}) {
        if (std::string(screen) == "In-Game Screen") run.TouchPlayfield();
        const std::string cash = std::string("Canvas/Safe Area/") + screen + "/Cash";
        ASSERT_TRUE(run.IsShown(cash)) << cash;
        engine::GameObject* counter = run.Find(cash);
        auto* pulse = counter->GetComponent<engine::ScaleTween>();
        ASSERT_NE(pulse, nullptr) << cash;
        // The tween is enabled only while a pulse runs, so its enabled state tells whether one has
        // been started. A counter that pulsed on the launch itself would fail here.
        EXPECT_FALSE(pulse->Enabled()) << cash << " is still before any coin arrives";

        CurrencyManager::AddCoins(30);
        EXPECT_TRUE(pulse->Enabled()) << cash;
        // Nine frames land near the peak of the pulse. If the tween's duration changes, this count
        // has to change with it.
        run.Frames(9);
        EXPECT_GT(counter->GetTransform().LocalScale().x, 1.1f) << cash << " at the middle of its pulse";
        run.Seconds(0.5f);
        EXPECT_NEAR(counter->GetTransform().LocalScale().x, 1.0f, 1e-4f) << cash;
        EXPECT_EQ(run.TextOf(cash + "/Amount"), std::to_string(CurrencyManager::Coins()));
    }
}


TEST(CoinCounters, PickedUpCoinsFlyIntoTheCounterInPlay) {
    test::GameRun run;
    run.LaunchToLevel();
    const std::string cash = "Canvas/Safe Area/In-Game Screen/Cash";
    // On the start screen the instance may not exist yet, and then there is nothing to try. If it
    // does exist, a request made while the counter is hidden must be dropped, not kept for later.
    if (CoinFlight* hidden = CoinFlight::instance.Get()) {
        hidden->FromWorld(run.Hero().GetTransform().Position());
        EXPECT_EQ(hidden->InFlight(), 0) << "the counter is hidden on the start screen";
    }

    run.TouchPlayfield();
    // Fetched again after the touch, since it may have been null before.
    CoinFlight* flight = CoinFlight::instance.Get();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(&flight->GetGameObject(), run.Find(cash));
    // Projected before the flight starts, so that the first coin's place on the screen can be
    // compared with the hero's.
    engine::Vector3 hero = engine::Camera::Main()->WorldToScreenPoint(run.Hero().GetTransform().Position());
    flight->FromWorld(run.Hero().GetTransform().Position());
    ASSERT_EQ(flight->InFlight(), flight->coins);
    // The coins are children of the counter's parent, beside the counter itself, and are known by
    // their name. The list is built afresh on each call because landed coins are removed, and
    // pointers kept from an earlier call could dangle.
    auto flying = [&] {
        std::vector<engine::GameObject*> coins;
        engine::Transform* screen = run.Find(cash)->GetTransform().Parent();
        for (int i = 0; i < screen->ChildCount(); ++i)
            if (screen->GetChild(i)->GetGameObject().Name() == "Flying Coin")
                coins.push_back(&screen->GetChild(i)->GetGameObject());
        return coins;
    };
    ASSERT_EQ(static_cast<int>(flying().size()), flight->coins);
    engine::Vector3 counter = run.Find(cash)->GetTransform().Position();
    float startDistance = (flying().front()->GetTransform().Position() - counter).Magnitude();
    // Checked before any frame runs, while the coin has not yet moved. One unit of tolerance is
    // allowed, on x only.
    EXPECT_NEAR(flying().front()->GetTransform().Position().x, hero.x, 1.0f) << "they start at the pickup";
    run.Seconds(0.3f);
    EXPECT_LT((flying().front()->GetTransform().Position() - counter).Magnitude(), startDistance);
    // With the 0.3 seconds above, 1.3 seconds have passed since the start, by which time every
    // coin must have landed.
    run.Seconds(1.0f);
    EXPECT_EQ(flight->InFlight(), 0);
    EXPECT_TRUE(flying().empty()) << "every coin is gone once it lands";

    // Coins on the way when the counter's screen goes (the level ends) go with it.
    flight->FromWorld(run.Hero().GetTransform().Position());
    run.Seconds(0.1f);
    ASSERT_FALSE(flying().empty());
    engine::GameObject* hud = run.Find("Canvas/Safe Area/In-Game Screen");
    // Hides the whole screen, the coins' parent, in mid-flight. The frame run before it is shown
    // again lets the removal take effect. Both the count and the objects are checked, as either
    // could be left over without the other.
    hud->SetActive(false);
    run.Frames(1);
    hud->SetActive(true);
    run.Frames(1);
    EXPECT_EQ(flight->InFlight(), 0);
    EXPECT_TRUE(flying().empty()) << "no coin left hanging where it stopped";
}


TEST(CoinCounters, FlyingCoinsAreDrawnOnTheWayToTheCounter) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.LaunchToLevel();
    run.TouchPlayfield();
    run.Seconds(0.5f);
    CoinFlight* flight = CoinFlight::instance.Get();
    ASSERT_NE(flight, nullptr);
    flight->FromWorld(run.Hero().GetTransform().Position());
    // Long enough for the coins to have left the hero and short enough that they have not all
    // reached the counter.
    run.Seconds(0.25f);
    engine::Image shot = run.Screenshot("coins_flying");
    engine::Transform* screen = flight->GetTransform().Parent();
    int gold = 0;
    // No frame runs after the screenshot, so the positions read here are those the coins were
    // drawn at.
    for (int i = 0; i < screen->ChildCount(); ++i) {
        engine::Transform* t = screen->GetChild(i);
        if (t->GetGameObject().Name() != "Flying Coin") continue;
        engine::Vector3 p = t->Position();
        // The coin's rim, a little left of its middle (which is stamped out).
        engine::Color c = test::MeanAround(shot, {p.x - 9.0f, p.y, 0.0f}, 1);
        // Gold means strong red, fairly strong green and little blue. A colour of 0.9, 0.75, 0.2
        // counts; white fails on blue and a pure red fails on green.
        if (c.r > 0.7f && c.g > 0.55f && c.b < 0.45f) ++gold;
    }
    // Three hits are enough, so a coin whose rim is covered by something else does not fail the
    // test.
    EXPECT_GE(gold, 3) << "gold coins where the flying coins are";
}

}  // namespace
