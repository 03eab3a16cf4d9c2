#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Attenuation(const AudioSource& s, float distance) {
    const float minD = std::max(s.minDistance, 1e-4f);
    const float maxD = std::max(s.maxDistance, minD);
    if (distance <= minD) return 1.0f;
    if (s.rolloffMode == AudioRolloff::Linear) {
        if (distance >= maxD) return 0.0f;
        return (maxD - distance) / (maxD - minD);
    }
    return minD / std::min(distance, maxD);
}

}  // namespace

Audio::Audio(AudioOutput output) : _output(output), _mixer(std::make_unique<AudioMixer>(kOutputRate)) {
    if (_output == AudioOutput::Device) {
        _device = std::make_unique<SdlAudioDevice>(*_mixer);
        std::string error;
        if (!_device->Open(error)) {
            Log::Info("Audio: no output device ({}); sound stays silent", error);
            _device.reset();
            _output = AudioOutput::Silent;
        }
    }
}

Audio::~Audio() {
    // The device's callback reads the mixer; close it first.
    _device.reset();
}

Audio& Audio::Current() {
    World& world = World::Current();
    if (Audio* audio = world.GetSubsystem<Audio>()) return *audio;
    return *world.AddSubsystem<Audio>(AudioOutput::Recording);
}

Audio* Audio::Find() {
    World* world = World::TryCurrent();
    return world ? world->GetSubsystem<Audio>() : nullptr;
}

void Audio::SetMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

void Audio::SetPaused(bool paused) {
    _paused = paused;
    _mixer->SetPaused(paused);
}

void Audio::SetGroupVolume(const std::string& group, float volume) {
    _groupVolumes[group] = std::clamp(volume, 0.0f, 1.0f);
}

float Audio::GroupVolume(const std::string& group) const {
    auto it = _groupVolumes.find(group);
    return it == _groupVolumes.end() ? 1.0f : it->second;
}

void Audio::SetGroupMuted(const std::string& group, bool muted) {
    _groupMuted[group] = muted;
}

bool Audio::GroupMuted(const std::string& group) const {
    auto it = _groupMuted.find(group);
    return it != _groupMuted.end() && it->second;
}

int Audio::PlayingVoiceCount() const {
    return _mixer->ActiveCount();
}

void Audio::Hear(const AudioSource& source, float volumeScale, float& gain, float& pan) const {
    gain = std::clamp(source.volume, 0.0f, 1.0f) * std::max(volumeScale, 0.0f) * _masterVolume;
    if (source.mute || GroupMuted(source.outputGroup)) gain = 0.0f;
    gain *= GroupVolume(source.outputGroup);
    pan = 0.0f;
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f) return;

    Vector3 ear = Vector3::zero;
    Vector3 right = Vector3::right;
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it)
        if (AudioListener* l = it->Get()) {
            ear = l->GetTransform().Position();
            right = l->GetTransform().Right();
            break;
        }
    Vector3 toSource = source.GetTransform().Position() - ear;
    float distance = toSource.Magnitude();
    gain *= (1.0f - blend) + blend * Attenuation(source, distance);
    if (distance > 1e-4f) pan = blend * Vector3::Dot(toSource / distance, right);
}

void Audio::Record(AudioEventKind kind, int voice, const VoiceInfo& info, const AudioSource* source,
                   float gain, float pan) {
    if (_output != AudioOutput::Recording) return;
    if (_events.size() >= kMaxEvents) _events.erase(_events.begin(), _events.begin() + kMaxEvents / 4);
    AudioEvent e;
    e.kind = kind;
    e.clip = info.clip;
    e.voice = voice;
    e.frame = Time::frameCount;
    e.time = Time::unscaledTime;
    e.volume = gain;
    e.pan = pan;
    e.loop = info.loop;
    e.oneShot = info.oneShot;
    if (source) {
        e.source = source->InstanceId();
        e.pitch = source->pitch;
        e.position = source->GetTransform().Position();
    }
    _events.push_back(std::move(e));
}

int Audio::StartVoice(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float volumeScale,
                      bool oneShot) {
    CollectFinished();
    float gain, pan;
    Hear(source, volumeScale, gain, pan);
    AudioMixer::Voice v;
    v.clip = clip;
    v.gainLeft = gain * std::min(1.0f, 1.0f - pan);
    v.gainRight = gain * std::min(1.0f, 1.0f + pan);
    v.pitch = source.pitch;
    v.loop = !oneShot && source.loop;
    int id = _mixer->Start(v);
    VoiceInfo info{Ref<AudioSource>(&source), clip->Name(), volumeScale, oneShot, v.loop};
    Record(AudioEventKind::Play, id, info, &source, gain, pan);
    _voices.emplace(id, std::move(info));
    return id;
}

void Audio::EndVoice(int voice, AudioEventKind why) {
    CollectFinished();
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;  // already over
    _mixer->Stop(voice);
    Record(why, voice, it->second, it->second.source.Get(), 0.0f, 0.0f);
    _voices.erase(it);
}

bool Audio::VoiceActive(int voice) const {
    return _voices.count(voice) && _mixer->Active(voice);
}

float Audio::VoiceTime(int voice) const {
    return _voices.count(voice) ? _mixer->Position(voice) : 0.0f;
}

void Audio::AddListener(AudioListener& listener) {
    RemoveListener(listener);
    _listeners.push_back(Ref<AudioListener>(&listener));
}

void Audio::RemoveListener(AudioListener& listener) {
    std::erase_if(_listeners, [&](const Ref<AudioListener>& r) { return !r.Get() || r.Get() == &listener; });
}

void Audio::CollectFinished() {
    for (int id : _mixer->TakeFinished()) {
        auto it = _voices.find(id);
        if (it == _voices.end()) continue;
        AudioSource* source = it->second.source.Get();
        Record(AudioEventKind::End, id, it->second, source, 0.0f, 0.0f);
        if (source) std::erase(source->_oneShots, id);
        _voices.erase(it);
    }
}

void Audio::EndFrame() {
    CollectFinished();
    for (auto it = _voices.begin(); it != _voices.end();) {
        AudioSource* source = it->second.source.Get();
        if (!source) {
            _mixer->Stop(it->first);
            Record(AudioEventKind::Stop, it->first, it->second, nullptr, 0.0f, 0.0f);
            it = _voices.erase(it);
            continue;
        }
        float gain, pan;
        Hear(*source, it->second.volumeScale, gain, pan);
        it->second.loop = !it->second.oneShot && source->loop;
        _mixer->Update(it->first, gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan),
                       source->pitch, it->second.loop);
        ++it;
    }
    if (_output != AudioOutput::Device) {
        _pendingFrames += static_cast<double>(Time::unscaledDeltaTime) * kOutputRate;
        const int frames = static_cast<int>(_pendingFrames);
        _pendingFrames -= frames;
        _lastPeak = 0.0f;
        if (frames > 0) {
            _scratch.resize(static_cast<size_t>(frames) * 2);
            _mixer->Mix(_scratch.data(), frames);
            for (float s : _scratch) _lastPeak = std::max(_lastPeak, std::abs(s));
        }
        CollectFinished();
    }
}

}  // namespace engine
