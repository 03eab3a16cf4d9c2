// The occlusion fader: what stands between the camera and the hero fades to FadedAlpha over
// 1 / FadeSpeed seconds in the transparent set-up and comes back opaque; shadows as RetainShadows says;
// at most ten blockers a frame; two fading objects at one place are one; no hero, no fading.

#include "FlowTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Objects/FadingObject.h"
#include "game/Scripts/Utilities/FadeObjectBlockingObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::Vector3;

// A power of two, so the steps add up without rounding: 16 frames are exactly 0.5 s, the length of
// a fade at speed 2.
constexpr float kFrame = 1.0f / 32.0f;

// A wall across the line from the camera (0, 1, -10) to the hero's aim point (0, 1, 0).
FadingObject* MakeWall(test::FlowWorld& flow, const Vector3& at, const char* name = "Wall") {
    // Created inactive and switched on only when the collider, renderer and material are there, so
    // the fading object finds its material when it starts.
    engine::GameObject* o = flow.Child(name, nullptr, false);
    o->GetTransform().SetPosition(at);
    // Two wide but thin along the line of sight, so walls can stand close behind one another and
    // the hero gets clear of one by moving sideways.
    o->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.2f});
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        engine::Material::Create(engine::Shader::Lit(), {0.8f, 0.4f, 0.3f, 1}));
    auto* fading = o->AddComponent<FadingObject>();
    o->SetActive(true);
    return fading;
}

// Plain pointers to objects of the test's world, to be used only while it lives. The hero stays
// null when the scene is made without one.
struct Scene {
    FadeObjectBlockingObject* fader = nullptr;
    Player* hero = nullptr;
};

// The fader is activated last, with its camera and all its settings in place. The defaults give a
// fade of half a second, or 16 frames.
Scene MakeScene(test::FlowWorld& flow, bool withHero = true, float fadeSpeed = 2.0f, bool retainShadows = true) {
    Scene s;
    if (withHero) s.hero = flow.MakePlayer({0, 0, 0});
    auto* camera = flow.Make<engine::Camera>("Main Camera", {0, 1, -10});
    engine::GameObject* o = flow.Child("Occlusion Fader", nullptr, false);
    s.fader = o->AddComponent<FadeObjectBlockingObject>();
    s.fader->Camera = camera;
    s.fader->LayerMask = engine::LayerMask::Everything();
    s.fader->objectRange = 0.2f;
    s.fader->FadeSpeed = fadeSpeed;
    s.fader->RetainShadows = retainShadows;
    // Raises the aim point from the hero's origin to the camera's height, so the line of sight
    // runs level along z.
    s.fader->TargetPositionOffset = {0, 1, 0};
    o->SetActive(true);
    return s;
}

void Step(test::FlowWorld& flow, int frames) {
    for (int i = 0; i < frames; ++i) flow.world.Step(kFrame);
}

// Each wall made here has a single material, so the first one speaks for the whole wall.
float AlphaOf(FadingObject& o) { return o.Materials.front()->Alpha(); }

TEST(FadeObjectBlockingObject, ABlockerFadesOverOneOverFadeSpeedAndComesBackOpaque) {
    struct Case {
        float fadeSpeed;
        int frames;  // 1 / fadeSpeed in frames
    };
    for (Case c : {Case{2.0f, 16}, Case{4.0f, 8}, Case{1.0f, 32}}) {
        SCOPED_TRACE(c.fadeSpeed);
        test::FlowWorld flow;
        Scene s = MakeScene(flow, true, c.fadeSpeed);
        FadingObject* wall = MakeWall(flow, {0, 1, -5});
        // One frame is enough to list the wall and switch its material, before the alpha has gone
        // far.
        Step(flow, 1);
        ASSERT_EQ(s.fader->ObjectsBlockingView.size(), 1u);
        EXPECT_TRUE(wall->Materials.front()->ResolveState().Transparent()) << "switched to transparent first";
        EXPECT_FALSE(wall->Materials.front()->ResolveState().zWrite);
        Step(flow, c.frames / 2);
        EXPECT_NEAR(AlphaOf(*wall), 1.0f + (s.fader->FadedAlpha - 1.0f) * 0.5f, 0.05f) << "halfway at half the time";
        // The second half of the fade plus a spare frame, after which the alpha must stand exactly
        // on its end value.
        Step(flow, c.frames / 2 + 1);
        EXPECT_FLOAT_EQ(AlphaOf(*wall), s.fader->FadedAlpha);
        Step(flow, 2);
        EXPECT_FALSE(s.fader->IsFading(*wall)) << "the fade ends; the wall stays faded";
        // With no fade running any more, the alpha has to hold while the wall goes on blocking.
        Step(flow, 20);
        EXPECT_FLOAT_EQ(AlphaOf(*wall), s.fader->FadedAlpha);

        // The wall stands midway between camera and hero, so the line now passes it at x = 5, well
        // clear of its edge at x = 1.
        s.hero->GetTransform().SetPosition({10, 0, 0});  // out from behind it
        Step(flow, c.frames / 2);
        // The wall leaves the list as soon as it stops blocking, while its fade-in still has half
        // its time to go.
        EXPECT_TRUE(s.fader->ObjectsBlockingView.empty());
        EXPECT_TRUE(wall->Materials.front()->ResolveState().Transparent()) << "transparent while fading in";
        Step(flow, c.frames / 2 + 2);
        EXPECT_FLOAT_EQ(AlphaOf(*wall), wall->InitialAlpha);
        // The state is read afresh: opaque drawing, depth writing and shadows return only when the
        // fade-in is complete.
        engine::MaterialState back = wall->Materials.front()->ResolveState();
        EXPECT_FALSE(back.Transparent());
        EXPECT_TRUE(back.zWrite);
        EXPECT_TRUE(back.castsShadows);
        EXPECT_EQ(s.fader->RunningFades(), 0);
    }
}

