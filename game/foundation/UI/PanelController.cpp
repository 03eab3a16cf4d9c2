/*
 * Starts and ends a scene's panels: the first enable launches a delayed routine that calls Init on
 * the direct child panels, and destruction calls Reset on those present by then.
 */
#include "game/foundation/UI/PanelController.h"

namespace Vantora::UI {

namespace {
// Direct children only: deeper panels are not the controller's.
std::vector<engine::Ref<Panel>> ChildPanels(engine::Transform& parent) {
    // Gathered in full before the first call, so a panel that changes the children cannot upset
    // the loop.
    std::vector<engine::Ref<Panel>> panels;
    for (engine::Transform* child : parent.Children())
        if (Panel* p = child->GetGameObject().GetComponent<Panel>()) panels.emplace_back(p);
    return panels;
}
}  // namespace

void PanelController::OnEnable() {
    // Never cleared, so enabling again cannot run Init twice.
    if (_initStarted) return;
    _initStarted = true;
    StartRoutine(InitPanels());
}

engine::Routine PanelController::InitPanels() {
    co_await engine::Seconds(kInitDelay);
    for (auto& panel : ChildPanels(GetTransform()))
        if (Panel* p = panel.Get()) p->Init();
}

void PanelController::OnDestroy() {
    for (auto& panel : ChildPanels(GetTransform()))
        if (Panel* p = panel.Get()) p->Reset();
}

}  // namespace Vantora::UI
