/*
 * Mixes playing clips into interleaved stereo at one output rate. Start adds a voice, Update
 * changes its targets, and Mix advances its cursor through the clip and adds its samples to the
 * output. Voices that run out move their ids to a finished list, which TakeFinished empties. One
 * mutex guards voices, finished ids and the pause flag, because Mix can run on the audio device's
 * thread.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr float kMaxPitch = 4.0f;
// Gain changes are spread over this many frames, about 2.7 ms at 48000 Hz, since a sudden jump
// would click.
constexpr int kRampFrames = 128;

}  // namespace

AudioMixer::AudioMixer(int outputRate) : _rate(std::max(outputRate, 1)) {}

int AudioMixer::Start(const Voice& voice) {
    std::lock_guard lock(_mutex);
    int id = _nextId++;
    // Nothing to play: the id is reported finished at once, and Mix never sees a voice without
    // samples to index.
    if (!voice.clip || voice.clip->SampleCount() == 0) {
        _finished.push_back(id);
        return id;
    }
    // The current gains start at their targets, so a new voice isn't faded in.
    Playing p{id, voice, 0.0, voice.gainLeft, voice.gainRight};
    p.voice.pitch = std::clamp(voice.pitch, 0.0f, kMaxPitch);
    _voices.push_back(std::move(p));
    return id;
}

// Removes the voice without adding it to the finished list; the caller already knows it ended.
void AudioMixer::Stop(int id) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [id](const Playing& p) { return p.id == id; });
}

void AudioMixer::Update(int id, float gainLeft, float gainRight, float pitch, bool loop) {
    std::lock_guard lock(_mutex);
    for (Playing& p : _voices)
        if (p.id == id) {
            p.voice.gainLeft = gainLeft;
            p.voice.gainRight = gainRight;
            // A negative pitch becomes 0, which holds the cursor in place instead of playing
            // backwards.
            p.voice.pitch = std::clamp(pitch, 0.0f, kMaxPitch);
            p.voice.loop = loop;
        }
}

bool AudioMixer::Active(int id) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_voices.begin(), _voices.end(), [id](const Playing& p) { return p.id == id; });
}

float AudioMixer::Position(int id) const {
    std::lock_guard lock(_mutex);
    for (const Playing& p : _voices)
        if (p.id == id) return static_cast<float>(p.cursor / p.voice.clip->Frequency());
    return 0.0f;
}

int AudioMixer::ActiveCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

std::vector<int> AudioMixer::TakeFinished() {
    std::lock_guard lock(_mutex);
    std::vector<int> out;
    out.swap(_finished);
    return out;
}

void AudioMixer::SetPaused(bool paused) {
    std::lock_guard lock(_mutex);
    _paused = paused;
}

// The buffer must hold two floats per frame. It is cleared before the pause check, so paused
// output is silence, and cursors don't move.
void AudioMixer::Mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(std::max(frames, 0)));
    std::lock_guard lock(_mutex);
    if (_paused || frames <= 0) return;
    for (Playing& p : _voices) {
        const AudioClip& clip = *p.voice.clip;
        const std::vector<float>& s = clip.Samples();
        const int channels = clip.Channels();
        const int length = clip.SampleCount();
        // Clip frames per output frame: a 24000 Hz clip at a rate of 48000 steps by 0.5 at pitch 1
        // and by 1 at pitch 2.
        const double step = static_cast<double>(clip.Frequency()) / _rate * p.voice.pitch;
        const int ramp = std::min(frames, kRampFrames);
        // Measured from the gain reached so far, so a new target continues smoothly. A short
        // buffer fits the whole ramp into its own length.
        const float dl = (p.voice.gainLeft - p.currentLeft) / static_cast<float>(ramp);
        const float dr = (p.voice.gainRight - p.currentRight) / static_cast<float>(ramp);
        bool ended = false;
        for (int f = 0; f < frames && !ended; ++f) {
            if (f < ramp - 1) {
                p.currentLeft += dl;
                p.currentRight += dr;
            } else if (f == ramp - 1) {
                // Land exactly, so a muted voice is silent rather than a rounding error away.
                p.currentLeft = p.voice.gainLeft;
                p.currentRight = p.voice.gainRight;
            }
            // Blends the two neighbouring frames: cursor 2.25 takes three quarters of frame 2 and
            // one quarter of frame 3.
            const int i0 = static_cast<int>(p.cursor);
            const float frac = static_cast<float>(p.cursor - i0);
            int i1 = i0 + 1;
            // After the last frame a loop blends into the first; otherwise the last frame is held,
            // which avoids reading past the end.
            if (i1 >= length) i1 = p.voice.loop ? 0 : i0;
            float left, right;
            if (channels == 1) {
                left = right = s[i0] + (s[i1] - s[i0]) * frac;
            } else {
                left = s[i0 * 2] + (s[i1 * 2] - s[i0 * 2]) * frac;
                right = s[i0 * 2 + 1] + (s[i1 * 2 + 1] - s[i0 * 2 + 1]) * frac;
            }
            out[f * 2] += left * p.currentLeft;
            out[f * 2 + 1] += right * p.currentRight;
            p.cursor += step;
            if (p.cursor >= length) {
                if (p.voice.loop) {
                    // Keeps the overshoot so the loop stays in time, even if a step spans the clip
                    // several times: 7.5 in a length of 3 becomes 1.5.
                    p.cursor = std::fmod(p.cursor, static_cast<double>(length));
                } else {
                    ended = true;
                }
            }
        }
        if (ended) _finished.push_back(p.id);
    }
    // Removal waits until the loop over the voices is done. Ids from earlier mixes may still be in
    // the list, but ids count upward, so they match no newer voice.
    std::erase_if(_voices, [this](const Playing& p) {
        return std::find(_finished.begin(), _finished.end(), p.id) != _finished.end();
    });
}

}  // namespace engine
