#pragma once
// The duel's sound cues. All but the grunt play on one shared source, so a new cue cuts off the one
// before; the grunt is a one-shot at the victim. The duel's sounds ignore the sound setting.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "game/Scripts/Utilities/SoundClip.h"

namespace engine {
template <typename T>
class Fields;
class AudioSource;
}  // namespace engine

namespace Duel {

class SFXManager : public engine::Behaviour {
  public:
    static inline engine::Ref<SFXManager> instance;

    SoundClip slashSFX;
    SoundClip shotSFX;
    SoundClip kickSFX;
    SoundClip enemyGruntSFX;
    float slashVolume = 1.0f;
    float shotVolume = 1.0f;
    float kickVolume = 1.0f;
    float enemyGruntVolume = 1.0f;

    static void Describe(engine::Fields<SFXManager>& f);

    void Awake() override;

    void PlaySlashSFX();
    void PlayShotSFX();
    void PlayKickSFX();
    void PlayEnemyGruntSFX(const engine::Vector3& position);

    engine::AudioSource* Source() const;

  private:
    void PlayShared(const SoundClip& sound, float volume);

    engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace Duel
