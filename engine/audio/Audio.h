#pragma once
// The World's sound: each voice of an AudioSource is a source of the sound library, played on the
// platform's output or on a loopback device. The silent outputs render the loopback on frame time,
// so what is playing, for how long, and how loud is the same with or without a device; the
// recording output also keeps a log of every voice started and ended. Gains follow sources and the
// listener once a frame, after LateUpdate has moved the cameras.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;
class OpenAlDevice;
class SdlAudioDevice;

enum class AudioOutput {
    Recording,  // silent, and logs every voice (headless runs and tests)
    Silent,     // silent, no log
    Device,     // the platform's sound device; silent when none can be opened
};

class Audio final : public Subsystem {
  public:
    static constexpr int kOutputRate = 48000;
    // The recording keeps at most this many of the latest events.
    static constexpr size_t kMaxEvents = 4096;

    explicit Audio(AudioOutput output = AudioOutput::Recording);
    ~Audio() override;

    // The current World's audio; Current() adds a recording one on first use (tests, tools).
    static Audio& Current();
    static Audio* Find();

    // What is actually in use: Device falls back to Silent when no device opened.
    AudioOutput Output() const { return _output; }

    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }
    // Paused output is silent and holds every voice where it is.
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }
    void SetGroupVolume(const std::string& group, float volume);
    float GroupVolume(const std::string& group) const;
    void SetGroupMuted(const std::string& group, bool muted);
    bool GroupMuted(const std::string& group) const;

    const std::vector<AudioEvent>& Events() const { return _events; }
    void ClearEvents() { _events.clear(); }
    // Loudest sample of the frame's mix in the silent outputs (0 with the device).
    float LastPeak() const { return _lastPeak; }
    int PlayingVoiceCount() const;

    // Once a frame: gains follow sources and listener; the silent outputs mix the frame's samples.
    void EndFrame() override;

  private:
    friend class AudioSource;
    friend class AudioListener;

    struct VoiceInfo {
        Ref<AudioSource> source;
        std::string clip;
        float volumeScale = 1.0f;
        bool oneShot = false;
        bool loop = false;
    };

    int StartVoice(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float volumeScale,
                   bool oneShot);
    void EndVoice(int voice, AudioEventKind why);
    bool VoiceActive(int voice) const;
    float VoiceTime(int voice) const;
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

    // Volume, mute and group of a source: what it is heard at before distance and master.
    float SourceGain(const AudioSource& source, float volumeScale) const;
    Vector3 EarPosition() const;
    // The library's listener follows ours.
    void FollowListener();
    // Gain and pan of a source as heard now.
    void Hear(const AudioSource& source, float volumeScale, float& gain, float& pan) const;
    // The listener heard from, if any.
    const AudioListener* Ear() const;
    void Record(AudioEventKind kind, int voice, const VoiceInfo& info, const AudioSource* source, float gain,
                float pan);
    void CollectFinished();

    AudioOutput _output;
    std::unique_ptr<OpenAlDevice> _mix;
    std::unique_ptr<SdlAudioDevice> _device;
    std::map<int, VoiceInfo> _voices;
    std::vector<Ref<AudioListener>> _listeners;
    std::map<std::string, float> _groupVolumes;
    std::map<std::string, bool> _groupMuted;
    std::vector<AudioEvent> _events;
    int _nextVoice = 1;  // ids when there is no mix
    double _pendingFrames = 0.0;
    float _masterVolume = 1.0f;
    bool _paused = false;
    float _lastPeak = 0.0f;
};

}  // namespace engine
