#pragma once
// Puts its own start screen in place of the scene's when it starts (a seasonal or event start screen).

#include "engine/core/Behaviour.h"
#include "engine/data/Template.h"

namespace engine {
template <typename T>
class Fields;
}

class StartScreenReplacer : public engine::Behaviour {
  public:
    engine::TemplateRef newStartScreen;

    static void Describe(engine::Fields<StartScreenReplacer>& f);

    void Start() override;
};
