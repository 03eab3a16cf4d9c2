#pragma once
// Sits on the always-active parent of a scene's panels and wires its direct children up.

#include "game/foundation/UI/Panel.h"

namespace Vantora::UI {

class PanelController : public engine::Behaviour {
public:
    static constexpr float kInitDelay = 0.1f;  // scaled seconds after the scene starts

    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine InitPanels();
    bool _initStarted = false;
};

}  // namespace Vantora::UI
