#include "engine/render/CameraNoise.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"

#include <cmath>

namespace engine {

namespace {

std::uint32_t Hash(std::uint32_t seed, int channel, std::int64_t lattice) {
    // A 64-bit mix (splitmix64's finaliser) of the three inputs.
    std::uint64_t x = (static_cast<std::uint64_t>(seed) << 32) ^ static_cast<std::uint64_t>(lattice) ^
                      (static_cast<std::uint64_t>(channel) * 0x9E3779B97F4A7C15ull);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<std::uint32_t>(x >> 32);
}

// One-dimensional gradient noise (Perlin's, with his quintic fade): a random slope at every whole
// time, blended between neighbours. It is 0 at whole times and within [-0.5, 0.5] between them.
float Gradient(std::uint32_t seed, int channel, double time) {
    double cell = std::floor(time);
    auto i = static_cast<std::int64_t>(cell);
    float f = static_cast<float>(time - cell);
    auto slope = [&](std::int64_t at) { return static_cast<float>(Hash(seed, channel, at)) / 2147483648.0f - 1.0f; };
    float a = slope(i) * f;
    float b = slope(i + 1) * (f - 1.0f);
    float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    return a + (b - a) * fade;
}

bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

void CameraNoise::Describe(Fields<CameraNoise>& f) {
    f.Field("amplitudeGain", &CameraNoise::amplitudeGain);
    f.Field("frequencyGain", &CameraNoise::frequencyGain);
    f.Field("positionAmplitude", &CameraNoise::positionAmplitude);
    f.Field("rotationAmplitude", &CameraNoise::rotationAmplitude);
    f.Field("frequency", &CameraNoise::frequency);
    f.Field("seed", &CameraNoise::seed);
}

float CameraNoise::Sample(std::uint32_t seed, int channel, double time) {
    // Two octaves, the second offset so their zeros do not line up; scaled back into [-1, 1].
    float n = Gradient(seed, channel, time) + 0.5f * Gradient(seed, channel + 64, time * 2.17 + 0.37);
    return n / 0.75f;
}

void CameraNoise::OnEnable() { _applied = false; }

void CameraNoise::LateUpdate() {
    Transform& t = GetTransform();
    // Unless other code set the pose since our last write, it is ours: start again from the unshaken one.
    if (!_applied || !Same(t.LocalPosition(), _writtenPosition) || !Same(t.LocalRotation(), _writtenRotation)) {
        _basePosition = t.LocalPosition();
        _baseRotation = t.LocalRotation();
    }
    _time += static_cast<double>(Time::deltaTime) * frequency * frequencyGain;

    if (amplitudeGain == 0.0f) {
        _positionOffset = _rotationOffset = Vector3::zero;
        Restore();
        return;
    }
    Vector3 p{Sample(seed, 0, _time), Sample(seed, 1, _time), Sample(seed, 2, _time)};
    Vector3 r{Sample(seed, 3, _time), Sample(seed, 4, _time), Sample(seed, 5, _time)};
    _positionOffset = Vector3::Scale(p, positionAmplitude) * amplitudeGain;
    _rotationOffset = Vector3::Scale(r, rotationAmplitude) * amplitudeGain;
    t.SetLocalPosition(_basePosition + _baseRotation * _positionOffset);
    t.SetLocalRotation(_baseRotation * Quaternion::Euler(_rotationOffset));
    _writtenPosition = t.LocalPosition();
    _writtenRotation = t.LocalRotation();
    _applied = true;
}

void CameraNoise::OnDisable() { Restore(); }

void CameraNoise::Restore() {
    if (!_applied) return;
    _applied = false;
    Transform& t = GetTransform();
    if (!Same(t.LocalPosition(), _writtenPosition) || !Same(t.LocalRotation(), _writtenRotation)) return;
    t.SetLocalPosition(_basePosition);
    t.SetLocalRotation(_baseRotation);
}

}  // namespace engine
