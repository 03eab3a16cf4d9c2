/*
 * Keeps one process-wide table of layer names and a collision mask per layer, in which bit b of
 * layer a's mask says that the two collide. The project's setup is stored beside the live values,
 * so a reset rebuilds the built-in names first and then applies the project's. Changes to the
 * matrix raise a version number that callers can compare with one they kept.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"

#include <array>

namespace engine {

namespace {

bool InRange(int layer) { return layer >= 0 && layer < Layers::kCount; }

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> collides;
    uint32_t version = 1;
    Layers::ProjectSetup project;

    LayerTable() { Reset(); }
    // Writes the project's entries unchecked, so project may hold only layers already found to be
    // in range.
    void Reset() {
        names.fill(std::string());
        names[Layers::kDefault] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        for (const auto& [layer, name] : project.names) names[layer] = name;
        collides.fill(0xFFFFFFFFu);
        for (auto [a, b] : project.ignoredPairs) {
            // Both directions are cleared to keep the matrix symmetric: the pair 8, 9 clears bit 9
            // of mask 8 and bit 8 of mask 9.
            collides[a] &= ~(1u << b);
            collides[b] &= ~(1u << a);
        }
        ++version;
    }
};

LayerTable& Table() {
    // Built on first use, so static initialisers elsewhere can call in before this file's own have
    // run.
    static LayerTable table;
    return table;
}

}  // namespace

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    return InRange(layer) ? Table().names[layer] : empty;
}

int Layers::NameToLayer(const std::string& name) {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    auto& names = Table().names;
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

bool Layers::SetLayerName(int layer, const std::string& name) {
    if (!InRange(layer)) {
        Log::Error("Layer {} is outside 0..31; name '{}' not set", layer, name);
        return false;
    }
    if (layer == 0 && name != "Default") {
        Log::Error("Layer 0 is always 'Default'; name '{}' not set", name);
        return false;
    }
    // An empty name gives -1 here, so any number of layers can be left unnamed.
    int taken = NameToLayer(name);
    if (taken >= 0 && taken != layer) {
        Log::Error("Layer name '{}' is already used by layer {}", name, taken);
        return false;
    }
    Table().names[layer] = name;
    return true;
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) {
        Log::Error("Layer collision {} / {}: layers must be in 0..31", a, b);
        return;
    }
    auto& c = Table().collides;
    uint32_t bitA = 1u << a, bitB = 1u << b;
    uint32_t beforeA = c[a], beforeB = c[b];
    if (ignore) {
        c[a] &= ~bitB;
        c[b] &= ~bitA;
    } else {
        c[a] |= bitB;
        c[b] |= bitA;
    }
    // Repeating a setting leaves the version alone, so it does not look like a change.
    if (c[a] != beforeA || c[b] != beforeB) ++Table().version;
}

bool Layers::GetIgnoreLayerCollision(int a, int b) {
    if (!InRange(a) || !InRange(b)) return false;
    return (Table().collides[a] & (1u << b)) == 0;
}

uint32_t Layers::CollisionMaskOf(int layer) { return InRange(layer) ? Table().collides[layer] : 0u; }

uint32_t Layers::MatrixVersion() { return Table().version; }

void Layers::SetProjectLayers(ProjectSetup setup) {
    LayerTable& t = Table();
    t.project = {};
    // Drops the previous project's names before checking; otherwise a name moving from layer 8 to
    // 9 would be refused as taken.
    t.Reset();
    for (const auto& [layer, name] : setup.names) {
        // Checked against the built-in names and the ones before it.
        if (SetLayerName(layer, name)) t.project.names.emplace_back(layer, name);
    }
    for (auto [a, b] : setup.ignoredPairs) {
        if (!InRange(a) || !InRange(b)) {
            Log::Error("Layer collision {} / {}: layers must be in 0..31", a, b);
            continue;
        }
        t.project.ignoredPairs.emplace_back(a, b);
    }
    // The pairs were only collected so far; this puts them into the matrix.
    t.Reset();
}

// Names and pairs set at run time are lost here, while the project's setup survives.
void Layers::Reset() { Table().Reset(); }

namespace {
const ProcessReset kReset(&Layers::Reset);
}  // namespace

}  // namespace engine
