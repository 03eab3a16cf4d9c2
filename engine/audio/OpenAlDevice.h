#pragma once
// The sound library behind Audio: one library source per voice, clips held as library buffers, all
// mixed by the library's loopback device when asked. Headless runs ask once a frame, so sound
// advances on frame time; the platform output asks from its own thread.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class OpenAlDevice {
  public:
    // How a voice is heard, in our own axes (converted for the library inside).
    struct Voice {
        float gain = 1.0f;  // volume, mute and group; the distance model comes on top
        float pitch = 1.0f;
        bool loop = false;
        bool placed = false;  // false: heard the same everywhere
        Vector3 position;
        AudioRolloff rolloff = AudioRolloff::Logarithmic;
        float minDistance = 1.0f;
        float maxDistance = 500.0f;
        float rolloffFactor = 1.0f;  // 0 leaves the distance out
    };

    // Float samples of `channels` (1 or 2) at `rate`. One channel hears every sound at its gain
    // wherever it stands, so a mix's peak reads the gain. nullptr, and `error` says why, when the
    // library has no loopback device.
    static std::unique_ptr<OpenAlDevice> Open(int rate, int channels, std::string& error);
    ~OpenAlDevice();
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    // Returns the voice's id (never 0).
    int Start(const std::shared_ptr<const AudioClip>& clip, const Voice& voice);
    void Update(int id, const Voice& voice);
    void Stop(int id);
    bool Active(int id) const;
    // Seconds into the clip; 0 for a voice that is not playing.
    float Position(int id) const;
    int ActiveCount() const;
    // Voices that reached their end since the last call, oldest first.
    std::vector<int> TakeFinished();

    void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up, float gain);
    int Channels() const;
    // Overwrites `frames` frames (frames * Channels() floats); safe from the output's thread.
    void Render(float* out, int frames);
    // Mixes `frames` frames into a scratch buffer and returns the loudest sample.
    float RenderPeak(int frames);

  private:
    struct State;
    explicit OpenAlDevice(std::unique_ptr<State> state);
    void Use() const;
    std::unique_ptr<State> _state;
};

}  // namespace engine
