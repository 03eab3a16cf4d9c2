#pragma once
// An animator controller as data: parameters, and layers of named states (a clip, or a 1-D blend of
// clips on a float parameter) joined by transitions with conditions and exit times.

#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    bool hasExitTime = false;
    float exitTime = 1.0f;   // normalised time of the source state
    float duration = 0.0f;   // cross-fade, seconds
    std::vector<TransitionCondition> conditions;
};

struct BlendChild {
    float threshold = 0.0f;
    std::shared_ptr<const AnimationClip> clip;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    std::string blendParameter;        // non-empty: a 1-D blend over `blend`, sorted by threshold
    std::vector<BlendChild> blend;
    float speed = 1.0f;
    std::string speedParameter;        // multiplies speed when set
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f;
    std::vector<std::string> mask;     // bone path prefixes this layer may drive; empty: all
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones are checked first

    int FindState(const std::string& stateName) const;
    bool Masks(const std::string& bonePath) const;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(const std::string& parameterName) const;
    int FindLayer(const std::string& layerName) const;
};

}  // namespace engine
