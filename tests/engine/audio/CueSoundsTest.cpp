// The synthesised cue sounds the build writes: every cue the game names is there and usable.

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

struct Cue {
    const char* name;
    float minSeconds, maxSeconds;
};

// Swings, hits, a shot per weapon kind, pickups, explosions, buttons, stingers and the duel's cues.
const Cue kCues[] = {
    {"sword_swing_1", 0.15f, 0.6f}, {"sword_swing_2", 0.15f, 0.6f},     {"blood_hit", 0.1f, 0.6f},
    {"shot_pistol", 0.1f, 0.6f},    {"shot_assault_rifle", 0.1f, 0.6f}, {"shot_smg", 0.1f, 0.6f},
    {"shot_others", 0.1f, 0.6f},    {"enemy_shot", 0.1f, 0.6f},         {"pickup_cash", 0.1f, 0.8f},
    {"pickup_item", 0.1f, 0.8f},    {"explosion", 0.8f, 2.5f},          {"button_click", 0.02f, 0.2f},
    {"win_stinger", 0.6f, 2.5f},    {"fail_stinger", 0.6f, 2.5f},       {"duel_slash", 0.15f, 0.8f},
    {"duel_kick", 0.1f, 0.6f},      {"duel_grunt", 0.15f, 0.8f},
};

std::shared_ptr<const engine::AudioClip> Load(const char* name) {
    return engine::AudioClip::LoadWav(std::filesystem::path(RAZORLINE_CUE_DIR) /
                                      (std::string(name) + ".wav"));
}

TEST(CueSounds, EveryCueIsAudibleCleanAndOfItsLength) {
    for (const Cue& c : kCues) {
        SCOPED_TRACE(c.name);
        auto clip = Load(c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GE(clip->Length(), c.minSeconds);
        EXPECT_LE(clip->Length(), c.maxSeconds);
        float peak = 0, energy = 0;
        for (float s : clip->Samples()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
            energy += s * s;
        }
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(std::sqrt(energy / clip->Samples().size()), 0.02f) << "more than a click";
        // Ends in silence, so cutting off at the end of the clip does not click.
        EXPECT_LT(std::abs(clip->Samples().back()), 0.01f);
    }
}

TEST(CueSounds, WeaponKindsSoundDifferent) {
    const char* shots[] = {"shot_pistol", "shot_assault_rifle", "shot_smg", "shot_others"};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            auto a = Load(shots[i]), b = Load(shots[j]);
            ASSERT_TRUE(a && b);
            EXPECT_NE(a->Samples(), b->Samples()) << shots[i] << " and " << shots[j];
        }
}

}  // namespace
