// An enemy's death ragdoll: its launch, flash and blood, its own gravity, the slice kill's two cuts (and
// what the copied pieces keep), and the electric wall that pins it.

#include "HeroTestSupport.h"

#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CuttingPlane.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/RagdollPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace {

using engine::Vector3;

constexpr const char* kMasked = "templates/level/ragdolls/Masked Ragdoll.json";

// The tests make a ragdoll, change its fields and then call Init themselves. Init reads fields
// such as the forces and the damage, so anything set after it comes too late for the launch.
class EnemyRagdollTest : public ::testing::Test {
  protected:
    // Returns the ragdoll before Init, so its blood is still hidden and Bodies() is not filled
    // yet.
    EnemyRagdoll* Make(const Vector3& at = {0, 0, 0}, const char* path = kMasked) {
        engine::GameObject* o =
            engine::Instantiate(scene.library.LoadTemplate(path), at, engine::Quaternion::identity);
        return o->GetComponent<EnemyRagdoll>();
    }

    // Each call makes a new material. Tests compare by identity, so they keep the returned pointer
    // in a local and pass that same one to Init.
    std::shared_ptr<engine::Material> Red() {
        return engine::Material::Create(engine::Shader::Lit(), engine::Color::red, "Red");
    }

    // Mass-weighted mean velocity of the dynamic bodies: joints move momentum between bones, never add any.
    static Vector3 MeanVelocity(const EnemyRagdoll& r) {
        Vector3 sum = Vector3::zero;
        float mass = 0.0f;
        for (const auto& ref : r.Bodies()) {
            engine::Rigidbody* b = ref.Get();
            // Emptied references and kinematic bodies are left out, since a pinned bone would drag
            // the mean towards zero. If no dynamic body remains the mass stays 0, and the result
            // is the zero vector instead of a division by zero.
            if (!b || b->IsKinematic()) continue;
            sum += b->Velocity() * b->Mass();
            mass += b->Mass();
        }
        return mass > 0.0f ? sum / mass : Vector3::zero;
    }

    // Counts exact names and includes inactive objects, so something merely switched off still
    // counts as present.
    static int CountNamed(const engine::GameObject& root, const std::string& name) {
        int n = 0;
        for (engine::Transform* t : root.GetComponentsInChildren<engine::Transform>(true))
            if (t->GetGameObject().Name() == name) ++n;
        return n;
    }

    test::HeroWorld scene;
};

// The multiplier is held between 0 and 1 and then blends from minForce to maxForce.
TEST_F(EnemyRagdollTest, TheLaunchGrowsWithTheBlowBetweenMinAndMaxForce) {
    // For example, 0.5 gives 4 + 0.5 * 6 = 7 along the direction and 0.05 * 7 = 0.35 upward. A
    // multiplier of 3 ends at 10 and one of -2 at 4. A zero direction still gets the upward share,
    // 0.05 * 10 = 0.5.
    struct Case {
        Vector3 dir;
        float multiplier;
        Vector3 velocity;
    };
    // minForce 4, maxForce 10; 5 % of the force is added upward.
    const Case cases[] = {
        {{0, 0, 1}, 0.0f, {0, 0.2f, 4}},    {{0, 0, 1}, 1.0f, {0, 0.5f, 10}}, {{0, 0, 1}, 3.0f, {0, 0.5f, 10}},
        {{0, 0, 1}, -2.0f, {0, 0.2f, 4}},   {{1, 0, 0}, 0.5f, {7, 0.35f, 0}}, {{0, 0, 0}, 1.0f, {0, 0.5f, 0}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "multiplier " << c.multiplier << " dir " << c.dir.x << "," << c.dir.z);
        // Ragdolls of earlier cases stay in the scene, so each new one is put 4 units further
        // along x to keep them from touching.
        EnemyRagdoll* r = Make({x += 4.0f, 5, 0});
        r->minForce = 4.0f;
        r->maxForce = 10.0f;
        r->Init(c.dir, c.multiplier, nullptr, false, false, false);
        // Read straight after Init with no frame in between, before gravity or the joints can
        // change the launch speed.
        test::ExpectNear(r->ForcePointBody()->Velocity(), c.velocity, 1e-3f);
    }
}

