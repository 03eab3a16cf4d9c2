/*
 * Gives the registry text names for the State values and for the foundation components, so that
 * data can refer to them by name.
 */
#include "game/foundation/FoundationRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "game/foundation/States/SetStateOnEnable.h"
#include "game/foundation/States/State.h"
#include "game/foundation/UI/ActivateOnMultipleStatesPanel.h"
#include "game/foundation/UI/ActivateOnStatePanel.h"
#include "game/foundation/UI/PanelController.h"

namespace Vantora {

void RegisterFoundationComponents(engine::ComponentRegistry& r) {
    // These names match the ones ToString() returns, but the two tables are separate. A new state
    // has to be added to the enum, here and in ToString().
    r.AddEnum<State>({{"Menu", State::Menu},
                      {"SwordShop", State::SwordShop},
                      {"Inventory", State::Inventory},
                      {"Settings", State::Settings},
                      {"PreGame", State::PreGame},
                      {"Game", State::Game},
                      {"Pause", State::Pause},
                      {"Revive", State::Revive},
                      {"EndGame", State::EndGame},
                      {"SkinShop", State::SkinShop},
                      {"None", State::None}});
    r.Add<SetStateOnEnable>("SetStateOnEnable");
    // The registered name leaves out the UI namespace, so it must be unique without it.
    r.Add<UI::PanelController>("PanelController");
    r.Add<UI::ActivateOnStatePanel>("ActivateOnStatePanel");
    r.Add<UI::ActivateOnMultipleStatesPanel>("ActivateOnMultipleStatesPanel");
}

}  // namespace Vantora
