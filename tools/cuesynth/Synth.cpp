/*
 * Makes and shapes mono sound as float samples: seeded noise, wave shapes, a filter, curves for
 * loudness and pitch, and mixing. Seconds become sample counts through Frames, so buffer lengths
 * and mix offsets round alike. Finish belongs after the last MixInto, since later mixing would
 * change the peak it set.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace cuesynth {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float Noise::Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The state is never 0 here: the constructor replaces a zero seed, and these shifts keep a
    // nonzero state nonzero.
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
}

void Filter::Step(float input, float cutoffHz) {
    // Two passes per sample keep the filter stable up to a quarter of the rate.
    float f = 2.0f * std::sin(kPi * std::clamp(cutoffHz, 20.0f, kRate * 0.24f) / (2.0f * kRate));
    // f is worked out for twice the sample rate because of these two passes. Each line uses the
    // value updated just above it, so their order matters.
    for (int pass = 0; pass < 2; ++pass) {
        low += f * band;
        high = input - low - _damping * band;
        band += f * high;
    }
}

int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
float TimeOf(int frame) {
    return static_cast<float>(frame) / kRate;
}
Buffer Silence(float seconds) {
    return Buffer(static_cast<size_t>(Frames(seconds)), 0.0f);
}

float Envelope(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    // An attack of 0 skips this line, so nothing is divided by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float Glide(float t, float f0, float f1, float seconds) {
    float u = std::clamp(t / seconds, 0.0f, 1.0f);
    // Equal times give equal ratios: from 400 to 100 Hz, halfway is 200.
    return f0 * std::pow(f1 / f0, u);
}

float Oscillate(Wave wave, float phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0f * kPi * phase);
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Triangle:
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    }
    return 0.0f;
}

void MixInto(Buffer& out, const Buffer& in, float gain, float offsetSeconds) {
    size_t offset = static_cast<size_t>(std::max(Frames(offsetSeconds), 0));
    if (out.size() < offset + in.size()) out.resize(offset + in.size(), 0.0f);
    for (size_t i = 0; i < in.size(); ++i) out[offset + i] += in[i] * gain;
}

void Finish(Buffer& b, float peak) {
    float loudest = 0.0f;
    for (float s : b) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0.0f)
        for (float& s : b) s *= peak / loudest;
    const size_t fade = std::min(b.size(), static_cast<size_t>(Frames(0.005f)));
    // Counts back from the end, so the last sample becomes exactly 0.
    for (size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

}  // namespace cuesynth