TEST_F(EnemyRagdollTest, InitDressesWiresAndMarksTheBodyByKindOfKill) {
    CameraController* camera = scene.MakeCamera();
    // The first three flags go to Init, the other five are what must follow from them. The slice
    // flag outranks the other two: with all three set there is no launch, no camera target and no
    // locked spine.
    struct Case {
        bool slice, strong, wall;
        bool launched, blood, sliceBlood, cameraTarget, spineLocked;
    };
    const Case cases[] = {
        {false, false, false, true, true, false, false, false},
        {false, true, false, true, true, false, true, false},
        {false, true, true, true, true, false, true, true},
        {false, false, true, true, true, false, false, false},  // the lock comes with a strong throw only
        {true, true, true, false, false, true, false, false},   // a slice kill: blood only
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slice " << c.slice << " strong " << c.strong << " wall " << c.wall);
        camera->MinigameTarget = nullptr;
        EnemyRagdoll* r = Make({x += 4.0f, 5, 0});
        // Set before Init, which hands the value on to each RagdollPart as its breakableDamage,
        // checked at the end of the case.
        r->destructibleDamage = 7.0f;
        auto red = Red();
        r->Init({0, 0, 1}, 1.0f, red, c.slice, c.strong, c.wall);

        EXPECT_TRUE(r->Initialized());
        EXPECT_EQ(r->SliceOnKill(), c.slice);
        // With multiplier 1 a launched body leaves at full maxForce along z, and an unlaunched one
        // stays at rest, so any limit well below maxForce tells the two apart.
        EXPECT_EQ(r->ForcePointBody()->Velocity().z > 1.0f, c.launched);
        EXPECT_EQ(r->bloodParticles->ActiveSelf(), c.blood);
        EXPECT_EQ(r->sliceBlood1->ActiveSelf(), c.sliceBlood);
        EXPECT_EQ(r->sliceBlood2->ActiveSelf(), c.sliceBlood);
        EXPECT_EQ(camera->MinigameTarget.Get() == r->forcePoint.Get(), c.cameraTarget);
        EXPECT_EQ(r->SpineBody()->Constraints(), c.spineLocked ? engine::RigidbodyConstraints::FreezeRotationZ
                                                               : engine::RigidbodyConstraints::None);
        // The normal kill flashes white first; either way the enemy's material is the one kept.
        EXPECT_EQ(r->Renderer()->SharedMaterial(), c.slice ? red : r->whiteMat);

        // Init must gather every rigidbody below the root, inactive ones included, and switch the
        // world's gravity off on each. A body it missed would fall at a different rate from the
        // rest. Each body also gets one RagdollPart that points back to this ragdoll.
        std::vector<engine::Rigidbody*> bodies = r->GetComponentsInChildren<engine::Rigidbody>(true);
        ASSERT_EQ(r->Bodies().size(), bodies.size());
        for (engine::Rigidbody* b : bodies) EXPECT_FALSE(b->UseGravity()) << b->GetGameObject().Name();
        std::vector<RagdollPart*> parts = r->GetComponentsInChildren<RagdollPart>(true);
        EXPECT_EQ(parts.size(), bodies.size());
        for (RagdollPart* p : parts) {
            EXPECT_EQ(p->ragdollController.Get(), r);
            EXPECT_FLOAT_EQ(p->breakableDamage, 7.0f);
        }
    }
}

