#pragma once
// A scene button's way to remove an object it names.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class ObjectDestroyer : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<ObjectDestroyer>&);

    void DestroyObject(engine::GameObject* obj);
};
