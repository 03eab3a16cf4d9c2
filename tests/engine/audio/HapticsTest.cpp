/*
 * Plays haptic kinds against the haptics subsystem of a fresh world and checks what it logs: one
 * entry per request, and one pulse per tap of the kind's pattern. A request logs its first pulse
 * at once, and the later ones appear as the world is stepped, so the tests step frames before
 * counting. Time runs on the real clock, not the scaled one. The name lookup and the pattern table
 * are also checked, without a world.
 */
#include "engine/audio/Haptics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::HapticKind;
using engine::Haptics;

// Indexed by 0 to kHapticKindCount - 1 in KindsFeelDistinct, so it needs at least that many
// entries. A new kind has to be added here as well.
constexpr HapticKind kAll[] = {
    HapticKind::Selection,   HapticKind::Success,     HapticKind::Warning,
    HapticKind::Failure,     HapticKind::LightImpact, HapticKind::MediumImpact,
    HapticKind::HeavyImpact, HapticKind::RigidImpact, HapticKind::SoftImpact,
};

TEST(Haptics, EachKindIsRecordedOnceWithItsWholePattern) {
    engine::World world;
    Haptics& haptics = Haptics::Current();
    for (HapticKind kind : kAll) {
        SCOPED_TRACE(engine::HapticKindName(kind));
        haptics.ClearLog();
        haptics.Play(kind);
        ASSERT_EQ(haptics.Played().size(), 1u);
        EXPECT_EQ(haptics.Played()[0].kind, kind);
        // 60 frames are one second, long enough for the delayed pulses of a pattern to be logged
        // before they are counted.
        world.StepFrames(60);
        const auto& pattern = Haptics::PatternOf(kind);
        ASSERT_EQ(haptics.Pulses().size(), pattern.size());
        for (size_t i = 0; i < pattern.size(); ++i) {
            EXPECT_EQ(haptics.Pulses()[i].kind, kind);
            EXPECT_EQ(haptics.Pulses()[i].pulse.milliseconds, pattern[i].milliseconds);
            EXPECT_FALSE(haptics.Pulses()[i].felt) << "the recording output reaches no controller";
        }
    }
}

TEST(Haptics, KindsFeelDistinct) {
    for (int i = 0; i < engine::kHapticKindCount; ++i)
        for (int j = i + 1; j < engine::kHapticKindCount; ++j) {
            const auto& a = Haptics::PatternOf(kAll[i]);
            const auto& b = Haptics::PatternOf(kAll[j]);
            bool same = a.size() == b.size();
            // Patterns of different length start with same as false, so the loop never runs and
            // cannot index past the shorter one.
            for (size_t k = 0; same && k < a.size(); ++k)
                same = a[k].lowFrequency == b[k].lowFrequency && a[k].highFrequency == b[k].highFrequency &&
                       a[k].milliseconds == b[k].milliseconds;
            EXPECT_FALSE(same) << engine::HapticKindName(kAll[i]) << " and "
                               << engine::HapticKindName(kAll[j]);
        }
}

TEST(Haptics, LaterPulsesFollowRealTimeEvenInSlowMotion) {
    engine::World world;
    Haptics& haptics = Haptics::Current();
    // On scaled time 0.133 s would count as only 0.0133 s, and the second tap at 0.12 s would
    // still be missing below.
    engine::Time::timeScale = 0.1f;
    haptics.Play(HapticKind::Failure);  // taps at 0, 0.12 and 0.24 s
    EXPECT_EQ(haptics.Pulses().size(), 1u);
    world.StepFrames(6);  // 0.1 s
    EXPECT_EQ(haptics.Pulses().size(), 1u);
    world.StepFrames(2);  // 0.133 s
    EXPECT_EQ(haptics.Pulses().size(), 2u);
    world.StepFrames(7);  // 0.25 s
    EXPECT_EQ(haptics.Pulses().size(), 3u);
    // The tap due at 0.24 s lands on the first frame past it, frame 15 at 0.25 s, so the check
    // allows about one frame of slack.
    EXPECT_NEAR(haptics.Pulses()[2].time - haptics.Pulses()[0].time, 0.25f, 0.02f);
}

TEST(Haptics, NamesReadBackAsKinds) {
    for (HapticKind kind : kAll) EXPECT_EQ(engine::HapticKindFromName(engine::HapticKindName(kind)), kind);
    EXPECT_EQ(engine::HapticKindFromName("Rumble"), std::nullopt);
    EXPECT_EQ(engine::HapticKindFromName("mediumimpact"), std::nullopt);
    EXPECT_EQ(static_cast<HapticKind>(0), HapticKind::Selection);
}

TEST(Haptics, ControllerOutputWithoutAControllerOnlyLogs) {
    engine::World world;
    Haptics* haptics = world.AddSubsystem<Haptics>(engine::HapticOutput::Controller);
    EXPECT_FALSE(haptics->ControllerPresent());
    haptics->Play(HapticKind::HeavyImpact);
    ASSERT_EQ(haptics->Pulses().size(), 1u);
    EXPECT_FALSE(haptics->Pulses()[0].felt);
}

}  // namespace