TEST_F(EnemyRagdollTest, TheWhiteFlashLastsFlashDurationAndTheFixedBloodStaysBehind) {
    EnemyRagdoll* r = Make({2, 3, 1});
    ASSERT_TRUE(r->whiteMat);
    // At 60 frames a second the flash spans 6 frames. After 3 frames (0.05 s) it must still be
    // white, and after 4 more (about 0.117 s) it must be over.
    r->flashDuration = 0.1f;
    auto red = Red();
    // Counted with inactive systems included. The ragdoll's own blood is only switched on, so it
    // is in the count already, and the one system added by Init is the splash.
    auto before = scene.world.FindObjectsOfType<engine::ParticleSystem>(true).size();
    r->Init({0, 0, 1}, 0.0f, red, false, false, false);

    std::vector<engine::GameObject*> fixed;
    // The name is tested at the root of the hierarchy. A splash hung under the ragdoll would have
    // the ragdoll as its root and would not be found here.
    for (engine::ParticleSystem* p : scene.world.FindObjectsOfType<engine::ParticleSystem>(true))
        if (p->GetTransform().Root().GetGameObject().Name() == "Blood Splash(Clone)") fixed.push_back(&p->GetGameObject());
    ASSERT_EQ(fixed.size(), 1u);
    EXPECT_EQ(fixed[0]->GetTransform().Parent(), nullptr) << "not attached to the ragdoll";
    // The ragdoll was made at (2, 3, 1), so the splash starts 1.2 above its root.
    test::ExpectNear(fixed[0]->GetTransform().Position(), {2, 4.2f, 1});
    EXPECT_EQ(scene.world.FindObjectsOfType<engine::ParticleSystem>(true).size(), before + 1);

    EXPECT_EQ(r->Renderer()->SharedMaterial(), r->whiteMat);
    scene.Frames(3);  // 0.05 s
    EXPECT_EQ(r->Renderer()->SharedMaterial(), r->whiteMat);
    scene.Frames(4);
    EXPECT_EQ(r->Renderer()->SharedMaterial(), red);
}

TEST_F(EnemyRagdollTest, EachBonePullsDownByTheRagdollsOwnGravity) {
    for (float g : {0.0f, -9.81f, -25.0f}) {
        SCOPED_TRACE(g);
        EnemyRagdoll* r = Make({g * 2.0f, 30, 0});
        // With both forces at 0 the launch is zero, the upward share included, so all later speed
        // comes from customGravity.
        r->minForce = r->maxForce = 0.0f;
        r->customGravity = g;
        r->Init({}, 0.0f, nullptr, false, false, false);
        // Started at y = 30, the fastest case falls about 3 units in half a second (0.5 * 25 *
        // 0.25), far from the floor, so no contact disturbs the speed.
        float y0 = r->ForcePointBody()->Position().y;
        scene.Seconds(0.5f);
        // Speed is g times 0.5 s, so -25 gives -12.5. The tolerance grows with the pull, 2.6 in
        // that case and 0.1 without gravity, where any speed at all would be a fault of the setup.
        EXPECT_NEAR(MeanVelocity(*r).y, g * 0.5f, 0.1f + 0.1f * std::abs(g));
        if (g == 0.0f) {
            EXPECT_NEAR(r->ForcePointBody()->Position().y, y0, 0.3f) << "floats";
        }
        r->GetGameObject().SetActive(false);
    }
}

