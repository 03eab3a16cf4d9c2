/*
 * Checks audio playback in two ways at once: the log of audio events, which holds the gain and pan
 * worked out when a sound starts, and the peak of the mixed output, which shows what is really
 * heard. The fixture uses the recording output, so sound advances with the World's frames and the
 * timings are exact. Clips hold a constant level, which makes the peak equal to the gain. A last
 * test opens a real SDL device, where wall time counts instead.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioEvent;
using engine::AudioEventKind;
using engine::AudioSource;
using engine::Vector3;

// One frame as World::StepFrames counts it, for the tests that step singly.
constexpr float kFrame = 1.0f / 60.0f;

// A clip holding one level throughout, so the mix's peak reads the gain it was played at.
std::shared_ptr<const AudioClip> Level(const std::string& name, float seconds, float level = 1.0f) {
    // One channel at 48000 samples a second, so half a second is 24000 samples of the same value.
    return std::make_shared<AudioClip>(name, 48000, 1,
                                       std::vector<float>(static_cast<size_t>(seconds * 48000), level));
}

// Returns copies, so the result stays usable after the log is cleared. Filtering by kind matters
// because a second Play on a busy source logs a Cut as well as a Play.
std::vector<AudioEvent> EventsOf(AudioEventKind kind) {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : Audio::Current().Events())
        if (e.kind == kind) out.push_back(e);
    return out;
}

class AudioSourceTest : public ::testing::Test {
  protected:
    // The Audio subsystem is added before the listener and the source that depend on it. Neither
    // object is moved here, so the source starts out at the listener's position.
    AudioSourceTest() {
        audio = world.AddSubsystem<Audio>(engine::AudioOutput::Recording);
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        listener = camera->AddComponent<engine::AudioListener>();
        engine::GameObject* manager = engine::GameObject::Create("SFX");
        source = manager->AddComponent<AudioSource>();
    }
    engine::World world;
    Audio* audio = nullptr;
    engine::AudioListener* listener = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneSharedSourceCutsOffThePreviousCue) {
    auto shot = Level("shot", 1.0f);
    auto blood = Level("blood", 0.25f);
    source->clip = shot;
    source->Play();
    world.StepFrames(10);
    ASSERT_TRUE(source->IsPlaying());
    // Assigning a clip doesn't touch the voice that is sounding; the swap happens at the next
    // Play, which cuts the shot and starts the blood cue in the same frame.
    source->clip = blood;
    source->volume = 0.5f;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(audio->PlayingVoiceCount(), 1);

    const auto& events = audio->Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, AudioEventKind::Play);
    EXPECT_EQ(events[0].clip, "shot");
    EXPECT_EQ(events[1].kind, AudioEventKind::Cut);
    EXPECT_EQ(events[1].clip, "shot");
    EXPECT_EQ(events[1].frame, events[2].frame);
    EXPECT_EQ(events[2].kind, AudioEventKind::Play);
    EXPECT_EQ(events[2].clip, "blood");
    EXPECT_FLOAT_EQ(events[2].volume, 0.5f);
    EXPECT_EQ(events[2].source, source->InstanceId());

    // The blood cue runs out after its own quarter second; the cut shot never comes back.
    world.StepFrames(16);
    EXPECT_FALSE(source->IsPlaying());
    auto ends = EventsOf(AudioEventKind::End);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].clip, "blood");
    // 86 frames have now run since the shot began, well past its full second, so a shot that had
    // gone on silently would have logged its own End by now.
    world.StepFrames(60);
    EXPECT_EQ(EventsOf(AudioEventKind::End).size(), 1u);
    EXPECT_FLOAT_EQ(audio->LastPeak(), 0.0f);
}

TEST_F(AudioSourceTest, PlayRestartsAndLengthFollowsPitch) {
    struct Case {
        float pitch;
        int framesPlaying;  // half a second of clip at 60 frames a second
    };
    // The playing time is the clip's length divided by the pitch: 0.5 s at pitch 2 lasts 0.25 s,
    // or 15 frames, and at pitch 0.5 it lasts 60.
    for (Case c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}}) {
        SCOPED_TRACE(c.pitch);
        source->clip = Level("tone", 0.5f);
        source->pitch = c.pitch;
        source->Play();
        world.StepFrames(5);
        source->Play();  // from the start again
        EXPECT_LT(source->Time(), 1e-3f);
        // Counted from the second Play. Had that call let the old voice run on, the sound would
        // end 5 frames early and fail here. The two checks bracket the end to within a frame on
        // either side.
        world.StepFrames(c.framesPlaying - 1);
        EXPECT_TRUE(source->IsPlaying());
        world.StepFrames(2);
        EXPECT_FALSE(source->IsPlaying());
        // The clip is shared data, and pitch must not change the length it reports.
        EXPECT_EQ(source->clip->Length(), 0.5f);
    }
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStopped) {
    source->clip = Level("music", 0.2f);
    source->loop = true;
    source->Play();
    // One second is five rounds of the clip. Time stays a position within the clip, and wrapping
    // round logs no End.
    world.StepFrames(60);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->Time(), 0.2f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(EventsOf(AudioEventKind::Stop).size(), 1u);
    EXPECT_TRUE(EventsOf(AudioEventKind::End).empty());
}

TEST_F(AudioSourceTest, PositionalOneShotsFallOffWithDistance) {
    listener->GetTransform().SetPosition({0, 1, 0});
    auto shot = Level("enemy_shot", 0.5f);
    struct Case {
        const char* what;
        Vector3 at;
        float volume;
        float expected;  // default roll-off: min distance 1 over distance, held beyond 500
    };
    const Case cases[] = {
        {"inside the minimum distance", {0.5f, 1, 0}, 1.0f, 1.0f},
        {"two metres", {0, 1, 2}, 1.0f, 0.5f},
        {"ten metres, half volume", {-10, 1, 0}, 0.5f, 0.05f},
        {"beyond the maximum distance", {0, 1, 1000}, 1.0f, 1.0f / 500.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the log but leaves the voices running, which the count of 5 further down relies
        // on.
        audio->ClearEvents();
        // The volume multiplies the roll-off: at ten metres and half volume it is 1/10 * 0.5 =
        // 0.05. At 1000 m the distance counts as 500, so the gain stays at 0.002 instead of
        // falling further.
        AudioSource::PlayClipAtPoint(shot, c.at, c.volume);
        auto plays = EventsOf(AudioEventKind::Play);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_NEAR(plays[0].volume, c.expected, 1e-4f);
        EXPECT_EQ(plays[0].position, c.at);
    }
    // Each one-shot is its own voice: they overlap one another and the shared source.
    source->clip = Level("blood", 0.5f);
    source->Play();
    EXPECT_EQ(audio->PlayingVoiceCount(), 5);
    // The one-shot objects go when their clip is over.
    world.StepFrames(31);
    // The clips last 30 frames, so one frame more sees the four one-shots and the shared source
    // finished.
    EXPECT_EQ(audio->PlayingVoiceCount(), 0);
    EXPECT_EQ(engine::GameObject::Find("One shot audio"), nullptr);
}

TEST_F(AudioSourceTest, LinearRollOffAndSpatialBlend) {
    struct Case {
        float distance;
        float blend;
        float expected;
    };
    // Linear from full at 1 m to silence at 11 m; the blend mixes in the unplaced level.
    const Case cases[] = {
        {0.5f, 1, 1}, {6, 1, 0.5f}, {11, 1, 0}, {20, 1, 0}, {6, 0.5f, 0.75f}, {20, 0, 1}, {8.5f, 1, 0.25f},
    };
    source->rolloffMode = engine::AudioRolloff::Linear;
    source->minDistance = 1;
    source->maxDistance = 11;
    source->clip = Level("cue", 1.0f);
    // With the range from 1 to 11, the gain at 6 m is (11 - 6) / 10 = 0.5. A blend of 0.5 averages
    // that with the full level to give 0.75, and a blend of 0 ignores the distance altogether.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m, blend " << c.blend);
        source->GetTransform().SetPosition({0, 0, c.distance});
        source->spatialBlend = c.blend;
        audio->ClearEvents();
        source->Play();
        // The log also holds a Cut from the second pass on, as the source is still busy with the
        // previous case. Should no Play be logged, at() throws and the test fails instead of
        // reading past the end.
        EXPECT_NEAR(EventsOf(AudioEventKind::Play).at(0).volume, c.expected, 1e-4f);
        // The mix carries the same gain.
        world.Step(kFrame);
        EXPECT_NEAR(audio->LastPeak(), c.expected, 1e-3f);
    }
    // Moving while it plays is heard at once.
    source->GetTransform().SetPosition({0, 0, 6});
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_NEAR(audio->LastPeak(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, DefaultRollOffIsWhatTheMixCarries) {
    struct Case {
        float distance;
        float blend;
        float
            expected;  // min distance 1 over distance, held beyond 500; the blend mixes in the unplaced level
    };
    const Case cases[] = {
        {0.5f, 1, 1}, {2, 1, 0.5f}, {4, 1, 0.25f}, {1000, 1, 1.0f / 500.0f}, {4, 0.5f, 0.625f}, {4, 0, 1},
    };
    source->clip = Level("cue", 1.0f);
    // The sounds lie to the side here, and the peak must still carry the full gain in spite of the
    // panning. At 4 m with a blend of 0.5 that is 0.5 * 1 + 0.5 * 0.25 = 0.625.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m, blend " << c.blend);
        source->GetTransform().SetPosition({c.distance, 0, 0});
        source->spatialBlend = c.blend;
        audio->ClearEvents();
        source->Play();
        EXPECT_NEAR(EventsOf(AudioEventKind::Play).at(0).volume, c.expected, 1e-4f);
        world.Step(kFrame);
        EXPECT_NEAR(audio->LastPeak(), c.expected, 1e-3f);
    }
    // The listener walking up to the sound is heard too.
    source->spatialBlend = 1;
    source->GetTransform().SetPosition({0, 0, 8});
    // The source stays at 8 and the listener moves to 4, so the distance between them is 4 and the
    // gain 1/4.
    listener->GetTransform().SetPosition({0, 0, 4});
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_NEAR(audio->LastPeak(), 0.25f, 1e-3f);
}

TEST_F(AudioSourceTest, LinearRollOffWithNoRoomCutsAtItsDistance) {
    source->rolloffMode = engine::AudioRolloff::Linear;
    source->minDistance = 2;
    // With both distances equal, the linear formula would divide by a range of zero. The roll-off
    // has to become a plain step instead: full level inside 2 m, silence beyond.
    source->maxDistance = 2;
    source->spatialBlend = 1;
    source->clip = Level("cue", 1.0f);
    for (auto [distance, expected] : {std::pair{1.0f, 1.0f}, std::pair{3.0f, 0.0f}}) {
        SCOPED_TRACE(distance);
        source->GetTransform().SetPosition({0, 0, distance});
        audio->ClearEvents();
        source->Play();
        EXPECT_NEAR(EventsOf(AudioEventKind::Play).at(0).volume, expected, 1e-4f);
        world.Step(kFrame);
        EXPECT_NEAR(audio->LastPeak(), expected, 1e-3f);
    }
}

TEST_F(AudioSourceTest, SoundsPanTowardTheirSide) {
    source->clip = Level("cue", 1.0f);
    source->spatialBlend = 1;
    source->GetTransform().SetPosition({3, 0, 0});
    source->Play();
    EXPECT_GT(EventsOf(AudioEventKind::Play).at(0).pan, 0.9f);
    // Turning the listener half round puts the same sound on its other side, so the pan changes
    // sign although the source has not moved. Pan is worked out at Play, so no frame is needed in
    // between.
    listener->GetTransform().SetEulerAngles({0, 180, 0});
    audio->ClearEvents();
    source->Play();
    EXPECT_LT(EventsOf(AudioEventKind::Play).at(0).pan, -0.9f);
}

TEST_F(AudioSourceTest, MutesAndVolumesMultiplyIntoWhatIsHeard) {
    struct Case {
        const char* what;
        bool sourceMute;
        bool groupMute;
        float groupVolume;
        float master;
        float expected;
    };
    const Case cases[] = {
        {"nothing set", false, false, 1, 1, 0.8f},
        {"source muted", true, false, 1, 1, 0},
        {"group muted", false, true, 1, 1, 0},
        {"group at half", false, false, 0.5f, 1, 0.4f},
        {"master at a quarter", false, false, 1, 0.25f, 0.2f},
        {"all together", false, false, 0.5f, 0.5f, 0.2f},
    };
    source->outputGroup = "SFX";
    source->volume = 0.8f;
    source->clip = Level("cue", 1.0f);
    // The gain is the product of source, group and master volume, so the last row is 0.8 * 0.5 *
    // 0.5 = 0.2. The settings outlast a pass, so all four are written each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source->mute = c.sourceMute;
        audio->SetGroupMuted("SFX", c.groupMute);
        audio->SetGroupVolume("SFX", c.groupVolume);
        audio->SetMasterVolume(c.master);
        audio->ClearEvents();
        source->Play();
        EXPECT_NEAR(EventsOf(AudioEventKind::Play).at(0).volume, c.expected, 1e-5f);
        world.Step(kFrame);
        EXPECT_NEAR(audio->LastPeak(), c.expected, 1e-3f);
        EXPECT_TRUE(source->IsPlaying()) << "muted voices still run their course";
    }
    // Muting a sounding voice silences it from the next frame, and unmuting needs no new Play.
    audio->SetGroupMuted("SFX", true);
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(audio->LastPeak(), 0.0f);
    audio->SetGroupMuted("SFX", false);
    world.StepFrames(2);
    // Group and master are still at a half from the last row, so the restored peak is about 0.2.
    EXPECT_GT(audio->LastPeak(), 0.1f);
    // Another group is unaffected by this one's mute.
    EXPECT_FALSE(audio->GroupMuted("Music"));
    // A group that was never set up reads as unmuted and at full volume.
    EXPECT_FLOAT_EQ(audio->GroupVolume("Music"), 1.0f);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsIt) {
    source->clip = Level("cue", 1.0f);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();  // a disabled source plays nothing
    EXPECT_FALSE(source->IsPlaying());

    source->SetEnabled(true);
    source->Play();
    // A one-shot gets a voice of its own beside the one from Play, so the source now has two.
    source->PlayOneShot(Level("extra", 1.0f), 0.5f);
    EXPECT_EQ(audio->PlayingVoiceCount(), 2);
    engine::Destroy(&source->GetGameObject());
    // Destruction takes effect with the frame, so a step is needed before the voices are counted.
    world.Step(kFrame);
    EXPECT_EQ(audio->PlayingVoiceCount(), 0);
    // One Stop came from disabling and two from the voices that ended with the object. The Play on
    // the disabled source started nothing, so it adds none.
    EXPECT_EQ(EventsOf(AudioEventKind::Stop).size(), 3u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    engine::GameObject* object = engine::GameObject::Create("Ambience");
    // Adding the component to an inactive object holds back its start, which leaves time to assign
    // the clip. Nothing sets play-on-awake here, so the test relies on it being on by default.
    object->SetActive(false);
    auto* ambience = object->AddComponent<AudioSource>();
    ambience->clip = Level("wind", 1.0f);
    EXPECT_FALSE(ambience->IsPlaying());
    object->SetActive(true);
    EXPECT_TRUE(ambience->IsPlaying());
}

TEST_F(AudioSourceTest, PausedOutputHoldsEveryVoice) {
    source->clip = Level("cue", 0.5f);
    source->Play();
    world.StepFrames(6);
    float at = source->Time();
    audio->SetPaused(true);
    // A full second passes, twice the clip's length, so a voice that kept its clock running would
    // have ended.
    world.StepFrames(60);
    EXPECT_FLOAT_EQ(source->Time(), at);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(audio->LastPeak(), 0.0f);
    audio->SetPaused(false);
    // Six frames are 0.1 s, so playback goes on from the held position without a jump.
    world.StepFrames(6);
    EXPECT_NEAR(source->Time(), at + 0.1f, 1e-3f);
}

TEST_F(AudioSourceTest, SlowMotionDoesNotSlowSound) {
    engine::Time::timeScale = 0.25f;
    source->clip = Level("cue", 0.5f);
    source->Play();
    // The 0.5 s clip lasts 30 frames of real time. If it followed the time scale of 0.25 it would
    // need 120 and would still be playing after the last step.
    world.StepFrames(29);
    EXPECT_TRUE(source->IsPlaying());
    world.StepFrames(2);
    EXPECT_FALSE(source->IsPlaying());
}

// The device output runs the same mixer from SDL's audio thread (SDL's dummy driver stands in for
// a sound card here).
TEST(AudioDevice, PlaysThroughSdlOrFallsBackToSilence) {
    test::ScopedEnvironment env;
    // Set before the Audio subsystem is created, since SDL reads the driver's name when audio is
    // started.
    env.Set("SDL_AUDIODRIVER", "dummy");
    {
        engine::World world;
        Audio* audio = world.AddSubsystem<Audio>(engine::AudioOutput::Device);
        ASSERT_EQ(audio->Output(), engine::AudioOutput::Device);
        auto* source = engine::GameObject::Create("SFX")->AddComponent<AudioSource>();
        source->clip = Level("cue", 0.05f);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        // Wall time drives the device; allow it plenty.
        for (int i = 0; i < 500 && source->IsPlaying(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            world.Step(kFrame);
        }
        EXPECT_FALSE(source->IsPlaying());
    }

    // The first World has closed with its block, so SDL can be started again under the new name. A
    // driver that doesn't exist must leave a silent output rather than make the set-up fail.
    env.Set("SDL_AUDIODRIVER", "no-such-driver");
    engine::World other;
    Audio* silent = other.AddSubsystem<Audio>(engine::AudioOutput::Device);
    EXPECT_EQ(silent->Output(), engine::AudioOutput::Silent);
}

}  // namespace
