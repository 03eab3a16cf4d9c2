#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioMixer.h"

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
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer) : _mixer(mixer) {}

SdlAudioDevice::~SdlAudioDevice() {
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
    want.freq = _mixer.OutputRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Pull;
    want.userdata = &_mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the callback always gets
    // stereo float at our rate.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        error = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

}  // namespace engine
