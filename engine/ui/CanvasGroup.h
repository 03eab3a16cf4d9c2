#pragma once
// Alpha and input switches for a whole subtree: its graphics are drawn with the group's alpha (times
// that of groups above it), and its controls and raycast targets can be switched off together.

#include "engine/core/Component.h"

namespace engine {

template <typename T>
class Fields;

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the groups above from applying here.
    bool ignoreParentGroups = false;

    static void Describe(Fields<CanvasGroup>& f);

    // Combined over this object and its ancestors, as drawing and input see them.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectAt(const GameObject& object);
};

}  // namespace engine
