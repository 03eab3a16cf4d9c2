/*
 * Plays named sounds, each start on a new child object with its own AudioSource. Every Sound keeps
 * weak references to its running sources, and that list is the sole record of what is playing. The
 * Play overloads and the IsPlaying queries therefore call Prune first, to drop sources whose
 * objects are gone. Sources of sounds that do not loop are removed on a timer; looping ones stay
 * until a Stop call.
 */
#include "game/Scripts/DestructionLevels/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"

namespace Shardwell {

void Sound::Describe(engine::Fields<Sound>& f) {
    f.Field("name", &Sound::name);
    f.Field("clip", &Sound::clip);
    f.Field("auth", &Sound::auth);
    f.Field("volume", &Sound::volume, 1.0f);
    f.Field("pitch", &Sound::pitch, 1.0f);
    f.Field("loop", &Sound::loop, false);
    f.Field("use3Daudio", &Sound::use3Daudio, false);
    f.Field("maxDis", &Sound::maxDis, 50.0f);
    f.Field("pitchRandomize", &Sound::pitchRandomize, 0.0f);
    f.Field("group", &Sound::group);
}

void SoundManager::Describe(engine::Fields<SoundManager>& f) { f.Field("sounds", &SoundManager::sounds); }

void SoundManager::Awake() { instance = this; }

// With duplicate names the first entry wins. The pointer leads into the sounds vector, so it must
// not be kept across a change to that vector.
Sound* SoundManager::Find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    engine::Log::Warning("Sound whit name {} not found!", name);
    return nullptr;
}

void SoundManager::Prune(Sound& sound) {
    // Walks from the back, so erasing an entry shifts only those already checked.
    for (size_t i = sound.source.size(); i-- > 0;)
        if (!sound.source[i].Get()) sound.source.erase(sound.source.begin() + long(i));
}

void SoundManager::Start(Sound& sound, const std::string& auth, const engine::Vector3* pos, bool randomPitch,
                         float volumeScale) {
    engine::GameObject* holder = engine::GameObject::Create(sound.name + " source", &GetTransform());
    holder->GetTransform().SetLocalPosition(engine::Vector3::zero);
    holder->GetTransform().SetLocalRotation(engine::Quaternion::identity);
    // Replaces the local zero set above with a world position; without pos the source stays at the
    // pool.
    if (pos) holder->GetTransform().SetPosition(*pos);
    auto* source = holder->AddComponent<engine::AudioSource>();
    sound.source.emplace_back(source);
    source->playOnAwake = false;
    source->clip = sound.clip.clip;
    source->volume = sound.volume * volumeScale;
    // With pitch 1 and pitchRandomize 0.1 the result lies between 0.9 and 1.1.
    source->pitch = randomPitch ? engine::Random::Range(sound.pitch - sound.pitchRandomize,
                                                        sound.pitch + sound.pitchRandomize)
                                : sound.pitch;
    source->loop = sound.loop;
    source->outputGroup = sound.group;
    source->rolloffMode = engine::AudioRolloff::Linear;
    source->maxDistance = sound.maxDis;
    if (pos && sound.use3Daudio) source->spatialBlend = 1.0f;
    // One owner is kept per sound, not per source: a later start under another auth takes over the
    // instances already running.
    sound.auth = auth;
    source->Play();
    // The holder outlives the clip by a margin of 0.1 seconds, so a 2 second clip is removed after
    // 2.1. Until then the sound still counts as playing.
    if (!sound.loop) engine::Destroy(holder, (sound.clip.clip ? sound.clip.clip->Length() : 0.0f) + 0.1f);
}

void SoundManager::Play(const std::string& name, const std::string& auth) {
    Sound* s = Find(name);
    if (!s) return;
    Prune(*s);
    Start(*s, auth, nullptr, false, 1.0f);
}

void SoundManager::Play(const std::string& name, const std::string& auth, bool ignoreExisting) {
    Sound* s = Find(name);
    if (!s) return;
    Prune(*s);
    // Without ignoreExisting, a sound that still has a live source is not started again; the
    // running one goes on untouched.
    if (!ignoreExisting && !s->source.empty()) return;
    Start(*s, auth, nullptr, false, 1.0f);
}

void SoundManager::Play(const std::string& name, const std::string& auth, bool ignoreExisting,
                        const engine::Vector3& pos, bool pitchRandomize, float volumescale) {
    Sound* s = Find(name);
    if (!s) return;
    Prune(*s);
    if (!ignoreExisting && !s->source.empty()) return;
    Start(*s, auth, &pos, pitchRandomize, volumescale);
}

void SoundManager::StopAll(Sound& sound) {
    for (const engine::Ref<engine::AudioSource>& ref : sound.source)
        if (engine::AudioSource* source = ref.Get()) {
            source->Stop();
            engine::Destroy(&source->GetGameObject());
        }
    // Emptied at once, so the sound counts as stopped without waiting for its objects to go.
    sound.source.clear();
}

void SoundManager::Stop(const std::string& name) {
    if (Sound* s = Find(name)) StopAll(*s);
}

void SoundManager::Stop(const std::string& name, const std::string& auth) {
    Sound* s = Find(name);
    // Only the auth of the latest start matches, and a match stops every instance of the sound,
    // including those started under another auth.
    if (!s || s->auth != auth) return;
    StopAll(*s);
}

bool SoundManager::IsPlaying(const std::string& name) {
    Sound* s = Find(name);
    if (!s) return false;
    Prune(*s);
    return !s->source.empty();
}

bool SoundManager::IsPlayingArray(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        Sound* s = Find(name);
        if (!s) return false;
        Prune(*s);
        // One playing sound is enough, and the names after it are not looked at; an empty list
        // gives false.
        if (!s->source.empty()) return true;
    }
    return false;
}

}  // namespace Shardwell
