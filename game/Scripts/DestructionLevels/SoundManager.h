#pragma once
// The voxel package's pool of named sounds: plays a sound by name on a fresh source object under the pool,
// stops every running instance of one, and tells whether one still plays. Buildings with collision clips
// only need a pool to exist; nothing in the game plays through it.

#include "game/Scripts/Utilities/SoundClip.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class AudioSource;
}  // namespace engine

namespace Shardwell {

struct Sound {
    std::string name;
    SoundClip clip;
    std::vector<engine::Ref<engine::AudioSource>> source;
    std::string auth;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool use3Daudio = false;
    float maxDis = 50.0f;
    float pitchRandomize = 0.0f;
    std::string group;

    static void Describe(engine::Fields<Sound>& f);
};

class SoundManager : public engine::Behaviour {
public:
    static inline engine::Ref<SoundManager> instance;
    std::vector<Sound> sounds;

    static void Describe(engine::Fields<SoundManager>& f);
    void Awake() override;

    void Play(const std::string& name, const std::string& auth);
    void Play(const std::string& name, const std::string& auth, bool ignoreExisting);
    void Play(const std::string& name, const std::string& auth, bool ignoreExisting, const engine::Vector3& pos,
              bool pitchRandomize, float volumescale);
    void Stop(const std::string& name);
    void Stop(const std::string& name, const std::string& auth);
    bool IsPlaying(const std::string& name);
    bool IsPlayingArray(const std::vector<std::string>& names);

private:
    Sound* Find(const std::string& name);
    static void Prune(Sound& sound);
    void Start(Sound& sound, const std::string& auth, const engine::Vector3* pos, bool randomPitch, float volumeScale);
    void StopAll(Sound& sound);
};

}  // namespace Shardwell
