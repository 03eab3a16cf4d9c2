// Camera shake: bounded, smooth, repeatable, in scaled time, and never drifting off its object's pose.
// Headless: it moves a Transform only.

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace engine;

// At the 1.5 cycles a second set below, one frame of this length covers 1.5 / 60 = 0.025 of a
// cycle, which is why the tests can demand small steps between frames.
constexpr float kFrame = 1.0f / 60.0f;
const Vector3 kHome{1, 2, 3};
const Quaternion kHomeTurn = Quaternion::Euler(10, 30, 0);

// The parent stands at y = 5, so local and world positions differ and mixing them up would miss by
// 5. The amplitudes differ on every axis for the same reason: a swapped axis breaks a bound. A
// World must already exist, as in each test here.
CameraNoise* MakeShakenCamera(std::uint32_t seed = 7, const char* name = "Camera") {
    GameObject* rig = GameObject::Create("Rig");
    rig->GetTransform().SetPosition({0, 5, 0});
    GameObject* g = GameObject::Create(name, &rig->GetTransform());
    g->AddComponent<Camera>();
    g->GetTransform().SetLocalPosition(kHome);
    g->GetTransform().SetLocalRotation(kHomeTurn);
    auto* noise = g->AddComponent<CameraNoise>();
    noise->seed = seed;
    noise->positionAmplitude = {0.2f, 0.1f, 0.05f};
    noise->rotationAmplitude = {2.0f, 3.0f, 1.0f};
    noise->frequency = 1.5f;
    return noise;
}

// Position is compared exactly, so even the rounding left by adding an offset and subtracting it
// again could fail. The turn is judged by the angle between the two rotations, which needs a small
// tolerance.
void ExpectAtHome(const Transform& t) {
    EXPECT_EQ(t.LocalPosition().x, kHome.x);
    EXPECT_EQ(t.LocalPosition().y, kHome.y);
    EXPECT_EQ(t.LocalPosition().z, kHome.z);
    EXPECT_LT(Quaternion::Angle(t.LocalRotation(), kHomeTurn), 1e-3f);
}

