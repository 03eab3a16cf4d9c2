// The duel's cues: each sound on the shared source (the grunt a one-shot at its place), played whatever
// the sound setting; the sword-hit vibration only while vibration is on.

#include "game/Scripts/_PVP/HapticPlayer.h"
#include "game/Scripts/_PVP/SFXManager.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Managers/SettingsManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::AudioEvent;
using engine::AudioEventKind;

// Tests the duel's sounds and vibration by reading what the audio and haptics subsystems recorded.
// The fixture builds one object with both cue components and gives each sound its own short
// synthetic clip and volume, so a mixed-up cue shows in the recorded name or loudness. A test
// clears the log, triggers a cue and reads the log back; sounds are read after a world step,
// vibration right after the call. The settings are switched in between to show which cue obeys
// them.
std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, 48000, 1, std::vector<float>(24000, 0.5f));
}

class DuelCuesTest : public ::testing::Test {
  protected:
    DuelCuesTest() {
        // Preferences are cleared here and again in the destructor, so no stored value passes from
        // one test to the next.
        engine::Prefs::ResetForTests();
        // Both subsystems are in place before the components that use them are added.
        audio = world.AddSubsystem<engine::Audio>(engine::AudioOutput::Recording);
        haptics = world.AddSubsystem<engine::Haptics>(engine::HapticOutput::Recording);
        engine::GameObject* o = engine::GameObject::Create("Duel Cues");
        sfx = o->AddComponent<Duel::SFXManager>();
        sfx->slashSFX = SoundClip(Clip("slash"));
        sfx->shotSFX = SoundClip(Clip("shot"));
        sfx->kickSFX = SoundClip(Clip("kick"));
        sfx->enemyGruntSFX = SoundClip(Clip("grunt"));
        sfx->slashVolume = 0.9f;
        sfx->shotVolume = 0.7f;
        sfx->kickVolume = 0.8f;
        sfx->enemyGruntVolume = 0.6f;
        vibration = o->AddComponent<Duel::HapticPlayer>();
        vibration->swordHitHaptic = engine::HapticKind::HeavyImpact;
    }
    ~DuelCuesTest() override { engine::Prefs::ResetForTests(); }

    // Filters the log down to the starts of sounds, so that other kinds of audio event do not
    // disturb the counts.
    std::vector<AudioEvent> Plays() const {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : audio->Events())
            if (e.kind == AudioEventKind::Play) out.push_back(e);
        return out;
    }

    engine::World world;
    engine::Audio* audio = nullptr;
    engine::Haptics* haptics = nullptr;
    Duel::SFXManager* sfx = nullptr;
    Duel::HapticPlayer* vibration = nullptr;
};

TEST_F(DuelCuesTest, EachSoundPlaysOnceWhateverTheSoundSetting) {
    struct Cue {
        const char* name;
        std::function<void(Duel::SFXManager&)> play;
        const char* clip;
        float volume;
        // True when the sound must come from the manager's own source, false when it must come
        // from another one.
        bool shared;
    };
    const Cue cues[] = {
        {"slash", [](Duel::SFXManager& s) { s.PlaySlashSFX(); }, "slash", 0.9f, true},
        {"shot", [](Duel::SFXManager& s) { s.PlayShotSFX(); }, "shot", 0.7f, true},
        {"kick", [](Duel::SFXManager& s) { s.PlayKickSFX(); }, "kick", 0.8f, true},
        {"grunt", [](Duel::SFXManager& s) { s.PlayEnemyGruntSFX({0, 0, 0}); }, "grunt", 0.6f, false},
    };
    for (bool sfxOn : {true, false}) {
        SettingsManager::SetSFXEnabled(sfxOn);
        for (const Cue& c : cues) {
            SCOPED_TRACE(std::string(c.name) + (sfxOn ? ", sound on" : ", sound off"));
            // Cleared before each cue, so a count of 1 belongs to this cue alone and not to those
            // before it.
            audio->ClearEvents();
            c.play(*sfx);
            world.Step(1.0f / 60.0f);
            auto plays = Plays();
            // Stops before plays[0] is read from an empty list.
            ASSERT_EQ(plays.size(), 1u);
            EXPECT_EQ(plays[0].clip, c.clip);
            // Works both ways: the first three cues have to match the shared source's id, and the
            // grunt, played at a position, must not.
            EXPECT_EQ(plays[0].source == sfx->Source()->InstanceId(), c.shared);
            if (c.shared) {
                EXPECT_NEAR(plays[0].volume, c.volume, 1e-5f);
            }
        }
    }
    audio->ClearEvents();
    // Emptied after the loop, since the kick cue there still needs its clip. The call must then
    // pass quietly.
    sfx->kickSFX = {};
    sfx->PlayKickSFX();
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(Plays().empty()) << "an unset clip plays nothing";
}

TEST_F(DuelCuesTest, TheSwordHitVibratesOnlyWhileVibrationIsOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        SettingsManager::SetVibrationEnabled(on);
        haptics->ClearLog();
        vibration->PlaySwordHitHaptic();
        // Vibration on expects one entry and off expects none; the assertion also protects the
        // index below.
        ASSERT_EQ(haptics->Played().size(), on ? 1u : 0u);
        if (on) {
            EXPECT_EQ(haptics->Played()[0].kind, engine::HapticKind::HeavyImpact);
        }
    }
}

}  // namespace