// One slice kill leaves three pieces: the body is cut in two, then its first half is cut in two
// again, and the cut objects are removed. The pieces are copies, so the test also checks which
// state and references a copy may carry.
TEST_F(EnemyRagdollTest, ASliceKillCutsTheBodyThenItsFirstPieceAndNothingMore) {
    CameraController* camera = scene.MakeCamera();
    EnemyRagdoll* r = Make({0, 0, 0});
    // An accessory the first piece sheds.
    engine::GameObject* shoulder = engine::GameObject::Create(EnemyRagdoll::kShoulderName);
    // The sunglasses hang under the shoulder, so shedding the shoulder takes them along. They must
    // survive only on the second half of the first cut.
    shoulder->GetTransform().SetParent(&r->GetTransform(), false);
    engine::GameObject::Create(EnemyRagdoll::kSunglassesName)->GetTransform().SetParent(&shoulder->GetTransform(), false);
    const std::string name = r->GetGameObject().Name();
    auto red = Red();
    // The strong flag is set as well, to show that a slice kill does not hand the camera a target.
    r->Init({0, 0, 1}, 1.0f, red, true, true, false);
    EXPECT_FALSE(r->ForcePointBody()->Velocity().Magnitude() > 0.0f) << "no launch";
    scene.Frames(3);

    // Inactive pieces are searched too, so a cut ragdoll that was only hidden rather than removed
    // would show up here.
    std::map<std::string, EnemyRagdoll*> pieces;
    for (EnemyRagdoll* p : scene.world.FindObjectsOfType<EnemyRagdoll>(true)) pieces[p->GetGameObject().Name()] = p;
    std::vector<std::string> names;
    for (auto& [n, p] : pieces) names.push_back(n);
    // Each cut puts its mark in front of the name, so "(2/2)(1/2)" is the second half of the first
    // half. The list is in the map's order, sorted by name, and the opening bracket sorts before
    // the letters of the template's name.
    EXPECT_EQ(names, (std::vector<std::string>{"(1/2)(1/2)" + name, "(2/2)(1/2)" + name, "(2/2)" + name}))
        << "the original and the first piece are gone, cut";
    EXPECT_EQ(camera->MinigameTarget.Get(), nullptr);

    // Expectations per piece: the half that was cut only once keeps the slice blood and the
    // sunglasses, and the two quarters have neither.
    struct Expect {
        std::string piece;
        bool sliceBlood;
        bool sunglasses;
    };
    for (const Expect& e : {Expect{"(2/2)" + name, true, true}, Expect{"(1/2)(1/2)" + name, false, false},
                            Expect{"(2/2)(1/2)" + name, false, false}}) {
        SCOPED_TRACE(e.piece);
        // The [] operator adds a null entry for a name that is not there, so the check right after
        // it has to come before any use of the piece.
        EnemyRagdoll* p = pieces[e.piece];
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sliceBlood1->ActiveSelf(), e.sliceBlood);
        EXPECT_EQ(p->sliceBlood2->ActiveSelf(), e.sliceBlood);
        EXPECT_EQ(CountNamed(p->GetGameObject(), EnemyRagdoll::kSunglassesName), e.sunglasses ? 1 : 0);
        EXPECT_FALSE(p->bloodParticles->ActiveSelf());
        // Never initialised: the piece keeps the defaults and none of the original's gathered state.
        EXPECT_FALSE(p->Initialized());
        EXPECT_TRUE(p->SliceOnKill());
        EXPECT_TRUE(p->Bodies().empty());
        EXPECT_EQ(p->Renderer(), nullptr);
        // References inside the copy name the copy's own parts.
        ASSERT_NE(p->forcePoint.Get(), nullptr);
        // A copied reference that still named the original would point into an object that has
        // been destroyed. Its root must therefore be this piece.
        EXPECT_EQ(&p->forcePoint->Root(), &p->GetTransform());
        EXPECT_EQ(&p->spine->Root(), &p->GetTransform());
        EXPECT_NE(p->ForcePointBody(), nullptr);
        // Pieces keep the world's gravity off: they fall under the ragdoll's own, as the whole body did.
        for (engine::Rigidbody* b : p->GetComponentsInChildren<engine::Rigidbody>(true))
            EXPECT_FALSE(b->UseGravity()) << b->GetGameObject().Name();
        EXPECT_EQ(&p->sliceBlood1->GetTransform().Root(), &p->GetTransform());
        std::vector<RagdollPart*> parts = p->GetComponentsInChildren<RagdollPart>(true);
        EXPECT_FALSE(parts.empty());
        for (RagdollPart* part : parts) EXPECT_EQ(part->ragdollController.Get(), p);
        // Planes without a target are passed over. One that has a target must cut its own piece
        // and not another.
        for (engine::CuttingPlane* plane : p->GetComponentsInChildren<engine::CuttingPlane>(true))
            if (plane->target) {
                EXPECT_EQ(plane->target.Get(), &p->GetGameObject());
            }
    }

    // The highest body is measured, since a piece left hanging shows up in its topmost bone even
    // when the lower ones have swung down. The start value lies below any real height, so the
    // first body replaces it.
    auto top = [](EnemyRagdoll& piece) {
        float y = -1e9f;
        for (engine::Rigidbody* b : piece.GetComponentsInChildren<engine::Rigidbody>(true))
            y = std::max(y, b->GetTransform().Position().y);
        return y;
    };
    std::map<std::string, float> topAfterCut;
    for (auto& [n, p] : pieces) topAfterCut[n] = top(*p);

    scene.Seconds(0.5f);
    // Half a second is far longer than the three frames in which both cuts were made, so a piece
    // that went on cutting itself would have raised the count by now.
    EXPECT_EQ(scene.world.FindObjectsOfType<EnemyRagdoll>(true).size(), 3u) << "no further cuts";
    scene.Seconds(1.5f);
    for (auto& [n, p] : pieces)
        EXPECT_LT(top(*p), topAfterCut[n] - 0.3f) << n << " fell, not hung where the cut left it";
}

