/*
 * Enabling makes this the newest listener; disabling uses Find, so teardown never creates an
 * Audio.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"

namespace engine {

void AudioListener::OnEnable() {
    Audio::Current().AddListener(*this);
}

void AudioListener::OnDisable() {
    if (Audio* audio = Audio::Find()) audio->RemoveListener(*this);
}

}  // namespace engine
