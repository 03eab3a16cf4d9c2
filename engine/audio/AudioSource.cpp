/*
 * Starts and ends voices through Audio and keeps only their ids: _voice for the main voice, where
 * 0 means none, and _oneShots for the overlapping ones. Starting goes through Audio::Current,
 * while stopping and the queries use Audio::Find and settle for nothing, false or 0 when it
 * returns null. Disabling the source ends both kinds of voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::Play() {
    Audio& audio = Audio::Current();
    // The old voice ends before the checks below, so Play without a clip or on an inactive source
    // still silences what was playing.
    if (_voice) audio.EndVoice(_voice, AudioEventKind::Cut);
    _voice = 0;
    if (!clip || !IsActiveAndEnabled()) return;
    _voice = audio.StartVoice(*this, clip, 1.0f, false);
}

void AudioSource::Stop() {
    Audio* audio = Audio::Find();
    if (!audio) return;
    if (_voice) audio->EndVoice(_voice, AudioEventKind::Stop);
    for (int v : _oneShots) audio->EndVoice(v, AudioEventKind::Stop);
    _voice = 0;
    _oneShots.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
    if (!shot || !IsActiveAndEnabled()) return;
    _oneShots.push_back(Audio::Current().StartVoice(*this, shot, volumeScale, true));
}

bool AudioSource::IsPlaying() const {
    Audio* audio = Audio::Find();
    return audio && _voice && audio->VoiceActive(_voice);
}

float AudioSource::Time() const {
    Audio* audio = Audio::Find();
    return audio && _voice ? audio->VoiceTime(_voice) : 0.0f;
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<const AudioClip> shot, const Vector3& position,
                                  float volume) {
    if (!shot) return;
    GameObject* object = GameObject::Create("One shot audio");
    object->GetTransform().SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = shot;
    source->volume = volume;
    source->spatialBlend = 1.0f;
    source->Play();
    // The clip plays in real time while the destroy delay runs in game time.
    float scale = engine::Time::timeScale < 0.01f ? 0.01f : engine::Time::timeScale;
    // At a time scale of 0.5 a 2 second clip gets a delay of 1 game second, which lasts 2 real
    // seconds.
    Destroy(object, shot->Length() * scale);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