TEST_F(EnemyRagdollTest, AnElectricWallPinsTheBodyOnceAndItTwitchesWithoutFalling) {
    EnemyRagdoll* r = Make({0, 10, 0});
    // This is the size of a twitch, so the checks below can divide by it to get back the drawn
    // direction.
    r->electricityVibration = 50.0f;
    r->Init({0, 0, 1}, 0.0f, nullptr, false, true, true);
    engine::TemplateRef fx = scene.library.LoadTemplate("templates/level/Electric FX.json");

    // The second pass repeats the hit on a body that is already pinned. The same counts must come
    // out, so a repeated contact may not add a second set of sparks.
    for (int hit = 0; hit < 2; ++hit) {
        SCOPED_TRACE(hit);
        r->HitElectricWall(fx);
        EXPECT_TRUE(r->IsOnElectricWall());
        // Sparks go to bodies 0, 2, 4 and so on in the order of Bodies().
        for (size_t i = 0; i < r->Bodies().size(); ++i) {
            engine::Rigidbody& b = *r->Bodies()[i].Get();
            int own = 0;
            // Only direct children are counted. Bones are nested, and a search through the whole
            // subtree would credit a bone with the sparks of the bones below it.
            for (int c = 0; c < b.GetTransform().ChildCount(); ++c)
                own += b.GetTransform().GetChild(c)->GetGameObject().Name() == "Electric FX(Clone)";
            EXPECT_EQ(own, i % 2 == 0 ? 1 : 0) << "every second bone, once: " << b.GetGameObject().Name();
        }
    }
    EXPECT_FALSE(r->bloodParticles->ActiveSelf());
    engine::Rigidbody* point = r->ForcePointBody();
    EXPECT_TRUE(point->IsKinematic());
    EXPECT_EQ(point->Constraints(), engine::RigidbodyConstraints::FreezeAll);

    // One twitch a step: a velocity change of (x, 0, z) * vibration, x and z each -1 or 0, on one bone.
    std::map<std::pair<int, int>, int> seen;
    for (int step = 0; step < 60; ++step) {
        std::vector<Vector3> before;
        for (const auto& b : r->Bodies()) before.push_back(b->Velocity());
        // Called directly instead of running a frame, so the physics does not step and any change
        // of speed between the two readings is the twitch itself.
        r->FixedUpdate();
        int changed = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            Vector3 d = r->Bodies()[i]->Velocity() - before[i];
            // A draw of (0, 0) changes nothing and is skipped here, so a step may well count no
            // changed bone, and at most one.
            if (d.Magnitude() < 1e-4f) continue;
            ++changed;
            EXPECT_NEAR(d.y, 0.0f, 1e-4f);
            // A change of -50 divides to -1 and one of 0 to 0. The two checks that follow multiply
            // back, so a change that is not a whole step of 50 fails.
            int x = static_cast<int>(std::lround(d.x / 50.0f)), z = static_cast<int>(std::lround(d.z / 50.0f));
            EXPECT_NEAR(d.x, x * 50.0f, 1e-3f);
            EXPECT_NEAR(d.z, z * 50.0f, 1e-3f);
            EXPECT_TRUE((x == -1 || x == 0) && (z == -1 || z == 0)) << x << "," << z;
            ++seen[{x, z}];
        }
        EXPECT_LE(changed, 1);
    }
    // All three directions that can be seen must come up within the 60 steps, so both axes are
    // really drawn, and drawn separately.
    for (auto kind : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{-1, -1}})
        EXPECT_GT(seen[kind], 0) << kind.first << "," << kind.second;
    // Uses count() because reading with [] would insert the very keys whose absence is being
    // checked.
    EXPECT_EQ(seen.count({1, 0}) + seen.count({0, 1}), 0u);

    float y0 = r->SpineBody()->Position().y;
    // The twitches above have left the bones moving fast. Their speed is cleared so that the
    // following second shows whether gravity pulls, not how the bones coast.
    for (const auto& b : r->Bodies()) b->SetVelocity(Vector3::zero);
    scene.Seconds(1.0f);
    EXPECT_NEAR(r->SpineBody()->Position().y, y0, 0.5f) << "no gravity while pinned";
    EXPECT_LT(std::abs(MeanVelocity(*r).y), 1.0f);
}

