#pragma once
// Where the player hears from, usually on the main camera. The most recently enabled listener is
// the one heard; without any, positional sounds are heard from the world origin facing +z.

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
