#pragma once
// Base of every state panel; the panel controller calls Init 0.1 s after the scene starts and Reset
// when it is destroyed.

#include "engine/core/Behaviour.h"

namespace Vantora::UI {

class Panel : public engine::Behaviour {
public:
    virtual void Init() {}
    virtual void Reset() {}
};

}  // namespace Vantora::UI