// A piece of a slice kill that lands on the wall is pinned like a whole body: sparks on its bones, no
// gravity, its hips held and its bones twitching (not its hips frozen in the air with the rest hanging).
TEST_F(EnemyRagdollTest, ASlicePieceOnAnElectricWallIsPinnedAndTwitchesLikeAWholeBody) {
    EnemyRagdoll* r = Make({0, 10, 0});
    r->electricityVibration = 50.0f;
    r->Init({0, 0, 1}, 1.0f, nullptr, true, false, false);
    scene.Frames(3);
    EnemyRagdoll* piece = nullptr;
    // Picks the half that was not cut again: its name starts with "(2/2)" and has no "(1/2)" in
    // it. The quarter "(2/2)(1/2)" also starts that way and is ruled out by the second test.
    for (EnemyRagdoll* p : scene.world.FindObjectsOfType<EnemyRagdoll>())
        if (p->GetGameObject().Name().rfind("(2/2)", 0) == 0 && p->GetGameObject().Name().find("(1/2)") == std::string::npos)
            piece = p;
    ASSERT_NE(piece, nullptr);
    // A piece has not been through Init and comes with an empty Bodies(), so the hit has to find
    // the bones by itself.
    piece->HitElectricWall(scene.library.LoadTemplate("templates/level/Electric FX.json"));
    EXPECT_TRUE(piece->IsOnElectricWall());
    EXPECT_GT(CountNamed(piece->GetGameObject(), "Electric FX(Clone)"), 0);
    EXPECT_TRUE(piece->ForcePointBody()->IsKinematic());
    std::vector<engine::Rigidbody*> loose;
    for (engine::Rigidbody* b : piece->GetComponentsInChildren<engine::Rigidbody>(true)) {
        // The ragdoll's gravity sits on each body as a value of its own. Pinning must take it off
        // every one, or the bones would sag from the held hips.
        EXPECT_FALSE(b->OwnGravity().has_value()) << b->GetGameObject().Name();
        if (!b->IsKinematic()) loose.push_back(b);
    }
    ASSERT_FALSE(loose.empty());
    int twitches = 0;
    for (int step = 0; step < 30; ++step) {
        std::vector<Vector3> before;
        for (engine::Rigidbody* b : loose) before.push_back(b->Velocity());
        piece->FixedUpdate();
        // A bone counts as twitching when its speed changes by more than 1 between two readings.
        // Held bones were left out of `loose`.
        for (size_t i = 0; i < loose.size(); ++i) twitches += (loose[i]->Velocity() - before[i]).Magnitude() > 1.0f;
    }
    EXPECT_GT(twitches, 0);
}

