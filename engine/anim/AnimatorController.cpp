/*
 * Linear lookups by name over parameters, layers and states, plus the test of whether a layer's
 * mask covers a bone.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

int AnimatorLayer::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

bool AnimatorLayer::Masks(const std::string& bonePath) const {
    if (mask.empty()) return true;
    // A prefix matches whole path segments only: "Body/Arm" covers itself and "Body/Arm/Hand" but
    // not "Body/ArmR", since the character after the prefix must be '/'.
    for (const std::string& prefix : mask)
        if (bonePath == prefix || (bonePath.size() > prefix.size() && bonePath.compare(0, prefix.size(), prefix) == 0 &&
                                   bonePath[prefix.size()] == '/'))
            return true;
    return false;
}

int AnimatorController::FindParameter(const std::string& parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(const std::string& layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
