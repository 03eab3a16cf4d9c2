// The small level behaviours and the floor path tool: generated paths over many draws, the tile borders,
// children shown only in play, removal at the run's start, own gravity, spinning, the hand's curve and the
// finisher preview's camera.

#include "HeroTestSupport.h"

#include "engine/core/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Scripts/Entities/ExecutionEnemy.h"
#include "game/Scripts/Entities/ExecutionPlayer.h"
#include "game/Scripts/Utilities/CameraFollow.h"
#include "game/Scripts/Utilities/CurvedHandMovement.h"
#include "game/Scripts/Utilities/CustomGravity.h"
#include "game/Scripts/Utilities/DestroyOnGameStart.h"
#include "game/Scripts/Utilities/EnableOnStart.h"
#include "game/Scripts/Utilities/FloorGenerator.h"
#include "game/Scripts/Utilities/FloorTile.h"
#include "game/Scripts/Utilities/Rotator.h"
#include "game/Scripts/Utilities/SetRotationOnStart.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;

// Exercises a grid path generator and a set of small behaviours, each in a fresh world with just
// the objects it needs. The path tests draw or mark cells, then check the grid, the path or the
// spawned tiles; the others set a component's fields, step the world and read transforms, active
// flags or references. Frames matter throughout, because much of the effect appears after a step.
// The random generator and the game state are shared by the program, so tests that depend on them
// set them first.
bool OnEdge(const FloorGenerator::Cell& c, int columns, int rows) {
    return c.x == 0 || c.y == 0 || c.x == columns - 1 || c.y == rows - 1;
}

// Steps between two cells along the grid's axes. A result of 1 therefore means a single coordinate
// changed by one; a diagonal neighbour gives 2.
int Distance(const FloorGenerator::Cell& a, const FloorGenerator::Cell& b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

TEST(FloorPath, JoinsTwoEdgeCellsOneStepAtATimeNeverMovingAwayFromTheEnd) {
    engine::World world;
    FloorGenerator* floor = engine::GameObject::Create("Floor")->AddComponent<FloorGenerator>();
    floor->ResizeGrid();  // 5 x 5
    // Seeding before each draw makes a failure repeatable from the seed in the trace. The same
    // generator serves all 200 draws, so marks left by an earlier path would show up in the count
    // below.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        floor->GenerateRandomPath();
        const std::vector<FloorGenerator::Cell>& path = floor->Path();
        // Stops the test before front and back are taken from an empty path.
        ASSERT_GE(path.size(), 2u);
        const FloorGenerator::Cell& start = path.front();
        const FloorGenerator::Cell& end = path.back();
        EXPECT_TRUE(OnEdge(start, 5, 5));
        EXPECT_TRUE(OnEdge(end, 5, 5));
        EXPECT_FALSE(start == end) << "two different edge cells";
        int marked = 0;
        // Each marked cell adds 1 to the sum. A cell visited twice would be marked once but listed
        // twice, and the two numbers would differ.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) marked += floor->GetValue(x, y);
        EXPECT_EQ(marked, static_cast<int>(path.size())) << "the path's cells and no others, each once";
        for (size_t i = 1; i < path.size(); ++i) {
            EXPECT_EQ(Distance(path[i - 1], path[i]), 1) << "one coordinate by one per step";
            // A distance that shrinks by one per step also fixes the length: from (0, 0) to (4, 2)
            // the path takes 6 steps and has 7 cells.
            EXPECT_EQ(Distance(path[i], end), Distance(path[i - 1], end) - 1) << "never away from the end";
        }
    }
}

TEST(FloorPath, NothingIsDrawnOnAGridTooSmallOrMissing) {
    engine::World world;
    FloorGenerator* floor = engine::GameObject::Create("Floor")->AddComponent<FloorGenerator>();
    floor->GenerateRandomPath();  // no grid yet
    EXPECT_TRUE(floor->Path().empty());
    // One column by five rows still has cells on its edge, yet it counts as too small and the path
    // stays empty.
    floor->columns = 1;
    floor->ResizeGrid();
    floor->GenerateRandomPath();
    EXPECT_TRUE(floor->Path().empty());
}

