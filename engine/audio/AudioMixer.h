#pragma once
// Adds playing voices into a stereo float stream at the output rate. Safe to call from the audio
// device's thread (Mix) and the main thread (everything else) at once.

#include "engine/audio/AudioClip.h"

#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioMixer {
  public:
    explicit AudioMixer(int outputRate);

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float gainLeft = 1.0f;
        float gainRight = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    int OutputRate() const { return _rate; }
    // Returns the voice's id (never 0).
    int Start(const Voice& voice);
    void Stop(int id);
    // Gains glide to the new values over the next block, so changes do not click.
    void Update(int id, float gainLeft, float gainRight, float pitch, bool loop);
    bool Active(int id) const;
    // Seconds into the clip; 0 for a voice that is not playing.
    float Position(int id) const;
    int ActiveCount() const;
    // Voices that reached their end since the last call, oldest first.
    std::vector<int> TakeFinished();

    void SetPaused(bool paused);
    // Overwrites `frames` stereo frames (2 * frames floats).
    void Mix(float* out, int frames);

  private:
    struct Playing {
        int id;
        Voice voice;
        double cursor = 0.0;  // in clip frames
        float currentLeft, currentRight;
    };
    mutable std::mutex _mutex;
    int _rate;
    int _nextId = 1;
    bool _paused = false;
    std::vector<Playing> _voices;
    std::vector<int> _finished;
};

}  // namespace engine
