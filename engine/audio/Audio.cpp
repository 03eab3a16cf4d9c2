/*
 * Keeps a table of voices in step with the sound library's mix. StartVoice and EndVoice add and
 * remove entries, and EndFrame brings gains, positions and looping up to date, then renders the
 * frame's samples when no device does. Voices that run out by themselves are noticed only in
 * CollectFinished, which all three call before their own work. The mix can be missing, and voices
 * are then still recorded but end at the next collection. Master volume reaches the library
 * through its listener, so it stays out of the gains given to voices.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// What the library's clamped distance models give (min over distance, or the straight line to
// silence); the recording says it too.
float Attenuation(const AudioSource& s, float distance) {
    // The floor keeps the inverse model above zero when minDistance is 0, and maxD is never below
    // minD.
    const float minD = std::max(s.minDistance, 1e-4f);
    const float maxD = std::max(s.maxDistance, minD);
    if (distance <= minD) return 1.0f;
    if (s.rolloffMode == AudioRolloff::Linear) {
        // This also covers maxD equal to minD, which would divide by zero below. With distances 1
        // and 11, a source at 6 gets 0.5.
        if (distance >= maxD) return 0.0f;
        return (maxD - distance) / (maxD - minD);
    }
    // The fall stops at maxD instead of reaching silence: with distances 1 and 10, a source at 4
    // gets 0.25 and one at 50 still gets 0.1.
    return minD / std::min(distance, maxD);
}

// The library has no blend between placed and unplaced sound. The linear model's roll-off factor
// scales its fall exactly as the blend does; the inverse model at a part blend is given the
// blended gain with the distance left out. So is a linear fall with no room between its distances,
// which the library would not fall at all.
OpenAlDevice::Voice Describe(const AudioSource& s, float gain, bool loop, const Vector3& ear) {
    OpenAlDevice::Voice v;
    v.gain = gain;
    v.pitch = s.pitch;
    v.loop = loop;
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    // An unplaced voice needs no position or distances, so the defaults stay.
    if (blend <= 0.0f) return v;
    v.placed = true;
    v.position = s.GetTransform().Position();
    v.rolloff = s.rolloffMode;
    v.minDistance = s.minDistance;
    v.maxDistance = s.maxDistance;
    const bool linear = s.rolloffMode == AudioRolloff::Linear;
    const bool noRoom = linear && s.maxDistance <= std::max(s.minDistance, 1e-4f);
    if (!noRoom && (linear || blend >= 1.0f)) {
        // At blend 0.5, halfway between the distances, the library gives 1 - 0.5 * 0.5 = 0.75, the
        // same as mixing half unplaced sound with half at 0.5.
        v.rolloffFactor = blend;
    } else {
        v.rolloffFactor = 0.0f;
        // The zero factor stops the library from applying distance a second time. An inverse fall
        // at blend 0.5 with Attenuation 0.25 gives 0.5 + 0.5 * 0.25 = 0.625. The result depends on
        // the ear, so it holds only until the next Update.
        v.gain *= (1.0f - blend) + blend * Attenuation(s, (v.position - ear).Magnitude());
    }
    return v;
}

}  // namespace

Audio::Audio(AudioOutput output) : _output(output) {
    std::string error;
    // The device gets both ears; the silent outputs mix one channel, so their peak is the gain.
    _mix = OpenAlDevice::Open(kOutputRate, _output == AudioOutput::Device ? 2 : 1, error);
    // A recording output stays one without a mix, so voices are still logged; only Device changes
    // to Silent.
    if (!_mix) {
        Log::Info("Audio: {}; sound stays silent", error);
        if (_output == AudioOutput::Device) _output = AudioOutput::Silent;
        return;
    }
    if (_output == AudioOutput::Device) {
        _device = std::make_unique<SdlAudioDevice>(*_mix, kOutputRate);
        if (!_device->Open(error)) {
            Log::Info("Audio: no output device ({}); sound stays silent", error);
            // The mix stays, and EndFrame now renders it on frame time in place of the device.
            _device.reset();
            _output = AudioOutput::Silent;
        }
    }
}

Audio::~Audio() {
    // The device's thread renders the mix; close it first.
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
    // Without a device, the pause takes effect in EndFrame, which then renders nothing.
    if (_device) _device->SetPaused(paused);
}

void Audio::SetGroupVolume(const std::string& group, float volume) {
    _groupVolumes[group] = std::clamp(volume, 0.0f, 1.0f);
}

float Audio::GroupVolume(const std::string& group) const {
    auto it = _groupVolumes.find(group);
    // A group that was never set plays at full volume.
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
    return _mix ? _mix->ActiveCount() : 0;
}

float Audio::SourceGain(const AudioSource& source, float volumeScale) const {
    if (source.mute || GroupMuted(source.outputGroup)) return 0.0f;
    // The scale has no upper limit, so it can lift the result above 1. Volume 0.5, scale 2 and
    // group 0.5 give 0.5.
    return std::clamp(source.volume, 0.0f, 1.0f) * std::max(volumeScale, 0.0f) *
           GroupVolume(source.outputGroup);
}

Vector3 Audio::EarPosition() const {
    const AudioListener* l = Ear();
    return l ? l->GetTransform().Position() : Vector3::zero;
}

void Audio::Hear(const AudioSource& source, float volumeScale, float& gain, float& pan) const {
    // Works out in numbers what the library does with the voice, for the log; the mix itself never
    // gets this gain, as it already includes master and distance.
    gain = SourceGain(source, volumeScale) * _masterVolume;
    pan = 0.0f;
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f) return;

    const AudioListener* l = Ear();
    const Vector3 ear = l ? l->GetTransform().Position() : Vector3::zero;
    const Vector3 right = l ? l->GetTransform().Right() : Vector3::right;
    Vector3 toSource = source.GetTransform().Position() - ear;
    float distance = toSource.Magnitude();
    gain *= (1.0f - blend) + blend * Attenuation(source, distance);
    // A source straight to the right gives a pan equal to the blend, one to the left its negative,
    // and one ahead or behind 0. A source at the ear has no direction and stays centred.
    if (distance > 1e-4f) pan = blend * Vector3::Dot(toSource / distance, right);
}

const AudioListener* Audio::Ear() const {
    // The listener added last wins. When it goes away, the one added before it takes over.
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it)
        if (AudioListener* l = it->Get()) return l;
    return nullptr;
}

void Audio::Record(AudioEventKind kind, int voice, const VoiceInfo& info, const AudioSource* source,
                   float gain, float pan) {
    if (_output != AudioOutput::Recording) return;
    // Dropping the oldest quarter at once (1024 of 4096) avoids shifting the whole log for each
    // new event.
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
    // A voice can outlive its source; the event then keeps its default id, pitch and position.
    if (source) {
        e.source = source->InstanceId();
        e.pitch = source->pitch;
        e.position = source->GetTransform().Position();
    }
    _events.push_back(std::move(e));
}

int Audio::StartVoice(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float volumeScale,
                      bool oneShot) {
    // Voices already over get their End logged before this Play.
    CollectFinished();
    float gain, pan;
    Hear(source, volumeScale, gain, pan);
    const bool loop = !oneShot && source.loop;
    // Used only without a mix; otherwise the mix's own id replaces it. The mix is opened only in
    // the constructor, so the two kinds of id never meet in one table.
    int id = _nextVoice++;
    if (_mix) {
        // Moves the library's listener first, so the voice does not start with last frame's ear.
        FollowListener();
        id = _mix->Start(clip, Describe(source, SourceGain(source, volumeScale), loop, EarPosition()));
    }
    VoiceInfo info{Ref<AudioSource>(&source), clip->Name(), volumeScale, oneShot, loop};
    // Must come before the move below, which gives away the clip name.
    Record(AudioEventKind::Play, id, info, &source, gain, pan);
    _voices.emplace(id, std::move(info));
    return id;
}

void Audio::EndVoice(int voice, AudioEventKind why) {
    // A voice that has already run out is logged as End here and then not found, so it gets no
    // second event. This can also erase ids from a source's _oneShots, so a caller must not be
    // iterating over that list.
    CollectFinished();
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;  // already over
    if (_mix) _mix->Stop(voice);
    Record(why, voice, it->second, it->second.source.Get(), 0.0f, 0.0f);
    _voices.erase(it);
}

bool Audio::VoiceActive(int voice) const {
    return _voices.count(voice) && _mix && _mix->Active(voice);
}

float Audio::VoiceTime(int voice) const {
    return _voices.count(voice) && _mix ? _mix->Position(voice) : 0.0f;
}

void Audio::AddListener(AudioListener& listener) {
    // Adding a listener again moves it to the end, making it the one heard, and leaves no
    // duplicate.
    RemoveListener(listener);
    _listeners.push_back(Ref<AudioListener>(&listener));
}

void Audio::RemoveListener(AudioListener& listener) {
    std::erase_if(_listeners, [&](const Ref<AudioListener>& r) { return !r.Get() || r.Get() == &listener; });
}

void Audio::CollectFinished() {
    std::vector<int> finished;
    if (_mix) {
        finished = _mix->TakeFinished();
    } else {
        // Nothing plays without a mix, so every voice counts as finished, looping ones too.
        for (const auto& [id, info] : _voices) finished.push_back(id);
    }
    for (int id : finished) {
        auto it = _voices.find(id);
        if (it == _voices.end()) continue;
        AudioSource* source = it->second.source.Get();
        Record(AudioEventKind::End, id, it->second, source, 0.0f, 0.0f);
        // One-shot ids are also held by the source and must go with the voice; a destroyed source
        // has no list left to clean.
        if (source) std::erase(source->_oneShots, id);
        _voices.erase(it);
    }
}

void Audio::FollowListener() {
    const AudioListener* l = Ear();
    if (!l) {
        // The same defaults as in Hear and EarPosition, so the log and the mix agree when there is
        // no listener.
        _mix->SetListener(Vector3::zero, Vector3::forward, Vector3::up, _masterVolume);
        return;
    }
    const Transform& t = l->GetTransform();
    _mix->SetListener(t.Position(), t.Forward(), t.Up(), _masterVolume);
}

void Audio::EndFrame() {
    CollectFinished();
    for (auto it = _voices.begin(); it != _voices.end();) {
        AudioSource* source = it->second.source.Get();
        if (!source) {
            // The source was destroyed while its voice played; stopping it here keeps a looping
            // voice from going on forever.
            if (_mix) _mix->Stop(it->first);
            Record(AudioEventKind::Stop, it->first, it->second, nullptr, 0.0f, 0.0f);
            it = _voices.erase(it);
            continue;
        }
        // A change to the source's loop takes effect here while the voice plays; one-shots never
        // loop.
        it->second.loop = !it->second.oneShot && source->loop;
        if (_mix)
            _mix->Update(it->first, Describe(*source, SourceGain(*source, it->second.volumeScale),
                                             it->second.loop, EarPosition()));
        ++it;
    }
    if (_mix) FollowListener();
    if (_output != AudioOutput::Device) {
        // Carries the fraction of a sample over, so that rounding does not make voices run slow.
        // At 0.0101 s a frame is 484.8 samples: 484 are rendered and 0.8 is kept, and the next
        // frame renders 485.
        _pendingFrames += static_cast<double>(Time::unscaledDeltaTime) * kOutputRate;
        const int frames = static_cast<int>(_pendingFrames);
        _pendingFrames -= frames;
        // While paused, the frame's samples are dropped, not saved up, so voices resume where they
        // stopped.
        _lastPeak = _mix && !_paused ? _mix->RenderPeak(frames) : 0.0f;
        // Voices that ran out in this render are ended in the same frame, not the next.
        CollectFinished();
    }
}

}  // namespace engine
