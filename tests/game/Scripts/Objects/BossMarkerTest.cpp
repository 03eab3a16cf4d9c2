/*
 * Runs a marker with a child graphic for two frames in each of four states and expects the graphic
 * to be active in the Game state alone.
 */
#include "engine/core/World.h"
#include "game/Scripts/Objects/BossMarker.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

namespace {

TEST(BossMarker, ShowsItsGraphicOnceTheRunIsOn) {
    using Vantora::State;
    struct Case {
        State state;
        bool shown;
    };
    for (const Case c : {Case{State::Menu, false}, Case{State::PreGame, false}, Case{State::Game, true},
                         Case{State::Pause, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // The state is static and outlives each case's world, hence the reset at both ends.
        Vantora::StateManager::ResetForTests();
        engine::World world;
        engine::GameObject* marker = engine::GameObject::Create("Boss Marker");
        engine::GameObject* graphic = engine::GameObject::Create("Graphic", &marker->GetTransform());
        // Starts hidden, so only the marker can have shown it.
        graphic->SetActive(false);
        marker->AddComponent<BossMarker>();
        Vantora::StateManager::currentState = c.state;
        world.StepFrames(2, 1.0f / 60.0f);
        EXPECT_EQ(graphic->ActiveSelf(), c.shown);
        Vantora::StateManager::ResetForTests();
    }
}

}  // namespace
