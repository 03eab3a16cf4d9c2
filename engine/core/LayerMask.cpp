/*
 * Builds layer masks from names and forwards name lookups to Layers, so both share one table.
 */
#include "engine/core/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/core/Layers.h"

namespace engine {

LayerMask LayerMask::GetMask(std::initializer_list<std::string> names) {
    LayerMask mask;
    for (const std::string& name : names) {
        int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            Log::Warning("Layer mask: no layer is named '{}'", name);
            continue;
        }
        // Unknown names were skipped above, so the shift is never negative. Layers 8 and 10 give
        // 0x100 | 0x400 = 0x500.
        mask.value |= 1u << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(const std::string& name) { return Layers::NameToLayer(name); }

const std::string& LayerMask::LayerToName(int layer) { return Layers::LayerToName(layer); }

}  // namespace engine
