#pragma once
// The run's sound cues. Every cue but the enemy shot plays on one shared source, so a new cue cuts off
// the one before; enemy shots are separate positional one-shots that overlap everything. All of them
// are silent while the "SFX" setting is off.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "game/Scripts/Entities/WeaponType.h"
#include "game/Scripts/Utilities/SoundClip.h"

namespace engine {
template <typename T>
class Fields;
class AudioSource;
}

class SFXManager : public engine::Behaviour {
public:
    static inline engine::Ref<SFXManager> instance;

    SoundClip bloodSFX;
    float bloodVolume = 1.0f;  // 0..1
    SoundClip pistolSFX;
    SoundClip assaultRifleSFX;
    SoundClip smgSFX;
    SoundClip othersSFX;
    float shotVolume = 1.0f;
    SoundClip explosionSFX;
    float explosionVolume = 1.0f;
    SoundClip enemyShotSFX;
    float enemyShotVolume = 1.0f;

    static void Describe(engine::Fields<SFXManager>& f);

    void PlayBloodSFX();
    void PlayShotSFX(WeaponType weaponType);
    void PlayExplosionSFX();
    void PlayEnemyShotSFX(const engine::Vector3& position);

    // The shared source every cue but the enemy shot plays on.
    engine::AudioSource* Source() const;

    void Awake() override;

private:
    void PlayShared(const SoundClip& sound, float volume);

    engine::Ref<engine::AudioSource> _audioSource;
};
