// Every test here plays with the game's layers, as the program does from start-up (GameSession).

#include "game/foundation/GameLayers.h"

#include <gtest/gtest.h>

namespace {

class GameLayersEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Vantora::GameLayers::Install(); }
};

const ::testing::Environment* const kGameLayers =
    ::testing::AddGlobalTestEnvironment(new GameLayersEnvironment);

}  // namespace
