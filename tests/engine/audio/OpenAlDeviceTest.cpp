// The library's own mix in two channels, as the device output hears it.

#include "engine/audio/OpenAlDevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::AudioClip;
using engine::OpenAlDevice;
using engine::Vector3;

struct Ears {
    float left = 0.0f, right = 0.0f;
};

// Takes the loudest absolute sample in each ear over one rendered block. Frames are interleaved,
// left at even indices and right at odd ones, so 480 frames fill 960 floats, 10 ms at 48000 Hz.
Ears Listen(OpenAlDevice& mix, int frames = 480) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mix.Render(out.data(), frames);
    Ears e;
    for (int i = 0; i < frames; ++i) {
        e.left = std::max(e.left, std::abs(out[i * 2]));
        e.right = std::max(e.right, std::abs(out[i * 2 + 1]));
    }
    return e;
}

// A mono clip held at full scale, so a rendered peak shows the gain directly, with no waveform
// phase to allow for.
std::shared_ptr<const AudioClip> Level(float seconds) {
    return std::make_shared<AudioClip>("level", 48000, 1,
                                       std::vector<float>(static_cast<size_t>(seconds * 48000), 1.0f));
}

TEST(OpenAlDevice, PlacedSoundsComeFromTheirSideOfTheListener) {
    std::string error;
    auto mix = OpenAlDevice::Open(48000, 2, error);
    ASSERT_TRUE(mix) << error;
    ASSERT_EQ(mix->Channels(), 2);
    struct Case {
        const char* what;
        Vector3 at;
        Vector3 facing;
        int side;  // +1 right louder, -1 left louder, 0 even
    };
    // With y up and the listener facing +z, +x is on the right. Facing back swaps the ears, and
    // facing +x puts +z on the left.
    const Case cases[] = {
        {"to the right", {3, 0, 0}, Vector3::forward, 1},
        {"to the left", {-3, 0, 0}, Vector3::forward, -1},
        {"ahead", {0, 0, 3}, Vector3::forward, 0},
        {"to the right, listener turned round", {3, 0, 0}, Vector3::back, -1},
        {"ahead, listener turned to the right", {0, 0, 3}, Vector3::right, -1},
    };
    auto clip = Level(1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mix->SetListener(Vector3::zero, c.facing, Vector3::up, 1.0f);
        OpenAlDevice::Voice v;
        v.placed = true;
        v.position = c.at;
        int id = mix->Start(clip, v);
        Ears e = Listen(*mix);
        ASSERT_GT(e.left + e.right, 0.1f);
        // The 0.2 margin keeps small differences from counting as a side: 0.6 against 0.5 is even,
        // 0.8 against 0.5 is not.
        const int heard = e.right > e.left + 0.2f ? 1 : e.left > e.right + 0.2f ? -1 : 0;
        EXPECT_EQ(heard, c.side) << "left " << e.left << ", right " << e.right;
        // The clip lasts a second and Listen takes 10 ms of it, so without the stop this voice
        // would sound into the next case.
        mix->Stop(id);
    }
}

TEST(OpenAlDevice, VoicesEndOnTheMixAndReportOnce) {
    std::string error;
    auto mix = OpenAlDevice::Open(48000, 1, error);
    ASSERT_TRUE(mix) << error;
    int shortVoice = mix->Start(Level(0.01f), {});
    OpenAlDevice::Voice looped;
    looped.loop = true;
    int loopVoice = mix->Start(Level(0.01f), looped);
    // A clip with no samples still gets an id, but is finished at once: it is missing from the
    // active count and reported before anything is rendered.
    int empty = mix->Start(std::make_shared<AudioClip>("empty", 48000, 1, std::vector<float>{}), {});
    EXPECT_EQ(mix->ActiveCount(), 2);
    EXPECT_EQ(mix->TakeFinished(), std::vector<int>{empty});
    EXPECT_TRUE(mix->Active(shortVoice));
    EXPECT_GT(mix->RenderPeak(960), 0.9f);  // twice the short clip
    EXPECT_FALSE(mix->Active(shortVoice));
    EXPECT_TRUE(mix->Active(loopVoice));
    EXPECT_EQ(mix->TakeFinished(), std::vector<int>{shortVoice});
    EXPECT_TRUE(mix->TakeFinished().empty());
    mix->Stop(loopVoice);
    EXPECT_EQ(mix->ActiveCount(), 0);
    EXPECT_FLOAT_EQ(mix->RenderPeak(480), 0.0f);
}

TEST(OpenAlDevice, ACrowdsVolleyHasAVoiceForEveryShot) {
    std::string error;
    auto mix = OpenAlDevice::Open(48000, 1, error);
    ASSERT_TRUE(mix) << error;
    auto clip = Level(0.5f);
    // Nothing is rendered in between, so no voice can run out: 600 starts must leave 600 active
    // and none finished.
    for (int i = 0; i < 600; ++i) mix->Start(clip, {});
    EXPECT_EQ(mix->ActiveCount(), 600);
    EXPECT_TRUE(mix->TakeFinished().empty());
}

}  // namespace
