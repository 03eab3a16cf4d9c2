#pragma once
// While the primary pointer is down: shows every object of `toEnable`, then removes itself.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

class EnableOnInput : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> toEnable;

    static void Describe(engine::Fields<EnableOnInput>& f);

    void Update() override;
};
