#pragma once
// Plays clips from its object. Its main voice is what Play starts: a new Play cuts off the one
// before, so one source gives one cue at a time. PlayOneShot and PlayClipAtPoint add voices that
// overlap everything. Fields are read every frame, so changing volume or position while a clip
// plays is heard at once.

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AudioRolloff {
    Logarithmic,  // minDistance / distance, held at its value at maxDistance beyond it
    Linear,       // full at minDistance, falling in a straight line to silence at maxDistance
};

class AudioSource : public Behaviour {
  public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed; 0 holds the voice still
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;    // plays `clip` whenever the source is enabled
    float spatialBlend = 0.0f;  // 0: heard the same everywhere; 1: fully placed in the world
    AudioRolloff rolloffMode = AudioRolloff::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    std::string outputGroup;  // a mixer group ("SFX", "Music"); empty plays straight to the master

    // Restarts `clip` from its beginning on the main voice.
    void Play();
    void Stop();  // the main voice and every one-shot
    void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1.0f);
    // The main voice is sounding (paused output still counts).
    bool IsPlaying() const;
    // Seconds into the main voice's clip.
    float Time() const;

    // A new object at `position` with a fully positional source that plays `shot` once and is
    // destroyed when the clip is over.
    static void PlayClipAtPoint(std::shared_ptr<const AudioClip> shot, const Vector3& position,
                                float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Audio;
    int _voice = 0;
    std::vector<int> _oneShots;
};

}  // namespace engine
