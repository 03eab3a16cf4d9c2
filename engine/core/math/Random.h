#pragma once
// The engine's one random generator (xoshiro128**), process-wide and main-thread only. Every draw is
// defined here from the raw 32-bit output, so a seed gives the same sequence on every platform and
// standard library. It starts from a fixed seed so headless runs repeat unless someone reseeds it.

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 0x5EED1234u;

    struct State {
        std::uint32_t s[4];
        bool operator==(const State&) const = default;
    };

    static void InitState(std::uint32_t seed);
    // Save and restore, for code that must not disturb the shared sequence.
    static State GetState();
    static void SetState(const State& state);

    // Uniform in [min, max): max itself is never drawn. Gives min when max <= min.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends reachable.
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends reachable.
    static float Value();

    // Uniform inside (or on the surface of) the unit ball, disc and sphere, by rejection sampling, which
    // needs only exactly rounded arithmetic and so repeats bit for bit everywhere.
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
    // A rotation uniform over all rotations (a uniform point on the 4-D unit sphere).
    static Quaternion RotationUniform();

    // The raw 32-bit output; every draw above is made from it.
    static std::uint32_t NextUInt();
};

}  // namespace engine
