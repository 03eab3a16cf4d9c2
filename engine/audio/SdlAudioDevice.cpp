#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/OpenAlDevice.h"

#include <SDL.h>

#ifdef RAZORLINE_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

namespace engine {

namespace {

#ifdef RAZORLINE_HAS_ALSA
// ALSA writes each step of a failed device search to stderr, nine lines on a machine without a sound
// card; the failure itself comes back through SDL and is said once by the caller.
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

struct QuietAlsa {
    QuietAlsa() { snd_lib_error_set_handler(DropAlsaMessage); }
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
};
#else
struct QuietAlsa {};
#endif

void Pull(void* user, Uint8* stream, int length) {
    auto* mix = static_cast<OpenAlDevice*>(user);
    mix->Render(reinterpret_cast<float*>(stream), length / static_cast<int>(mix->Channels() * sizeof(float)));
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(OpenAlDevice& mix, int rate) : _mix(mix), _rate(rate) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing the device first ends the callbacks into the mixer.
    if (_device) SDL_CloseAudioDevice(_device);
    if (_initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open(std::string& error) {
    QuietAlsa quiet;
    if (!_initialised) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        _initialised = true;
    }
    SDL_AudioSpec want{};
    want.freq = _rate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(_mix.Channels());
    want.samples = 1024;
    want.callback = Pull;
    want.userdata = &_mix;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the callback always gets
    // the mix's own format.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        error = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (_device) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

}  // namespace engine