// An index other than 0 or 1 gives z, so callers must stay within 0 to 2.
float Component(const Vector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

TEST(CameraNoise, StaysWithinItsAmplitudeMovesSmoothlyAndSettlesAtGainZero) {
    World world;
    CameraNoise* noise = MakeShakenCamera();
    noise->amplitudeGain = 1.5f;
    Vector3 peak, previous;
    float biggestStep = 0.0f;
    // 1200 frames are 20 seconds, or 30 cycles at 1.5 a second: long enough for each axis to swing
    // well away from zero.
    for (int frame = 0; frame < 1200; ++frame) {
        world.Step(kFrame);
        Vector3 p = noise->PositionOffset(), r = noise->RotationOffset();
        for (int i = 0; i < 3; ++i) {
            // The gain scales the bound as well: on x it is 0.2 * 1.5 = 0.3.
            float amplitude = Component(noise->positionAmplitude, i) * noise->amplitudeGain;
            ASSERT_LE(std::fabs(Component(p, i)), amplitude + 1e-6f) << "axis " << i << " frame " << frame;
            ASSERT_LE(std::fabs(Component(r, i)), Component(noise->rotationAmplitude, i) * 1.5f + 1e-5f);
            // Frame 0 is left out because previous does not yet hold an offset. Dividing by the
            // axis's own amplitude lets one limit serve all three: a tenth is 0.03 on x but 0.0075
            // on z.
            if (frame > 0) biggestStep = std::max(biggestStep, std::fabs(Component(p - previous, i)) / amplitude);
        }
        peak = Vector3::Max(peak, Vector3{std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        previous = p;
    }
    // It really shakes, on every axis...
    EXPECT_GT(peak.x, 0.3f * 0.2f * 1.5f);
    EXPECT_GT(peak.y, 0.3f * 0.1f * 1.5f);
    EXPECT_GT(peak.z, 0.3f * 0.05f * 1.5f);
    // ...but as a smooth curve: 1.5 cycles a second never covers a tenth of its range in one frame.
    EXPECT_LT(biggestStep, 0.1f);
    // The shake is along the camera's own axes, around its unshaken pose.
    Transform& t = noise->GetTransform();
    // The difference from home is in the parent's axes; undoing the home turn brings it into the
    // camera's own. The current rotation would not do here, as it includes the rotation shake.
    Vector3 local = kHomeTurn.Inverse() * (t.LocalPosition() - kHome);
    EXPECT_NEAR(local.x, noise->PositionOffset().x, 1e-4f);
    EXPECT_NEAR(local.z, noise->PositionOffset().z, 1e-4f);

    // A single step must be enough to remove the whole offset; the ten that follow show that
    // nothing creeps back in.
    noise->amplitudeGain = 0.0f;
    world.Step(kFrame);
    ExpectAtHome(t);
    world.StepFrames(10);
    ExpectAtHome(t);
}

TEST(CameraNoise, TheSameSeedShakesTheSameWay) {
    World world;
    CameraNoise* a = MakeShakenCamera(7, "A");
    CameraNoise* b = MakeShakenCamera(7, "B");
    CameraNoise* c = MakeShakenCamera(8, "C");
    float apart = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        world.Step(kFrame);
        // Exact equality holds only if the shake depends on nothing but the seed, the settings and
        // the time, and not on the object or its name.
        ASSERT_EQ(a->PositionOffset().x, b->PositionOffset().x) << frame;
        ASSERT_EQ(a->RotationOffset().y, b->RotationOffset().y) << frame;
        // The largest gap over the run is kept, because two different curves can still cross in a
        // single frame.
        apart = std::max(apart, (a->PositionOffset() - c->PositionOffset()).Magnitude());
    }
    EXPECT_GT(apart, 0.01f) << "another seed, another shake";
}

// Game time stopped, or the frequency gain at 0, holds the shake where it is; changing the frequency
// gain changes the speed from there on without a jump.
TEST(CameraNoise, ItRunsOnScaledTimeAtTheFrequencyGainsSpeed) {
    struct Case {
        const char* what;
        float timeScale;
        float frequencyGain;
        bool holds;
    };
    for (const Case& c : {Case{"time stopped", 0.0f, 1.0f, true}, Case{"frequency gain 0", 1.0f, 0.0f, true},
                          Case{"four times as fast", 1.0f, 4.0f, false}}) {
        SCOPED_TRACE(c.what);
        World world;
        CameraNoise* noise = MakeShakenCamera();
        world.StepFrames(30);
        Vector3 held = noise->GetTransform().LocalPosition();
        Vector3 offset = noise->PositionOffset();
        // This is static state that outlives the World, so it is reset at the end of the pass.
        // Only EXPECTs stand in between: an ASSERT would return early and leave later tests
        // running at the wrong speed.
        Time::timeScale = c.timeScale;
        noise->frequencyGain = c.frequencyGain;
        world.Step(kFrame);
        float jump = (noise->PositionOffset() - offset).Magnitude();
        // The limit is about 0.023, or 0.092 at four times the speed. Multiplying the gain into
        // the whole elapsed time would break it: after 30 frames the phase would leap from 0.75 to
        // 3 cycles.
        EXPECT_LT(jump, 0.1f * noise->positionAmplitude.Magnitude() * std::max(1.0f, c.frequencyGain));
        world.StepFrames(30);
        if (c.holds) {
            EXPECT_EQ(noise->GetTransform().LocalPosition().x, held.x);
            EXPECT_EQ(noise->GetTransform().LocalPosition().y, held.y);
        } else {
            EXPECT_GT((noise->PositionOffset() - offset).Magnitude(), 1e-4f);
        }
        Time::timeScale = 1.0f;
    }
}

// Code that moves the camera each frame keeps control of where it is: the shake rides on top and
// never piles up.
class Dolly : public Behaviour {
public:
    float speed = 2.0f;
    // The whole position is replaced from the clock, not added to, so the last frame's shake is
    // thrown away here and the noise has to be applied afterwards.
    void Update() override { GetTransform().SetLocalPosition({speed * Time::time, 0, 0}); }
};

TEST(CameraNoise, OtherCodeMovingTheObjectKeepsItsPlace) {
    World world;
    CameraNoise* noise = MakeShakenCamera();
    auto* dolly = noise->GetGameObject().AddComponent<Dolly>();
    for (int frame = 0; frame < 240; ++frame) {
        world.Step(kFrame);
        // Update saw the same Time::time during this step, so the difference is the shake alone.
        // If offsets piled up, 240 frames would carry it past the amplitude.
        Vector3 expected{dolly->speed * Time::time, 0, 0};
        ASSERT_LT((noise->GetTransform().LocalPosition() - expected).Magnitude(),
                  noise->positionAmplitude.Magnitude() + 1e-5f)
            << frame;
    }
    noise->amplitudeGain = 0.0f;
    world.Step(kFrame);
    EXPECT_EQ(noise->GetTransform().LocalPosition().x, dolly->speed * Time::time);
    EXPECT_EQ(noise->GetTransform().LocalPosition().y, 0.0f);
}

TEST(CameraNoise, SwitchingItOffPutsTheCameraBack) {
    World world;
    CameraNoise* noise = MakeShakenCamera();
    world.StepFrames(20);
    // Without this check the test could pass on a camera that had never moved.
    ASSERT_GT(noise->PositionOffset().Magnitude(), 0.0f);
    noise->SetEnabled(false);
    // No step runs between the switch and this check, so disabling itself must restore the pose.
    ExpectAtHome(noise->GetTransform());
    world.StepFrames(5);
    ExpectAtHome(noise->GetTransform());
}

}  // namespace
