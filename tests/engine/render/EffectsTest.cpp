// Lines, trails, particles and sprites keep their state and geometry without a display.

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// A viewer 10 up and 10 back, looking down at 45 degrees straight at the origin. The directions
// have length 1 and are at right angles to each other; keep them so when changing the view, as
// strips and billboards are built from it.
const RenderView kView{{0, 10, -10}, Vector3{0, -1, 1}.Normalized(), Vector3{0, 1, 1}.Normalized(), Vector3::right};

TEST(LineRenderer, PointsAreSetByIndexAndDrawnAsAStrip) {
    World world;
    auto* line = GameObject::Create("Path")->AddComponent<LineRenderer>();
    line->SetPositionCount(1);
    line->SetPosition(0, {0, 0.01f, 0});
    // Growing the count must keep the point already set, which the check of index 0 below
    // confirms.
    line->SetPositionCount(3);
    line->SetPosition(1, {1, 0.01f, 0});
    line->SetPosition(2, {1, 0.01f, 1});
    EXPECT_EQ(line->GetPosition(0), (Vector3{0, 0.01f, 0}));
    EXPECT_EQ(line->GetPosition(2), (Vector3{1, 0.01f, 1}));
    {
        LogCapture log;
        // With 3 points the last valid index is 2. Setting index 3 logs an error and does not grow
        // the line.
        line->SetPosition(3, Vector3::zero);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "outside its 3 points"));
        EXPECT_EQ(line->PositionCount(), 3);
    }
    line->startWidth = 0.2f;
    line->endWidth = 0.2f;
    Matrix4x4 model;
    const Mesh* mesh = line->PrepareDraw(kView, model);
    ASSERT_TRUE(mesh);
    // Two vertices for each of 3 points make 6, and two triangles for each of the 2 segments
    // between them make 4.
    EXPECT_EQ(mesh->VertexCount(), 6);
    EXPECT_EQ(mesh->TriangleCount(), 4);
    // Each pair straddles its point by half the width.
    for (int i = 0; i < 3; ++i) {
        // Point i owns vertices 2i and 2i + 1, so the last point, 2, has 4 and 5.
        Vector3 a = mesh->Vertices()[2 * i], b = mesh->Vertices()[2 * i + 1];
        EXPECT_NEAR(Vector3::Distance(a, b), 0.2f, 1e-4f);
        EXPECT_EQ((a + b) * 0.5f, line->GetPosition(i));
    }
}

TEST(LineRenderer, LocalPointsFollowTheObject) {
    World world;
    GameObject* g = GameObject::Create("Line");
    g->GetTransform().SetPosition({5, 0, 0});
    auto* line = g->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositions({{0, 0, 0}, {0, 0, 2}});
    Matrix4x4 model;
    const Mesh* mesh = line->PrepareDraw(kView, model);
    ASSERT_TRUE(mesh);
    // The points have x = 0, so a centre at 5 can come only from the object's position. Along z
    // they run from 0 to 2, which puts the middle at 1.
    EXPECT_NEAR(mesh->GetBounds().center.x, 5.0f, 1e-4f);
    EXPECT_NEAR(line->WorldBounds().center.z, 1.0f, 1e-4f);
}

TEST(TrailRenderer, PointsAgeOutAndASwitchedOnTrailStartsFresh) {
    World world;
    GameObject* g = GameObject::Create("Runner");
    auto* trail = g->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 30; ++i) {
        // Each 0.2 step exceeds the 0.1 minimum spacing, so every frame adds a point and only age
        // limits their number.
        g->GetTransform().SetPosition({0, 0, 0.2f * i});
        world.Step(1.0f / 60.0f);
    }
    // Half a second at 60 frames a second keeps about 30 points, one per 0.2 m step.
    EXPECT_NEAR(trail->PositionCount(), 30, 1);
    // 40 frames are about 0.67 seconds, longer than the trail's 0.5, so every point left by the
    // run has expired.
    for (int i = 0; i < 40; ++i) world.Step(1.0f / 60.0f);  // standing still
    EXPECT_EQ(trail->PositionCount(), 1) << "only the point where it stands";

    g->SetActive(false);
    // The object moves while switched off. Had the old points survived, the trail would stretch
    // from the end of the run to x = 50.
    g->GetTransform().SetPosition({50, 0, 0});
    g->SetActive(true);
    EXPECT_EQ(trail->PositionCount(), 0);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(trail->GetPosition(0), (Vector3{50, 0, 0}));
}

class Particles : public ::testing::Test {
protected:
    // The fixed seed makes each run repeatable. The system starts playing as soon as its object
    // exists, so tests change its settings after this call and before the first step.
    ParticleSystem* Make(const std::string& name = "FX") {
        auto* p = GameObject::Create(name)->AddComponent<ParticleSystem>();
        p->randomSeed = 7;
        return p;
    }
    World world;
};

TEST_F(Particles, PlayOnActivationEmitsAtItsRate) {
    ParticleSystem* p = Make();
    p->emission.rateOverTime = 50.0f;
    p->main.startLifetime = 10.0f;
    EXPECT_TRUE(p->IsPlaying()) << "plays when its object becomes active";
    // One second at 50 a second gives 50 particles, and a lifetime of 10 seconds means none has
    // died. The tolerance of 1 covers rounding at the last frame.
    world.StepFrames(60);
    EXPECT_NEAR(p->ParticleCount(), 50, 1);
    for (const auto& particle : p->Particles()) EXPECT_GT(particle.velocity.z, 0.0f) << "the cone opens along +z";
}

