#pragma once
// Lets a scene button start the level (the start screen's play button).

#include "engine/core/Behaviour.h"
#include "engine/data/Fields.h"

class GameStarter : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<GameStarter>& f) { f.Method("StartGame", &GameStarter::StartGame); }

    void StartGame();
};
