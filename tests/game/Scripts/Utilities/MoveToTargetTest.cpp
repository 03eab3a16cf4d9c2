// The timed glide onto a marker: the delay and the duration in scaled game time, a jump when the
// duration is 0, a hold while time stands still, a marker that moves meanwhile, and an exact landing.

#include "FlowTestSupport.h"

#include "engine/core/Time.h"
#include "game/Scripts/Utilities/MoveToTarget.h"

#include <gtest/gtest.h>

namespace {

// Checks the glide by building a small world, placing a mover and its marker under one parent,
// calling Move and letting frames pass before the mover is compared with its marker. MakeGlide
// must set the marker, delay and duration before Move is called, since the tests start each glide
// from those values. Positions are compared in the parent's space, so the parent's own offset of
// 100 drops out of the numbers. Closeness is enough while a glide is under way, but the end has to
// match the marker exactly.
struct Glide {
    MoveToTarget* mover = nullptr;
    engine::Transform* target = nullptr;
};

// A mover at the origin of a parent, and its marker elsewhere under the same parent (local space).
Glide MakeGlide(test::FlowWorld& flow, float delay, float duration, const engine::Vector3& to) {
    engine::GameObject* parent = flow.Child("Rig", nullptr);
    parent->GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
    Glide g;
    // Placed at the parent's own world position, which makes the mover's local position zero and
    // each expected value simply a fraction of the marker's.
    g.mover = flow.Make<MoveToTarget>("Camera", {100.0f, 0.0f, 0.0f}, parent);
    g.target = &flow.Child("Play Position", parent)->GetTransform();
    g.target->SetLocalPosition(to);
    g.mover->target = g.target;
    g.mover->delay = delay;
    g.mover->duration = duration;
    return g;
}

engine::Vector3 Local(const Glide& g) { return g.mover->GetTransform().LocalPosition(); }

TEST(MoveToTarget, GlidesLinearlyAfterItsDelay) {
    struct Case {
        float delay;
        float duration;
        float after;      // seconds since Move
        float fraction;   // of the way to the marker
    };
    // Worked row: delay 0.5, duration 1, looked at after 1 second gives (1.0 - 0.5) / 1 = 0.5, so
    // y is 3 and z is -6. The rows with duration 0 sit just before and just after a delay of 1
    // second and expect no move, then the whole way at once.
    for (Case c : {Case{0.0f, 1.0f, 0.5f, 0.5f}, Case{0.5f, 1.0f, 0.4f, 0.0f}, Case{0.5f, 1.0f, 1.0f, 0.5f},
                   Case{0.0f, 2.0f, 0.5f, 0.25f}, Case{0.25f, 0.5f, 2.0f, 1.0f}, Case{1.0f, 0.0f, 0.9f, 0.0f},
                   Case{1.0f, 0.0f, 1.1f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << ", duration " << c.duration << ", after "
                                        << c.after);
        test::FlowWorld flow;
        Glide g = MakeGlide(flow, c.delay, c.duration, {0.0f, 6.0f, -12.0f});
        g.mover->Move();
        flow.Seconds(c.after);
        // The tolerance is about two frames of travel: over one second at 60 frames a second y
        // moves 0.1 a frame and z moves 0.2.
        EXPECT_NEAR(Local(g).y, 6.0f * c.fraction, 0.21f);
        EXPECT_NEAR(Local(g).z, -12.0f * c.fraction, 0.41f);
    }
}

TEST(MoveToTarget, EndsExactlyOnTheMarkerWhateverTheFrameTimes) {
    for (float frame : {1.0f / 60.0f, 1.0f / 7.0f, 0.3f, 0.0137f}) {
        SCOPED_TRACE(frame);
        test::FlowWorld flow;
        Glide g = MakeGlide(flow, 0.1f, 0.7f, {0.3f, 1.7f, -2.9f});
        g.mover->Move();
        // Even the shortest frame covers 200 x 0.0137 = 2.74 seconds, well past the 0.8 of delay
        // and duration. The frame times do not divide that span evenly, so the last step
        // overshoots and the landing must still be exact.
        for (int i = 0; i < 200; ++i) flow.world.Step(frame);
        EXPECT_EQ(Local(g), g.target->LocalPosition());
    }
}

TEST(MoveToTarget, HoldsWhileGameTimeStandsStill) {
    test::FlowWorld flow;
    Glide g = MakeGlide(flow, 0.0f, 1.0f, {0.0f, 0.0f, 10.0f});
    g.mover->Move();
    flow.Seconds(0.5f);
    const engine::Vector3 halfway = Local(g);
    // The time scale is shared by the whole program, so it goes back to 1 before the glide is
    // resumed.
    engine::Time::timeScale = 0.0f;
    flow.Seconds(3.0f);
    EXPECT_EQ(Local(g), halfway);
    engine::Time::timeScale = 1.0f;
    flow.Seconds(0.25f);
    // 0.5 seconds before the stop and 0.25 after it make three quarters of 10.
    EXPECT_NEAR(Local(g).z, 7.5f, 0.2f) << "resumes where it stood";
    flow.Seconds(1.0f);
    EXPECT_EQ(Local(g), g.target->LocalPosition());
}

TEST(MoveToTarget, FollowsAMarkerThatMovesDuringTheGlide) {
    test::FlowWorld flow;
    Glide g = MakeGlide(flow, 0.0f, 1.0f, {0.0f, 0.0f, 10.0f});
    g.mover->Move();
    flow.Seconds(0.5f);
    g.target->SetLocalPosition({0.0f, 0.0f, 20.0f});
    flow.Frames(1);
    // Frame 31 of 60 toward the new z of 20 gives about 10.3; a glide still aimed at the old
    // marker would stand near 5.2.
    EXPECT_NEAR(Local(g).z, 20.0f * (31.0f / 60.0f), 0.2f) << "the fraction applies to the marker's new place";
    flow.Seconds(1.0f);
    EXPECT_EQ(Local(g), g.target->LocalPosition());
}

TEST(MoveToTarget, WithoutAMarkerNothingMoves) {
    test::FlowWorld flow;
    Glide g = MakeGlide(flow, 0.0f, 0.5f, {0.0f, 0.0f, 10.0f});
    // Cleared after the setup but before Move, so the call itself has to cope with a missing
    // marker.
    g.mover->target = {};
    g.mover->Move();
    flow.Seconds(1.0f);
    EXPECT_EQ(Local(g), engine::Vector3::zero);
}

}  // namespace
