// Sound cues: the right clip at the right volume, one cue at a time on the shared source, enemy shots
// placed in the world and overlapping, and all of it silent while the "SFX" setting is off.

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/Scripts/Managers/SettingsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Audio;
using engine::AudioEvent;
using engine::AudioEventKind;

// 24000 mono samples at 48000 Hz last half a second. That is long enough to be still sounding
// after the two or three frames the overlap and cut-off tests run, and short enough to be over
// within the 60 frames that one of them waits.
std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, 48000, 1, std::vector<float>(24000, 0.5f));  // 0.5 s
}

class SFXManagerTest : public ::testing::Test {
protected:
    // Each clip has its own name, because the tests recognise a cue by the clip name in its event.
    // The volumes differ between blood, weapon shots, explosion and enemy shot, so a cue that used
    // another group's volume would fail.
    SFXManagerTest() {
        engine::Prefs::ResetForTests();
        audio = world.AddSubsystem<Audio>(engine::AudioOutput::Recording);
        sfx = engine::GameObject::Create("SFX Manager")->AddComponent<SFXManager>();
        sfx->bloodSFX = SoundClip(Clip("blood"));
        sfx->bloodVolume = 0.8f;
        sfx->pistolSFX = SoundClip(Clip("pistol"));
        sfx->assaultRifleSFX = SoundClip(Clip("rifle"));
        sfx->smgSFX = SoundClip(Clip("smg"));
        sfx->othersSFX = SoundClip(Clip("others"));
        sfx->shotVolume = 0.6f;
        sfx->explosionSFX = SoundClip(Clip("explosion"));
        sfx->explosionVolume = 0.9f;
        sfx->enemyShotSFX = SoundClip(Clip("enemy shot"));
        sfx->enemyShotVolume = 0.7f;
    }
    ~SFXManagerTest() override { engine::Prefs::ResetForTests(); }

    // Copies the events of one kind and keeps their recorded order, which lets a test match the
    // first and second event to the first and second call.
    std::vector<AudioEvent> Events(AudioEventKind kind) const {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : audio->Events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // Events name their source by instance id, so this is the value that tells a cue on the
    // manager's own source from one on a separate object.
    uint64_t SharedSource() const { return sfx->Source()->InstanceId(); }

    engine::World world;
    Audio* audio = nullptr;
    SFXManager* sfx = nullptr;
};

struct Cue {
    const char* name;
    std::function<void(SFXManager&)> play;
    const char* clip;
    float volume;
};

// Lists the cues that share the manager's source; the enemy shot is left out because it plays on
// an object of its own. The value 9 matches none of the weapon kinds listed here and must fall
// back to the "others" clip at the shot volume.
const std::vector<Cue>& SharedCues() {
    static const std::vector<Cue> cues = {
        {"blood", [](SFXManager& s) { s.PlayBloodSFX(); }, "blood", 0.8f},
        {"pistol shot", [](SFXManager& s) { s.PlayShotSFX(WeaponType::PISTOL); }, "pistol", 0.6f},
        {"rifle shot", [](SFXManager& s) { s.PlayShotSFX(WeaponType::ASSAULT_RIFLE); }, "rifle", 0.6f},
        {"smg shot", [](SFXManager& s) { s.PlayShotSFX(WeaponType::SMG); }, "smg", 0.6f},
        {"others shot", [](SFXManager& s) { s.PlayShotSFX(WeaponType::OTHERS); }, "others", 0.6f},
        {"unnamed weapon kind", [](SFXManager& s) { s.PlayShotSFX(static_cast<WeaponType>(9)); }, "others", 0.6f},
        {"explosion", [](SFXManager& s) { s.PlayExplosionSFX(); }, "explosion", 0.9f},
    };
    return cues;
}

TEST_F(SFXManagerTest, EachCuePlaysItsClipOnceOnTheSharedSource) {
    for (const Cue& c : SharedCues()) {
        SCOPED_TRACE(c.name);
        audio->ClearEvents();
        c.play(*sfx);
        // One frame runs before the events are read, so a second play started during that frame
        // would break the count of one.
        world.Step(1.0f / 60.0f);
        auto plays = Events(AudioEventKind::Play);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].clip, c.clip);
        EXPECT_EQ(plays[0].source, SharedSource());
        EXPECT_NEAR(plays[0].volume, c.volume, 1e-5f);
        EXPECT_FALSE(plays[0].loop);
        // The half-second clip would still be sounding after a single frame. Stopping it lets the
        // next cue start on an idle source instead of cutting this one off.
        sfx->Source()->Stop();
    }
}

