#pragma once
// The project's 32 render and physics layers: their names and which pairs of them collide.
// Process-wide, like the time settings, so they survive scene loads. Data files name layers by
// these names (or by number).

#include <cstdint>
#include <string>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kPlayer = 8;
    static constexpr int kUICamera = 9;
    static constexpr int kGround = 10;  // the drawn path accepts ground on this layer only

    // "" for an unnamed layer or an index outside 0..31.
    static const std::string& LayerToName(int layer);
    // -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    // Layer 0 is always "Default". Names must be unique; a taken name is refused with a log line.
    static bool SetLayerName(int layer, const std::string& name);

    // The collision matrix: every pair collides until told otherwise. Symmetric.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Bit i set when layer collides with layer i.
    static uint32_t CollisionMaskOf(int layer);
    // Bumped by every change of the matrix, so the physics world knows when to re-pair.
    static uint32_t MatrixVersion();

    // Back to the project's names and a full matrix (tests; a project reload).
    static void Reset();
};

}  // namespace engine
