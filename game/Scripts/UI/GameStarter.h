#pragma once
// Lets a scene button start the level (the start screen's play button).

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class GameStarter : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<GameStarter>& f);

    void StartGame();
};
