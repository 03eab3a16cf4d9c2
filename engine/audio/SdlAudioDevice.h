#pragma once
// The platform's audio output: an SDL device whose callback pulls the sound library's mix.

#include <cstdint>
#include <string>

namespace engine {

class OpenAlDevice;

class SdlAudioDevice {
  public:
    // Opens the default output at `rate` in the mix's channels, float. Open() is false (and `error`
    // says why) when there is no audio device.
    SdlAudioDevice(OpenAlDevice& mix, int rate);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open(std::string& error);
    bool IsOpen() const { return _device != 0; }
    // A paused device plays silence and pulls nothing, so every voice holds where it is.
    void SetPaused(bool paused);

  private:
    OpenAlDevice& _mix;
    int _rate;
    uint32_t _device = 0;
    bool _initialised = false;
};

}  // namespace engine
