/*
 * Plays the duel's cues by two routes. Slash, shot and kick go through PlayShared() on one
 * AudioSource that Awake() adds, while the grunt is played at a world position and needs no source
 * of its own. Callers reach the manager through instance, which Awake() sets.
 */
#include "game/Scripts/_PVP/SFXManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Fields.h"

namespace Duel {

void SFXManager::Describe(engine::Fields<SFXManager>& f) {
    f.Field("slashSFX", &SFXManager::slashSFX);
    f.Field("shotSFX", &SFXManager::shotSFX);
    f.Field("kickSFX", &SFXManager::kickSFX);
    f.Field("enemyGruntSFX", &SFXManager::enemyGruntSFX);
    f.Field("slashVolume", &SFXManager::slashVolume, 1.0f);
    f.Field("shotVolume", &SFXManager::shotVolume, 1.0f);
    f.Field("kickVolume", &SFXManager::kickVolume, 1.0f);
    f.Field("enemyGruntVolume", &SFXManager::enemyGruntVolume, 1.0f);
}

void SFXManager::Awake() {
    // With several managers, the last one to wake is the one callers get.
    instance = this;
    engine::AudioSource* source = GetGameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    _audioSource = source;
}

engine::AudioSource* SFXManager::Source() const { return _audioSource.Get(); }

void SFXManager::PlaySlashSFX() { PlayShared(slashSFX, slashVolume); }
void SFXManager::PlayShotSFX() { PlayShared(shotSFX, shotVolume); }
void SFXManager::PlayKickSFX() { PlayShared(kickSFX, kickVolume); }

void SFXManager::PlayEnemyGruntSFX(const engine::Vector3& position) {
    // A cue with no clip assigned is silently skipped.
    if (!enemyGruntSFX) return;
    engine::AudioSource::PlayClipAtPoint(enemyGruntSFX.clip, position, enemyGruntVolume);
}

void SFXManager::PlayShared(const SoundClip& sound, float volume) {
    engine::AudioSource* source = _audioSource.Get();
    if (!sound || !source) return;
    // Clip and volume are both replaced on each cue, so one cue's volume never carries over to the
    // next.
    source->clip = sound.clip;
    source->volume = volume;
    source->Play();
}

}  // namespace Duel
