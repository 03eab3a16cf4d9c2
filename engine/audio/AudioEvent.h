#pragma once
// One entry of what the audio layer did, kept by the recording output so headless runs and tests
// can see which cue played, when, and how loud it came out.

#include "engine/core/math/Vector3.h"

#include <cstdint>
#include <string>

namespace engine {

enum class AudioEventKind {
    Play,  // a voice started
    Cut,   // a voice still sounding was replaced by a new Play on the same source
    Stop,  // a voice was stopped (Stop, the source disabled or destroyed)
    End,   // a voice ran to the end of its clip
};

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    std::string clip;
    uint64_t source = 0;  // instance id of the AudioSource
    int voice = 0;
    int frame = 0;      // Time::frameCount
    float time = 0.0f;  // Time::unscaledTime
    // For Play: the gain after volume, mute, group, master and distance, and the stereo pan (-1..1).
    float volume = 0.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    Vector3 position;  // of the source when the event happened
};

}  // namespace engine