TEST(FloorPath, NeighbouringTilesLoseTheirSharedBordersAndALoneTileKeepsAll) {
    test::HeroContent content;
    engine::World world;
    engine::GameObject* o = engine::GameObject::Create("Floor");
    FloorGenerator* floor = o->AddComponent<FloorGenerator>();
    floor->floorTilePrefab = content.library.LoadTemplate("templates/level/Floor Tile.json");
    floor->ResizeGrid();
    // Cells (1, 1) and (2, 1) touch along x, while (4, 4) has no marked neighbour. A tile stands
    // at local (2x, 0, -2y), so these three are expected at (2, 0, -2), (4, 0, -2) and (8, 0, -8).
    floor->SetValue(1, 1, true);
    floor->SetValue(2, 1, true);
    floor->SetValue(4, 4, true);
    floor->SpawnFloorTiles();
    // A frame passes before the borders are read, so that those taken away are gone by then.
    world.StepFrames(1, 1.0f / 60.0f);
    std::vector<FloorTile*> tiles = o->GetComponentsInChildren<FloorTile>();
    ASSERT_EQ(tiles.size(), 3u);
    struct Case {
        Vector3 at;
        bool left, right, front, back;
    };
    const Case cases[] = {
        {{2, 0, -2}, true, false, true, true},  // the left one of the pair
        {{4, 0, -2}, false, true, true, true},  // the right one
        {{8, 0, -8}, true, true, true, true},   // alone in the corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.z);
        FloorTile* tile = nullptr;
        // Tiles are found by their place, so the test does not depend on the order in which they
        // were spawned.
        for (FloorTile* t : tiles)
            if ((t->GetTransform().LocalPosition() - c.at).Magnitude() < 1e-4f) tile = t;
        ASSERT_NE(tile, nullptr);
        // A border that was removed reads as false through its reference, one that was kept reads
        // as true.
        EXPECT_EQ(static_cast<bool>(tile->LBorder), c.left);
        EXPECT_EQ(static_cast<bool>(tile->RBorder), c.right);
        EXPECT_EQ(static_cast<bool>(tile->FBorder), c.front);
        EXPECT_EQ(static_cast<bool>(tile->BBorder), c.back);
    }
    floor->ClearFloorTiles();
    world.StepFrames(1, 1.0f / 60.0f);
    EXPECT_EQ(o->GetTransform().ChildCount(), 0);
}

TEST(UtilityBehaviours, ChildrenShowOnlyInPlayAndStartPropsGoWhenItBegins) {
    engine::World world;
    StateManager::ResetForTests();
    StateManager::SetState(State::PreGame);
    engine::GameObject* holder = engine::GameObject::Create("Shown In Play");
    engine::GameObject* child = engine::GameObject::Create("Child", &holder->GetTransform());
    // The child already exists when the behaviour is added, and its flag is checked before the
    // first frame, so the hiding has to happen on adding.
    holder->AddComponent<EnableOnStart>();
    // Held by a Ref, which turns false once the object is destroyed; a plain pointer could not be
    // tested after that.
    engine::Ref<engine::GameObject> prop = engine::GameObject::Create("Start Prop");
    prop->AddComponent<DestroyOnGameStart>();
    EXPECT_FALSE(child->ActiveSelf()) << "hidden from creation";
    struct Step {
        State state;
        bool shown;
    };
    // Pause after Game shows that the children follow the state both ways and are not just
    // switched on once.
    for (const Step& s : {Step{State::Game, true}, Step{State::Pause, false}, Step{State::Game, true}}) {
        StateManager::SetState(s.state);
        world.StepFrames(1, 1.0f / 60.0f);
        EXPECT_EQ(child->ActiveSelf(), s.shown);
    }
    EXPECT_FALSE(prop) << "gone once the run began";
    // The state outlives this world, so it is reset for the tests that follow.
    StateManager::ResetForTests();
}

TEST(UtilityBehaviours, OwnGravityPullsByItsValueAndZeroFloats) {
    struct Case {
        float gravity;
        float minDrop, maxDrop;  // metres after half a second, from rest
    };
    // Standard gravity drops about 1.2 m in half a second; -20 about twice that.
    for (const Case& c : {Case{-20.0f, 2.2f, 2.8f}, Case{0.0f, -0.01f, 0.01f}}) {
        SCOPED_TRACE(c.gravity);
        engine::World world;
        world.AddSubsystem<engine::Physics>();
        engine::GameObject* ball = engine::GameObject::Create("Ball");
        ball->GetTransform().SetPosition({0, 50, 0});
        ball->AddComponent<engine::SphereCollider>();
        ball->AddComponent<engine::Rigidbody>();
        ball->AddComponent<CustomGravity>()->gravity = c.gravity;
        world.StepFrames(30, 1.0f / 60.0f);
        float drop = 50.0f - ball->GetTransform().Position().y;
        // From rest, -20 gives half of 20 x 0.5 squared, which is 2.5 metres; the margin takes in
        // the error of 30 separate steps. Adding the standard pull on top would give about 3.7 and
        // fail, and with gravity 0 a leftover standard pull would show as a drop of 1.2.
        EXPECT_GE(drop, c.minDrop);
        EXPECT_LE(drop, c.maxDrop);
    }
}

