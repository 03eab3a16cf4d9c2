#pragma once
// Lets the settings screen's open and close buttons reach the level flow.

#include "engine/core/Behaviour.h"
#include "engine/data/Fields.h"

class SettingsButtons : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<SettingsButtons>& f) {
        f.Method("ToggleSettingsScreen", &SettingsButtons::ToggleSettingsScreen);
    }

    void ToggleSettingsScreen(bool active);
};
