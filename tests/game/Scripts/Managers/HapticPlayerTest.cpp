// Vibration cues: each plays its own kind once, an unset kind is the selection tick, the draw cue is
// felt as nothing, and all are silent while the "Vibration" setting is off.

#include "engine/audio/Haptics.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/SettingsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::HapticKind;
using engine::Haptics;

// Pairs a call with the kind it must produce. The expected kinds repeat the values that the
// fixture's constructor assigns, so the two have to change together.
struct Cue {
    const char* name;
    std::function<void(HapticPlayer&)> play;
    HapticKind expected;
};

class HapticPlayerTest : public ::testing::Test {
protected:
    // The stored settings are cleared both before and after each test, so a "Vibration" value left
    // by one cannot mute the next. The recording output keeps what was played in a log the tests
    // can read.
    HapticPlayerTest() {
        engine::Prefs::ResetForTests();
        haptics = world.AddSubsystem<Haptics>(engine::HapticOutput::Recording);
        player = engine::GameObject::Create("Haptic Player")->AddComponent<HapticPlayer>();
        player->bloodHaptic = HapticKind::HeavyImpact;
        player->hostageHaptic = HapticKind::Success;
        player->shotHaptic = HapticKind::RigidImpact;
        player->cashHaptic = HapticKind::LightImpact;
    }
    ~HapticPlayerTest() override { engine::Prefs::ResetForTests(); }

    // Built once on first use. The size of this table also serves as the expected count in the
    // vibration test, so a cue added here is checked there too.
    static const std::vector<Cue>& Cues() {
        static const std::vector<Cue> cues = {
            {"blood", [](HapticPlayer& h) { h.PlayBloodHaptic(); }, HapticKind::HeavyImpact},
            {"hostage", [](HapticPlayer& h) { h.PlayHostageHaptic(); }, HapticKind::Success},
            {"shot", [](HapticPlayer& h) { h.PlayShotHaptic(); }, HapticKind::RigidImpact},
            {"cash", [](HapticPlayer& h) { h.PlayCashHaptic(); }, HapticKind::LightImpact},
        };
        return cues;
    }

    engine::World world;
    Haptics* haptics = nullptr;
    HapticPlayer* player = nullptr;
};

TEST_F(HapticPlayerTest, EachCuePlaysItsOwnKindOnce) {
    for (const Cue& c : Cues()) {
        SCOPED_TRACE(c.name);
        // Emptying the log per cue makes a size of 1 mean that this cue played once, not that the
        // total so far is right.
        haptics->ClearLog();
        c.play(*player);
        // Asserted rather than expected, because the next line reads element 0.
        ASSERT_EQ(haptics->Played().size(), 1u);
        EXPECT_EQ(haptics->Played()[0].kind, c.expected);
    }
}

TEST_F(HapticPlayerTest, UnsetKindsPlayTheSelectionTick) {
    // None of its haptic fields is assigned. It shares the world's log with the fixture's player,
    // which stays idle here, so the four entries come from this object.
    HapticPlayer* unset = engine::GameObject::Create("Unset")->AddComponent<HapticPlayer>();
    for (auto play : {&HapticPlayer::PlayBloodHaptic, &HapticPlayer::PlayHostageHaptic, &HapticPlayer::PlayShotHaptic,
                      &HapticPlayer::PlayCashHaptic})
        (unset->*play)();
    ASSERT_EQ(haptics->Played().size(), 4u);
    for (const auto& cue : haptics->Played()) EXPECT_EQ(cue.kind, HapticKind::Selection);
}

TEST_F(HapticPlayerTest, TheDrawCueIsFeltAsNothing) {
    player->PlayDrawHaptic();
    // Ten frames give a cue that started late the chance to show up in the log.
    world.StepFrames(10);
    EXPECT_TRUE(haptics->Played().empty());
    EXPECT_TRUE(haptics->Pulses().empty());
}

TEST_F(HapticPlayerTest, VibrationOffSilencesEveryCueUntilItIsOnAgain) {
    struct Case {
        bool hasKey;
        int stored;
        bool felt;
    };
    // No key counts as on and so does 1, while 0 and also 2 count as off: the value is compared
    // with 1, not tested for being non-zero.
    for (auto c : {Case{false, 0, true}, Case{true, 1, true}, Case{true, 0, false}, Case{true, 2, false}}) {
        SCOPED_TRACE(testing::Message() << "stored " << (c.hasKey ? std::to_string(c.stored) : "nothing"));
        // Removes the value of the case before, so that "nothing stored" is really an absent key.
        engine::Prefs::DeleteAll();
        if (c.hasKey) engine::Prefs::SetInt(SettingsManager::PREFS_VIBRATION, c.stored);
        haptics->ClearLog();
        // The same player is used for all the cases, so each cue has to look at the setting when
        // it plays.
        for (const Cue& cue : Cues()) cue.play(*player);
        world.StepFrames(30);
        EXPECT_EQ(haptics->Played().size(), c.felt ? Cues().size() : 0u);
        if (!c.felt) {
            EXPECT_TRUE(haptics->Pulses().empty());
        }
    }
}

}  // namespace
