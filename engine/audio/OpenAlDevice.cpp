/*
 * Plays voices as sources of an OpenAL loopback device, which mixes only when Render or RenderPeak
 * asks for frames. Open builds the device and its context, Start gives a clip a shared buffer and
 * a source of its own, Update rewrites that source's settings, and Stop or TakeFinished deletes
 * it. Callers hold only ids, which lead to sources through the voices map. A voice that gets no
 * source goes straight to the finished list, so its end is reported like that of one that played.
 */
#include "engine/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

// Upper end of what Apply passes on: a pitch of 6 plays at 4, and a negative one becomes 0.
constexpr float kMaxPitch = 4.0f;
// One-shots may be scaled past full volume; the library caps a source at 1 unless told otherwise.
constexpr float kMaxGain = 16.0f;
// Mono sources asked for in Open; stereo sources get an eighth of it, 128.
constexpr int kMaxVoices = 1024;

// The library's axes are right-handed (-z ahead); ours are left-handed (+z ahead).
void ToLibrary(const Vector3& v, ALfloat* out) {
    out[0] = v.x;
    out[1] = v.y;
    // Flipping one axis changes the handedness: our forward (0, 0, 1) becomes (0, 0, -1).
    out[2] = -v.z;
}

}  // namespace

// Owns every library object, so an Open that gives up halfway is cleaned up by the destructor too;
// device and context stay null until they are made.
struct OpenAlDevice::State {
    struct Buffer {
        // Weak, so a cached buffer does not keep its clip in memory.
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };
    struct Playing {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer's clip while it sounds
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    int channels = 1;
    int nextId = 1;
    // Keyed by the clip's address, so voices playing the same clip share one buffer.
    std::map<const AudioClip*, Buffer> buffers;
    std::map<int, Playing> voices;
    // Ids waiting for the next TakeFinished.
    std::vector<int> finished;
    std::vector<float> scratch;

    // The order matters: the library refuses to delete a buffer that a source still uses, and a
    // context has to go before its device.
    ~State() {
        if (context) {
            alcMakeContextCurrent(context);
            for (auto& [id, p] : voices) {
                alSourceStop(p.source);
                alDeleteSources(1, &p.source);
            }
            for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.name);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // On failure a context may already exist; it stays in `context` for the destructor to release.
    bool MakeContext(const ALCint* attributes, std::string& error) {
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) {
            error = "the sound library made no context";
            return false;
        }
        // Each source says its own distance model; sound never shifts with speed.
        alEnable(AL_SOURCE_DISTANCE_MODEL);
        alDopplerFactor(0.0f);
        return true;
    }

    // Buffers of clips no longer held by anyone go; a voice holds its own clip.
    void DropUnusedBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            // An expired clip has no voice left in the map, so no source of ours still uses this
            // buffer.
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.name);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Returns the clip's cached buffer or uploads a new one. 0 means the library refused, which
    // Start turns into a voice that is over at once.
    ALuint BufferOf(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        // The address alone proves nothing, since a new clip can land where a freed one was. Only
        // a weak pointer that still leads to this clip makes the buffer valid; otherwise the stale
        // one is replaced.
        if (it != buffers.end() && it->second.clip.lock() == clip) return it->second.name;
        if (it != buffers.end()) {
            alDeleteBuffers(1, &it->second.name);
            buffers.erase(it);
        }
        ALuint name = 0;
        alGenBuffers(1, &name);
        const std::vector<float>& s = clip->Samples();
        // The library copies the samples here, and the size it takes is in bytes, counting both
        // channels.
        alBufferData(name, clip->Channels() == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32,
                     s.data(), static_cast<ALsizei>(s.size() * sizeof(float)), clip->Frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &name);
            return 0;
        }
        buffers[clip.get()] = Buffer{clip, name};
        return name;
    }
};

