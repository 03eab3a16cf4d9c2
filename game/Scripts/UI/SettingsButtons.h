#pragma once
// Lets the settings screen's open and close buttons reach the level flow.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class SettingsButtons : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<SettingsButtons>& f);

    void ToggleSettingsScreen(bool active);
};
