#pragma once
// Hides its object below a displayed level. With a stand-by object (aux), the object appears one level
// later and the stand-by object plays in, with this object's own scale-in delay, while it is hidden.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class ScaleTransition;
}

class HideUntilLevel : public engine::Behaviour {
  public:
    int level = 0;
    engine::Ref<engine::ScaleTransition> aux;

    static void Describe(engine::Fields<HideUntilLevel>& f);

    void Start() override;
};