namespace {

// Writes all settings that decide how the voice is heard, so an Update can switch a sounding voice
// between placed and unplaced.
void Apply(ALuint source, const OpenAlDevice::Voice& v) {
    alSourcef(source, AL_GAIN, std::max(v.gain, 0.0f));
    alSourcef(source, AL_PITCH, std::clamp(v.pitch, 0.0f, kMaxPitch));
    alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    if (!v.placed) {
        // Sits on the listener with no rolloff, so neither moving nor turning the listener changes
        // it.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    // Keeps the reference distance above zero; the maximum below is never less than it, so
    // distances of 5 and 2 are sent as 5 and 5.
    const float minD = std::max(v.minDistance, 1e-4f);
    ALfloat at[3];
    ToLibrary(v.position, at);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(source, AL_POSITION, at);
    // With minDistance 1, maxDistance 5 and a rolloff factor of 1, a source 3 away is scaled by
    // 1/3 in the inverse model and by 1 - 2/4 = 0.5 in the linear one.
    alSourcei(source, AL_DISTANCE_MODEL,
              v.rolloff == AudioRolloff::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
    alSourcef(source, AL_REFERENCE_DISTANCE, minD);
    alSourcef(source, AL_MAX_DISTANCE, std::max(v.maxDistance, minD));
    alSourcef(source, AL_ROLLOFF_FACTOR, std::max(v.rolloffFactor, 0.0f));
}

}  // namespace

OpenAlDevice::OpenAlDevice(std::unique_ptr<State> state) : _state(std::move(state)) {}

OpenAlDevice::~OpenAlDevice() = default;

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(int rate, int channels, std::string& error) {
    // Loopback is an extension, so its functions are looked up by name at run time, and both must
    // be found before going on.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "the sound library has no loopback device";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto state = std::make_unique<State>();
    state->render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    state->device = open ? open(nullptr) : nullptr;
    if (!state->device || !state->render) {
        error = "the sound library's loopback device did not open";
        return nullptr;
    }
    // Any count other than 2 falls back to mono.
    state->channels = channels == 2 ? 2 : 1;
    // No limiter, so what is rendered is the mix itself. Crowds fire many one-shots at once: room for
    // more voices than the library's default 256.
    const ALCint attributes[] = {ALC_MONO_SOURCES,
                                 kMaxVoices,
                                 ALC_STEREO_SOURCES,
                                 kMaxVoices / 8,
                                 ALC_FORMAT_CHANNELS_SOFT,
                                 state->channels == 2 ? ALC_STEREO_SOFT : ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 rate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    // Returning here destroys `state`, which closes the device again.
    if (!state->MakeContext(attributes, error)) return nullptr;
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(state)));
}

// The current context is shared by the whole process, so another device may have replaced ours
// since the last call.
void OpenAlDevice::Use() const {
    if (alcGetCurrentContext() != _state->context) alcMakeContextCurrent(_state->context);
}

// The id is taken before anything can fail, so a null clip, an empty clip or a refused source
// still gives the caller an id that TakeFinished will report.
int OpenAlDevice::Start(const std::shared_ptr<const AudioClip>& clip, const Voice& voice) {
    Use();
    const int id = _state->nextId++;
    _state->DropUnusedBuffers();
    ALuint buffer = clip && clip->SampleCount() > 0 ? _state->BufferOf(clip) : 0;
    ALuint source = 0;
    if (buffer) {
        // Clears any earlier error, so the check below speaks only of alGenSources.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) source = 0;  // out of sources: the voice is over at once
    }
    if (!source) {
        _state->finished.push_back(id);
        return id;
    }
    alSourcef(source, AL_MAX_GAIN, kMaxGain);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, voice);
    alSourcePlay(source);
    _state->voices.emplace(id, State::Playing{source, clip});
    return id;
}

// An unknown id is ignored, so updating a voice that has already been collected does nothing.
void OpenAlDevice::Update(int id, const Voice& voice) {
    auto it = _state->voices.find(id);
    if (it == _state->voices.end()) return;
    Use();
    Apply(it->second.source, voice);
}

// The voice leaves the map without entering the finished list, so TakeFinished does not report it.
void OpenAlDevice::Stop(int id) {
    auto it = _state->voices.find(id);
    if (it == _state->voices.end()) return;
    Use();
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    _state->voices.erase(it);
}

// A voice that ran out stays in the map until TakeFinished, so the source's state decides, not its
// presence there.
bool OpenAlDevice::Active(int id) const {
    auto it = _state->voices.find(id);
    if (it == _state->voices.end()) return false;
    Use();
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

float OpenAlDevice::Position(int id) const {
    // Active also makes our context current for the query below.
    if (!Active(id)) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(_state->voices.at(id).source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

int OpenAlDevice::ActiveCount() const {
    int count = 0;
    for (const auto& [id, p] : _state->voices) count += Active(id) ? 1 : 0;
    return count;
}

// Collects the voices whose sources have stopped and frees those sources; without these calls,
// ended voices would keep their sources and clips.
std::vector<int> OpenAlDevice::TakeFinished() {
    for (auto it = _state->voices.begin(); it != _state->voices.end();) {
        if (Active(it->first)) {
            ++it;
            continue;
        }
        alDeleteSources(1, &it->second.source);
        _state->finished.push_back(it->first);
        it = _state->voices.erase(it);
    }
    std::vector<int> out;
    out.swap(_state->finished);
    // Ids rise with each Start, so sorting gives starting order. If 7 failed to start and 3 and 5
    // have just ended, the list 7, 3, 5 becomes 3, 5, 7.
    std::sort(out.begin(), out.end());
    return out;
}

void OpenAlDevice::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up,
                               float gain) {
    Use();
    ALfloat at[3], orientation[6];
    ToLibrary(position, at);
    // Orientation is one run of six floats, forward first and then up.
    ToLibrary(forward, orientation);
    ToLibrary(up, orientation + 3);
    alListenerfv(AL_POSITION, at);
    alListenerfv(AL_ORIENTATION, orientation);
    // The listener's gain scales the whole mix, unplaced voices included.
    alListenerf(AL_GAIN, std::max(gain, 0.0f));
}

int OpenAlDevice::Channels() const {
    return _state->channels;
}

void OpenAlDevice::Render(float* out, int frames) {
    // Rendering names the device rather than the current context, so it needs no Use.
    if (frames > 0) _state->render(_state->device, out, frames);
}

float OpenAlDevice::RenderPeak(int frames) {
    if (frames <= 0) return 0.0f;
    // The buffer is kept between calls, so asking for the same frame count again allocates
    // nothing.
    _state->scratch.resize(static_cast<size_t>(frames) * static_cast<size_t>(_state->channels));
    Render(_state->scratch.data(), frames);
    float peak = 0.0f;
    // Takes the size without the sign: samples of -0.8 and 0.5 give a peak of 0.8.
    for (float s : _state->scratch) peak = std::max(peak, std::abs(s));
    return peak;
}

}  // namespace engine