// Both ragdolls of every look carry what a death needs, so a kill in any level type finds it.
TEST_F(EnemyRagdollTest, EveryLooksTwoRagdollsCarryTheirBonesBloodAndPlanes) {
    float x = 0.0f;
    for (const char* look : {"Businessman", "Masked", "Clown", "Bandana", "Bearded"}) {
        for (const char* kind : {" Ragdoll.json", " Rampage Ragdoll.json"}) {
            std::string path = std::string("templates/level/ragdolls/") + look + kind;
            SCOPED_TRACE(path);
            // Opened before the template is loaded, so an error from loading as well as one from
            // Init counts against this look.
            engine::LogCapture log;
            EnemyRagdoll* r = Make({x += 4.0f, 5, 0}, path.c_str());
            ASSERT_NE(r, nullptr);
            EXPECT_NE(r->ForcePointBody(), nullptr);
            EXPECT_NE(r->SpineBody(), nullptr);
            EXPECT_LT(r->minForce, r->maxForce);
            EXPECT_TRUE(r->whiteMat && r->fixedBloodParticles);
            for (const auto* blood : {&r->bloodParticles, &r->sliceBlood1, &r->sliceBlood2}) {
                ASSERT_NE(blood->Get(), nullptr);
                EXPECT_FALSE((*blood)->ActiveSelf()) << (*blood)->Name() << " waits to be shown";
                EXPECT_NE((*blood)->GetComponent<engine::ParticleSystem>(), nullptr);
            }
            // Inactive planes are counted as well.
            EXPECT_EQ(r->GetComponentsInChildren<engine::CuttingPlane>(true).size(), 2u);
            r->Init({0, 0, 1}, 0.5f, nullptr, false, false, false);
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        }
    }
}

// A gap in the template must be reported by field name, yet the kill still has to go through: Init
// finishes, the bodies are gathered and they fall.
TEST_F(EnemyRagdollTest, ATemplateMissingItsPartsSaysWhichFieldAndStillFalls) {
    struct Case {
        const char* what;
        // Applied to the live copy after it was made and before Init, so the template itself stays
        // whole for the other tests.
        std::function<void(EnemyRagdoll&)> spoil;
        bool slice;
        const char* error;
    };
    const Case cases[] = {
        {"no launch bone", [](EnemyRagdoll& r) { r.forcePoint = nullptr; }, false, "field 'forcePoint'"},
        {"launch bone without a body",
         [](EnemyRagdoll& r) { r.forcePoint = r.GetTransform().Find("Hips/Spine/Chest/Neck"); }, false,
         "field 'forcePoint'"},
        {"no spine", [](EnemyRagdoll& r) { r.spine = nullptr; }, false, "field 'spine'"},
        {"no cutting planes",
         [](EnemyRagdoll& r) {
             // Planes taken out from under the ragdoll still exist in the scene but are no longer
             // among its children, which is where a slice kill looks for them.
             for (engine::CuttingPlane* p : r.GetComponentsInChildren<engine::CuttingPlane>(true))
                 p->GetTransform().SetParent(nullptr);
         },
         true, "cutting planes"},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EnemyRagdoll* r = Make({x += 4.0f, 5, 0});
        c.spoil(*r);
        // Strong and wall are both set because the spine is locked only when the two come
        // together. Without them the missing spine would not be needed and the error would not
        // appear.
        r->Init({0, 0, 1}, 1.0f, nullptr, c.slice, true, true);
        float y0 = r->Bodies()[0]->Position().y;
        scene.Frames(10);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        EXPECT_TRUE(r->Initialized());
        if (!c.slice) {
            EXPECT_LT(r->Bodies()[0]->Position().y, y0) << "its own gravity still pulls it";
        }
    }
}

}  // namespace
