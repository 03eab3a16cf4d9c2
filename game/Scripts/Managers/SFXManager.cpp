/*
 * Pairs each cue with a clip and a volume and passes them to PlayShared, which loads them into the
 * single source made in Awake; enemy shots go to PlayClipAtPoint with a position instead. Both
 * paths read the sound setting at the moment of the call, so a change of the setting counts from
 * the next cue on.
 */
#include "game/Scripts/Managers/SFXManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Managers/SettingsManager.h"

void SFXManager::Describe(engine::Fields<SFXManager>& f) {
    f.Field("bloodSFX", &SFXManager::bloodSFX);
    f.Field("bloodVolume", &SFXManager::bloodVolume, 1.0f);
    f.Field("pistolSFX", &SFXManager::pistolSFX);
    f.Field("assaultRifleSFX", &SFXManager::assaultRifleSFX);
    f.Field("smgSFX", &SFXManager::smgSFX);
    f.Field("othersSFX", &SFXManager::othersSFX);
    f.Field("shotVolume", &SFXManager::shotVolume, 1.0f);
    f.Field("explosionSFX", &SFXManager::explosionSFX);
    f.Field("explosionVolume", &SFXManager::explosionVolume, 1.0f);
    f.Field("enemyShotSFX", &SFXManager::enemyShotSFX);
    f.Field("enemyShotVolume", &SFXManager::enemyShotVolume, 1.0f);
}

void SFXManager::Awake() {
    instance = this;
    // The source is added in code, so the object needs none set up beforehand. Before Awake has
    // run, _audioSource is empty and PlayShared returns without a sound.
    engine::AudioSource* source = GetGameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    _audioSource = source;
}

engine::AudioSource* SFXManager::Source() const { return _audioSource.Get(); }

void SFXManager::PlayBloodSFX() { PlayShared(bloodSFX, bloodVolume); }

void SFXManager::PlayShotSFX(WeaponType weaponType) {
    switch (weaponType) {
        case WeaponType::PISTOL: PlayShared(pistolSFX, shotVolume); break;
        case WeaponType::ASSAULT_RIFLE: PlayShared(assaultRifleSFX, shotVolume); break;
        case WeaponType::SMG: PlayShared(smgSFX, shotVolume); break;
        // A weapon type without a case of its own uses othersSFX.
        default: PlayShared(othersSFX, shotVolume); break;
    }
}

void SFXManager::PlayExplosionSFX() { PlayShared(explosionSFX, explosionVolume); }

void SFXManager::PlayEnemyShotSFX(const engine::Vector3& position) {
    if (!SettingsManager::SFXEnabled() || !enemyShotSFX) return;
    engine::AudioSource::PlayClipAtPoint(enemyShotSFX.clip, position, enemyShotVolume);
}

void SFXManager::PlayShared(const SoundClip& sound, float volume) {
    // Tested before the source is touched, so a cue that cannot play leaves the clip now sounding
    // alone.
    if (!SettingsManager::SFXEnabled() || !sound) return;
    engine::AudioSource* source = _audioSource.Get();
    if (!source) return;
    source->clip = sound.clip;
    source->volume = volume;
    source->Play();
}