TEST_F(Particles, StopEndsEmissionAndLetsParticlesFinishOrClears) {
    struct Case {
        ParticleStopBehavior behavior;
        bool clearsAtOnce;
    };
    for (Case c : {Case{ParticleStopBehavior::StopEmitting, false}, Case{ParticleStopBehavior::StopEmittingAndClear, true}}) {
        ParticleSystem* p = Make();
        p->main.startLifetime = 1.0f;
        // Half a second is less than the 1 second lifetime, so all particles emitted so far are
        // still alive when Stop is called.
        world.StepFrames(30);
        int alive = p->ParticleCount();
        ASSERT_GT(alive, 0);
        p->Stop(true, c.behavior);
        EXPECT_FALSE(p->IsPlaying());
        // A stopped system still counts as alive while particles remain, so the two behaviours
        // differ here although neither is playing.
        EXPECT_EQ(p->IsAlive(), !c.clearsAtOnce);
        world.StepFrames(30);
        EXPECT_LE(p->ParticleCount(), alive) << "no new particles after Stop";
        // Together with the 30 frames above this makes 70, about 1.17 seconds since Stop, so even
        // the youngest particle has outlived its second.
        world.StepFrames(40);
        EXPECT_EQ(p->ParticleCount(), 0);
        EXPECT_FALSE(p->IsAlive());
        p->Play();
        EXPECT_TRUE(p->IsPlaying());
    }
}

TEST_F(Particles, BurstsOfAOneShotEffectThenItsStopActionRuns) {
    ParticleSystem* p = Make("Explosion");
    // The pointer p dangles once the stop action has destroyed the object; the handle can still be
    // resolved, and then gives null.
    ObjectHandle handle = p->GetGameObject().Handle();
    p->main.looping = false;
    p->main.duration = 0.5f;
    p->main.startLifetime = 0.4f;
    p->main.stopAction = ParticleStopAction::Destroy;
    p->emission.rateOverTime = 0.0f;
    // Each entry is a time and a count. With the steady rate at 0, every particle comes from these
    // two bursts.
    p->emission.bursts = {{0.0f, 20}, {0.25f, 5}};
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(p->ParticleCount(), 20);
    // 16 frames in all, about 0.27 seconds: the second burst at 0.25 has fired and the first,
    // which lives 0.4 seconds, has not yet died, so 20 + 5 are alive.
    world.StepFrames(15);
    EXPECT_EQ(p->ParticleCount(), 25);
    // The last particles die at about 0.25 + 0.4 = 0.65 seconds, after the 0.5 duration. These
    // frames run to about 1.27 seconds, well past both.
    world.StepFrames(60);
    EXPECT_EQ(Object::Resolve(handle), nullptr) << "destroyed once its last particle was gone";
}

TEST_F(Particles, PlayAndStopReachChildrenAndStartColourIsUsed) {
    ParticleSystem* parent = Make("Parent");
    auto* child = GameObject::Create("Child", &parent->GetTransform())->AddComponent<ParticleSystem>();
    parent->Stop();
    EXPECT_FALSE(child->IsPlaying());
    // Set before the first step, so the particle checked below was born with this colour.
    child->main.startColor = Color::magenta;
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    world.Step(0.2f);
    ASSERT_GT(child->ParticleCount(), 0);
    EXPECT_EQ(child->Particles()[0].color, Color::magenta);
}

TEST_F(Particles, WorldSpaceParticlesStayBehindAMovingEmitter) {
    struct Case {
        ParticleSpace space;
        bool followsEmitter;
    };
    for (Case c : {Case{ParticleSpace::World, false}, Case{ParticleSpace::Local, true}}) {
        ParticleSystem* p = Make();
        p->main.simulationSpace = c.space;
        // No speed and no radius leave the particle exactly at the emitter, so any shift seen
        // later comes from moving the emitter.
        p->main.startSpeed = 0.0f;
        p->main.startLifetime = 10.0f;
        p->shape.radius = 0.0f;
        p->emission.rateOverTime = 0.0f;
        p->Emit(1);
        p->GetTransform().SetPosition({10, 0, 0});
        Matrix4x4 model;
        const Mesh* mesh = p->PrepareDraw(kView, model);
        ASSERT_TRUE(mesh);
        // After the move a world-space particle is still at x = 0 and a local one is at 10; 5 lies
        // halfway between. No step runs in between, so PrepareDraw itself must take the emitter's
        // new position into account.
        EXPECT_EQ(mesh->GetBounds().center.x > 5.0f, c.followsEmitter);
        p->GetTransform().SetPosition(Vector3::zero);
    }
}

TEST(SpriteRenderer, ColourChangesReachItsVertices) {
    World world;
    auto* sprite = GameObject::Create("Pad")->AddComponent<SpriteRenderer>();
    sprite->shape = SpriteShape::Circle;
    Matrix4x4 model;
    const Mesh* mesh = sprite->PrepareDraw(kView, model);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Colors()[0], Color::white);
    sprite->color = Color::green;
    // The first call has already built the vertices in white, so a mesh reused without noticing
    // the new colour would fail here. The pointer is fetched again and not assumed to be
    // unchanged.
    mesh = sprite->PrepareDraw(kView, model);
    for (const Color& c : mesh->Colors()) EXPECT_EQ(c, Color::green);
}

}  // namespace
