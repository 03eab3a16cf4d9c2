#pragma once
// The 32 render and physics layers: their names and which pairs of them collide. The engine names its
// built-in layers (Default, TransparentFX, Ignore Raycast, Water, UI); the game names its own and sets its
// collision matrix at start-up through SetProjectLayers. Process-wide, like the time settings, so they
// survive scene loads. Data files name layers by these names (or by number).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;

    // A project's own layers: names by index, and the pairs of layers that never collide.
    struct ProjectSetup {
        std::vector<std::pair<int, std::string>> names;
        std::vector<std::pair<int, int>> ignoredPairs;
    };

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

    // Applies the project's layers over the built-in ones and keeps them for Reset. A name SetLayerName
    // would refuse, or a pair outside 0..31, is refused with a log line; the rest still apply.
    static void SetProjectLayers(ProjectSetup setup);
    // Back to the built-in names, the project's, and the project's matrix (tests; a project reload).
    static void Reset();
};

}  // namespace engine