TEST(UtilityBehaviours, SpinsTurnsAtStartAndTheHandCurvesFromStartToEnd) {
    engine::World world;
    engine::GameObject* spinner = engine::GameObject::Create("Spinner");
    spinner->AddComponent<Rotator>()->rotation = {0, 90, 0};
    engine::GameObject* turned = engine::GameObject::Create("Turned");
    turned->AddComponent<SetRotationOnStart>()->rotation = {0, 45, 0};
    world.StepFrames(60, 1.0f / 60.0f);
    // The spinner turns 1.5 degrees a frame, so a tolerance of 1 notices a single frame too many
    // or too few.
    EXPECT_NEAR(spinner->GetTransform().LocalEulerAngles().y, 90.0f, 1.0f) << "a second at 90 degrees a second";
    EXPECT_NEAR(turned->GetTransform().LocalEulerAngles().y, 45.0f, 1e-3f);

    Vector3 s{0, 0, 0}, m{1, 2, 0}, e{2, 0, 0};
    test::ExpectNear(CurvedHandMovement::Curve(s, m, e, 0.0f), s);
    test::ExpectNear(CurvedHandMovement::Curve(s, m, e, 1.0f), e);
    // The middle point pulls the curve without lying on it: a quarter of the start, half of the
    // middle and a quarter of the end give x = 0.5 + 0.5 = 1 and y = 1, half the middle point's
    // height.
    test::ExpectNear(CurvedHandMovement::Curve(s, m, e, 0.5f), {1, 1, 0});  // half way, bent toward the middle
}

TEST(UtilityBehaviours, APreviewCameraSitsBetweenTheDoublesAndTurnsTheTemplate) {
    engine::World world;
    engine::GameObject* preview = engine::GameObject::Create("Finisher Preview");
    engine::GameObject* hero = engine::GameObject::Create("Hero Double", &preview->GetTransform());
    hero->AddComponent<ExecutionPlayer>();
    hero->GetTransform().SetPosition({0, 0, 0});
    engine::GameObject* victim = engine::GameObject::Create("Victim Double", &preview->GetTransform());
    victim->AddComponent<ExecutionEnemy>();
    victim->GetTransform().SetPosition({4, 0, 0});
    CameraFollow* camera = engine::GameObject::Create("Preview Camera")->AddComponent<CameraFollow>();
    camera->SelectionPositionOffset = {0, 1, -3};
    camera->SelectionRotationOffset = {0, 30, 0};
    camera->UnlockPositionOffset = {0, 2, -5};
    // A share of the way from hero to victim: 0.25 of 4 puts the point at x = 1, and the selection
    // offset then gives (1, 1, -3).
    camera->executionSelectMiddlePoint = 0.25f;
    // Out of range on purpose. Limited to 1 it lands on the victim at x = 4; unlimited it would
    // give 12.
    camera->executionUnlockMiddlePoint = 3.0f;  // read as 1
    // The second argument picks the set of values: true the selection offsets and middle point,
    // false the unlock ones.
    camera->ChangeTarget(&preview->GetTransform(), true);
    world.StepFrames(1, 1.0f / 60.0f);
    test::ExpectNear(camera->GetTransform().Position(), {1, 1, -3});
    EXPECT_NEAR(preview->GetTransform().EulerAngles().y, 30.0f, 1e-3f) << "the template turns, not the camera";
    camera->ChangeTarget(&preview->GetTransform(), false);
    // While the template is turned by 30 degrees the victim stands at x of about 3.46, so a view
    // taken before the turn back would miss the expected 4.
    world.StepFrames(2, 1.0f / 60.0f);  // the template turned back first, then the view follows its doubles
    test::ExpectNear(camera->GetTransform().Position(), {4, 2, -5});
}

}  // namespace
