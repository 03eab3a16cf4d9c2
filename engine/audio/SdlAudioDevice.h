#pragma once
// The platform's audio output: an SDL device whose callback pulls from the mixer.

#include <cstdint>
#include <string>

namespace engine {

class AudioMixer;

class SdlAudioDevice {
  public:
    // Opens the default output at the mixer's rate, stereo float. Open() is false (and `error` says
    // why) when there is no audio device.
    explicit SdlAudioDevice(AudioMixer& mixer);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open(std::string& error);
    bool IsOpen() const { return _device != 0; }

  private:
    AudioMixer& _mixer;
    uint32_t _device = 0;
    bool _initialised = false;
};

}  // namespace engine
