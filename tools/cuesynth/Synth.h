#pragma once
// Small sound-making blocks for the cue synthesiser: seeded noise, oscillators with gliding pitch,
// a state-variable filter and envelopes, all on mono float buffers at one rate.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cuesynth {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;

// xorshift32: the same seed gives the same sound on every machine, so builds are reproducible.
class Noise {
  public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 1u) {}
    float Next();  // uniform in [-1, 1]

  private:
    uint32_t _state;
};

// Chamberlin state-variable filter; cutoff may change every sample.
class Filter {
  public:
    explicit Filter(float resonance = 0.7f) : _damping(1.0f / resonance) {}
    void Step(float input, float cutoffHz);
    float low = 0.0f, band = 0.0f, high = 0.0f;

  private:
    float _damping;
};

Buffer Silence(float seconds);
int Frames(float seconds);
float TimeOf(int frame);

// Attack in a straight line, then an exponential fall with the given time constant.
float Envelope(float t, float attack, float decay);
// Exponential glide from f0 to f1 over `seconds`, then held.
float Glide(float t, float f0, float f1, float seconds);

enum class Wave { Sine, Saw, Square, Triangle };
// A tone whose frequency follows `hz(t)` (phase accumulates, so glides have no clicks).
template <typename F>
Buffer Tone(float seconds, Wave wave, F hz);
float Oscillate(Wave wave, float phase);  // phase in cycles

// out[offset + i] += in[i] * gain, growing out as needed.
void MixInto(Buffer& out, const Buffer& in, float gain, float offsetSeconds = 0.0f);
// Scales to the given peak and fades the last few milliseconds to avoid a click.
void Finish(Buffer& b, float peak);

template <typename F>
Buffer Tone(float seconds, Wave wave, F hz) {
    Buffer b(static_cast<size_t>(Frames(seconds)));
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] = Oscillate(wave, static_cast<float>(phase));
        phase += hz(TimeOf(static_cast<int>(i))) / kRate;
        phase -= static_cast<long>(phase);
    }
    return b;
}

}  // namespace cuesynth
