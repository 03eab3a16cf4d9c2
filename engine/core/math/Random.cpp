#include "engine/core/math/Random.h"

#include "engine/core/ProcessReset.h"

namespace engine {

namespace {

// xoshiro128** 1.1 by Blackman and Vigna (public domain, prng.di.unimi.it).
Random::State g_state;
bool g_seeded = false;
// Unseeded again: the next draw starts from the default seed, as the first one of a process does.
const ProcessReset kReset([] { g_seeded = false; });

constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// SplitMix32-style mixing spreads one 32-bit seed over the 128-bit state (never all zero).
std::uint32_t SplitMix(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

void EnsureSeeded() {
    if (!g_seeded) Random::InitState(Random::kDefaultSeed);
}

// Uniform in [-1, 1]. Callers draw inside braced lists, which evaluate left to right, so the order of
// draws (and with it the sequence) is the same under every compiler.
float Signed() {
    return Random::Value() * 2.0f - 1.0f;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    std::uint32_t x = seed;
    for (std::uint32_t& word : g_state.s) word = SplitMix(x);
    if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
    g_seeded = true;
}

Random::State Random::GetState() {
    EnsureSeeded();
    return g_state;
}

void Random::SetState(const State& state) {
    g_state = state;
    if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
    g_seeded = true;
}

std::uint32_t Random::NextUInt() {
    EnsureSeeded();
    std::uint32_t* s = g_state.s;
    std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Lemire's multiply-and-reject: unbiased, and defined entirely by the raw output.
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(product);
    if (low < span) {
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
    // The top 24 bits over 2^24 - 1: every value is an exact float and both 0 and 1 occur.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    float t = Value();
    // This form gives min at t = 0 and max at t = 1 exactly; the clamp keeps rounding inside the range.
    float v = min * (1.0f - t) + max * t;
    return Mathf::Clamp(v, Mathf::Min(min, max), Mathf::Max(min, max));
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p{Signed(), Signed(), Signed()};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p{Signed(), Signed()};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p{Signed(), Signed(), Signed()};
        float sqr = p.SqrMagnitude();
        // Points near the centre have a poorly defined direction; drawing again costs little.
        if (sqr <= 1.0f && sqr > 1e-4f) return p / Mathf::Sqrt(sqr);
    }
}

Quaternion Random::RotationUniform() {
    for (;;) {
        Quaternion q{Signed(), Signed(), Signed(), Signed()};
        float sqr = Quaternion::Dot(q, q);
        if (sqr <= 1.0f && sqr > 1e-4f) {
            float n = Mathf::Sqrt(sqr);
            return {q.x / n, q.y / n, q.z / n, q.w / n};
        }
    }
}

}  // namespace engine