// The blood cue starts three frames into the smg clip. The cut must name the old clip, and one
// remaining voice shows that the new cue replaced it rather than joined it.
TEST_F(SFXManagerTest, ANewCueCutsOffTheOneStillPlaying) {
    sfx->PlayShotSFX(WeaponType::SMG);
    world.StepFrames(3);
    sfx->PlayBloodSFX();
    world.StepFrames(3);

    auto cuts = Events(AudioEventKind::Cut);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].clip, "smg");
    EXPECT_EQ(audio->PlayingVoiceCount(), 1);
    EXPECT_EQ(sfx->Source()->clip->Name(), "blood");
}

// Three voices are expected at once: the blood cue on the shared source and one for each enemy
// shot. The two shots must differ in source from each other as well, or the second would have cut
// off the first.
TEST_F(SFXManagerTest, EnemyShotsArePlacedInTheWorldAndOverlapEverything) {
    sfx->PlayBloodSFX();
    const engine::Vector3 guardA{4, 0, 10}, guardB{-6, 1, 3};
    sfx->PlayEnemyShotSFX(guardA);
    sfx->PlayEnemyShotSFX(guardB);
    world.StepFrames(2);

    EXPECT_TRUE(Events(AudioEventKind::Cut).empty()) << "no cue was cut off";
    EXPECT_EQ(audio->PlayingVoiceCount(), 3);
    EXPECT_TRUE(sfx->Source()->IsPlaying());
    std::vector<AudioEvent> shots;
    for (const AudioEvent& e : Events(AudioEventKind::Play))
        if (e.clip == "enemy shot") shots.push_back(e);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NE(shots[0].source, SharedSource());
    EXPECT_NE(shots[0].source, shots[1].source);
    // Relies on the play events coming in call order, guardA before guardB.
    EXPECT_EQ(shots[0].position, guardA);
    EXPECT_EQ(shots[1].position, guardB);

    // The one-shot objects go once their clip is over.
    world.StepFrames(60);
    EXPECT_EQ(audio->PlayingVoiceCount(), 0);
    EXPECT_EQ(engine::GameObject::Find("One shot audio"), nullptr);
}

// While the setting is 0 the whole event list has to stay empty, not only the plays. The same
// manager then sounds again after the value changes, so the setting must be read per cue and not
// kept from start-up.
TEST_F(SFXManagerTest, SoundOffSilencesEveryCueAndOnAgainNeedsNoRestart) {
    engine::Prefs::SetInt(SettingsManager::PREFS_SFX, 0);
    for (const Cue& c : SharedCues()) c.play(*sfx);
    sfx->PlayEnemyShotSFX({1, 2, 3});
    world.StepFrames(2);
    EXPECT_TRUE(audio->Events().empty());

    engine::Prefs::SetInt(SettingsManager::PREFS_SFX, 1);
    sfx->PlayExplosionSFX();
    sfx->PlayEnemyShotSFX({1, 2, 3});
    world.StepFrames(1);
    // Counts from the start of the test: the silenced cues recorded nothing, so the two plays are
    // the explosion and the enemy shot.
    EXPECT_EQ(Events(AudioEventKind::Play).size(), 2u);
}

// Covers an unset clip on the shared source (explosion, others shot) and on a placed one (enemy
// shot). The blood cue is the one play recorded, and it must go on: a cue without a clip may not
// stop the source first.
TEST_F(SFXManagerTest, UnsetClipsPlayNothingAndLeaveTheCurrentCue) {
    sfx->PlayBloodSFX();
    sfx->explosionSFX = {};
    sfx->enemyShotSFX = {};
    sfx->othersSFX = {};
    sfx->PlayExplosionSFX();
    sfx->PlayEnemyShotSFX({0, 0, 0});
    sfx->PlayShotSFX(WeaponType::OTHERS);
    world.StepFrames(1);
    EXPECT_EQ(Events(AudioEventKind::Play).size(), 1u);
    EXPECT_TRUE(Events(AudioEventKind::Cut).empty());
    EXPECT_TRUE(sfx->Source()->IsPlaying());
}

}  // namespace