TEST(FadeObjectBlockingObject, WithoutRetainShadowsAFadedWallCastsNoShadowUntilItIsBack) {
    test::FlowWorld flow;
    Scene s = MakeScene(flow, true, 2.0f, false);
    FadingObject* wall = MakeWall(flow, {0, 1, -5});
    // Longer than the 16 frames of a fade, so the wall is fully faded.
    Step(flow, 20);
    EXPECT_FALSE(wall->Materials.front()->ResolveState().castsShadows);
    s.hero->GetTransform().SetPosition({10, 0, 0});
    Step(flow, 8);
    EXPECT_FALSE(wall->Materials.front()->ResolveState().castsShadows) << "still fading in";
    // With the 8 frames before, 20 have passed since the hero moved, enough for the 16 of the
    // fade-in.
    Step(flow, 12);
    EXPECT_TRUE(wall->Materials.front()->ResolveState().castsShadows);
}

TEST(FadeObjectBlockingObject, BlockingAgainMidFadeSwitchesAtOnceWithOneFadePerObject) {
    test::FlowWorld flow;
    Scene s = MakeScene(flow);
    FadingObject* wall = MakeWall(flow, {0, 1, -5});
    // Six of 16 frames leave the fade-out well short of its end, so the hero's move interrupts it.
    Step(flow, 6);
    s.hero->GetTransform().SetPosition({10, 0, 0});
    Step(flow, 1);
    EXPECT_EQ(s.fader->RunningFades(), 1);
    // The new fade doesn't continue from the alpha reached so far: it jumps to its own starting
    // end and runs its full length from there.
    EXPECT_NEAR(AlphaOf(*wall), s.fader->FadedAlpha, 1e-4f) << "the fade-in starts from the faded end";
    s.hero->GetTransform().SetPosition({0, 0, 0});
    Step(flow, 1);
    // Still one, because a new fade takes the place of the one running on the same object.
    EXPECT_EQ(s.fader->RunningFades(), 1);
    EXPECT_NEAR(AlphaOf(*wall), 1.0f, 1e-4f) << "the fade-out starts from the shown end";
}

TEST(FadeObjectBlockingObject, OnlyTheTenReportedBlockersFadeAndTwoAtOnePlaceAreOne) {
    test::FlowWorld flow;
    Scene s = MakeScene(flow);
    std::vector<FadingObject*> walls;
    // The walls stand from z = -9 to -1.3, all between the camera at -10 and the hero at 0. With
    // the twin, 13 colliders lie on the line.
    for (int i = 0; i < 12; ++i) walls.push_back(MakeWall(flow, {0, 1, -9.0f + 0.7f * static_cast<float>(i)}));
    FadingObject* twin = MakeWall(flow, {0, 1, -9.0f}, "Twin");
    Step(flow, 1);
    EXPECT_LE(s.fader->ObjectsBlockingView.size(), static_cast<size_t>(FadeObjectBlockingObject::kMaxHits));
    int faded = 0;
    for (FadingObject* w : walls) faded += w->Materials.front()->ResolveState().Transparent();
    faded += twin->Materials.front()->ResolveState().Transparent();
    EXPECT_LE(faded, FadeObjectBlockingObject::kMaxHits) << "hits past ten are not seen";
    // One fewer is allowed because the first wall and its twin can use up two of the ten hits
    // while only one of them fades.
    EXPECT_GE(faded, FadeObjectBlockingObject::kMaxHits - 1);
    EXPECT_TRUE(twin->Equals(*walls.front()));
    // Objects that compare equal must also hash alike, or a lookup by hash would keep them as two.
    EXPECT_EQ(twin->Hash(), walls.front()->Hash());
    int listed = 0;
    // Equality goes by place, so this counts the first wall as well as the twin; references that
    // are already empty are skipped.
    for (const auto& r : s.fader->ObjectsBlockingView) listed += r.Get() && r->Equals(*twin);
    EXPECT_LE(listed, 1) << "two fading objects at one position are listed once";
}

TEST(FadeObjectBlockingObject, WithNoHeroNothingFades) {
    test::FlowWorld flow;
    Scene s = MakeScene(flow, false);
    FadingObject* wall = MakeWall(flow, {0, 1, -5});
    // More than twice the length of a fade, so even a late start would show.
    Step(flow, 40);
    EXPECT_TRUE(s.fader->ObjectsBlockingView.empty());
    EXPECT_FLOAT_EQ(AlphaOf(*wall), 1.0f);
    EXPECT_FALSE(wall->Materials.front()->ResolveState().Transparent());
}

TEST(FadeObjectBlockingObject, WhatStandsBeyondTheHeroDoesNotFade) {
    test::FlowWorld flow;
    Scene s = MakeScene(flow);
    // On the same line but past its end, as the hero stands at z = 0: only the stretch between
    // camera and hero counts.
    FadingObject* beyond = MakeWall(flow, {0, 1, 3});
    Step(flow, 20);
    EXPECT_TRUE(s.fader->ObjectsBlockingView.empty());
    EXPECT_FLOAT_EQ(AlphaOf(*beyond), 1.0f);
}

}  // namespace
