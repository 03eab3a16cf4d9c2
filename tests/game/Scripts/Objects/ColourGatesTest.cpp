// Colour levels: the palette, gate groups choosing the panel the hero passes, preset layouts with the floor's
// colour put on a panel, a scaling gate's span between its pillars, and pads in their enemy's colour. The
// shipped gate templates over a three-colour palette, with the real hero.

#include "HeroTestSupport.h"

#include "engine/core/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Objects/Gate.h"
#include "game/Scripts/Objects/GatePreset.h"
#include "game/Scripts/Objects/LevelColors.h"
#include "game/Scripts/Objects/PadGate.h"
#include "game/Scripts/Objects/ScalingGate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Color;
using engine::Vector3;

// Runs the shipped colour gates, presets, scaling gates and pads against one red, blue, green
// palette and compares the colours they end up showing or giving the hero. The fixture creates the
// palette before a test body runs, so gates placed later can find it without being handed it.
// Tests place an object, step frames so that it can set itself up, and then call its trigger
// handler directly with one of the hero's colliders. Colour numbers count from 1, so number 3 is
// palette index 2, green. Cases sharing one scene destroy their objects and step a frame before
// the next begins.
const Color kRed{0.9f, 0.2f, 0.2f, 1.0f}, kBlue{0.2f, 0.4f, 0.9f, 1.0f}, kGreen{0.3f, 0.8f, 0.3f, 1.0f};

class ColourGates : public ::testing::Test {
  protected:
    ColourGates() {
        palette = scene.Make<LevelColors>("Level");
        palette->Color = {kRed, kBlue, kGreen};
    }

    template <typename T>
    T* Place(const char* file, const Vector3& at = Vector3::zero) {
        // The component is looked up on the template's root object, so T has to be the type the
        // root carries.
        engine::GameObject* o =
            engine::Instantiate(scene.library.LoadTemplate(file), at, engine::Quaternion::identity);
        return o->GetComponent<T>();
    }

    static Color Of(engine::Renderer* r) { return LevelColors::ColorOf(r); }
    // Keeps panel order, so an equality check on the result tests which panel has which colour as
    // well as the set of colours.
    static std::vector<Color> Colours(const std::vector<engine::Ref<engine::MeshRenderer>>& panels) {
        std::vector<Color> out;
        for (const auto& p : panels) out.push_back(Of(p.Get()));
        return out;
    }
    // Needs a child named Floor with a MeshRenderer on it; the lookup is dereferenced at once, so
    // a template without that child cannot be used here.
    static engine::MeshRenderer* Floor(engine::Component& gate) {
        return gate.GetTransform().Find("Floor")->GetGameObject().GetComponent<engine::MeshRenderer>();
    }

    test::HeroWorld scene;
    LevelColors* palette = nullptr;
};

TEST_F(ColourGates, AGateTakesTheNearestPanelTheEarlierOnATieAndActsOnce) {
    // The panels of the shipped group stand 3.65 m apart at x = -3.65, 0, 3.65.
    struct Case {
        const char* name;
        float heroX;
        Color taken;
    };
    // At 2.0 the middle panel is 2.0 away and the right one 1.65, so green wins. At -1.825 the
    // first two panels are both 1.825 away, which leaves only their order to decide.
    const Case cases[] = {
        {"in front of the middle panel", 0.2f, kBlue},
        {"nearer the right one", 2.0f, kGreen},
        {"exactly between the first two: the earlier", -1.825f, kRed},
        {"exactly between the last two: the earlier", 1.825f, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gate* gate = Place<Gate>("templates/level/Colour Gate.json", {0, 0, 20});
        scene.Frames(1);
        EXPECT_EQ(Colours(gate->Panels()), (std::vector<Color>{kRed, kBlue, kGreen})) << "the palette in order";
        EXPECT_EQ(Of(Floor(*gate)), kRed) << "the floor in the group's colour (1)";
        EXPECT_EQ(gate->GetColor({c.heroX, 0, 20}), c.taken);
        // No hero exists in this test, so it is the GetColor call itself that switches the trigger
        // off: asking for the colour uses the gate up.
        EXPECT_FALSE(gate->GetComponent<engine::BoxCollider>()->Enabled()) << "the group acts once";
        engine::Destroy(&gate->GetGameObject());
        // Destruction takes effect as a frame runs; without this step the old gate would still
        // stand where the next case places its own.
        scene.Frames(1);
    }
}

TEST_F(ColourGates, PassingAGateColoursTheHeroAndHidesEveryPanelOfThatColour) {
    Gate* gate = Place<Gate>("templates/level/Colour Gate.json", {0, 0, 20});
    Player* hero = scene.MakeHero(LevelType::Color, false, {0, 0, 0});
    scene.Frames(1);
    gate->SetNextColor(3);
    // The number changes the floor, while the panels keep their palette colours: the first is
    // still red and stays visible below.
    EXPECT_EQ(Of(Floor(*gate)), kGreen);
    // Two panels of one colour: the shipped group hides panels of the taken colour, every one of them.
    LevelColors::Paint(gate->Panels()[2].Get(), kBlue);
    // At x = 3 the nearest panel is the right one, 0.65 away, which has just been repainted blue.
    // Taking blue therefore has to hide the middle panel too, though the hero is 3 m from it.
    hero->GetTransform().SetPosition({3.0f, 0, 20});
    gate->OnTriggerEnter(*hero->GetComponent<engine::CapsuleCollider>());
    EXPECT_EQ(hero->HeroColor(), kBlue);
    std::vector<bool> shown;
    for (const auto& p : gate->Panels()) shown.push_back(p->GetGameObject().ActiveSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
    // The hero now stands beside the red panel, so a choice made from here would turn it red and
    // the check for blue would fail.
    hero->GetTransform().SetPosition({-3.6f, 0, 20});
    gate->OnTriggerEnter(*hero->GetComponent<engine::SphereCollider>());
    EXPECT_EQ(hero->HeroColor(), kBlue) << "the pickup sphere is not the hero's body";
}

TEST_F(ColourGates, APresetPutsTheFloorsColourOnAPanelOtherThanTheLastOnlyWhenItIsMissing) {
    struct Case {
        const char* name;
        int panels, select;
        bool recoloured;
    };
    // Colour 3 is absent from a two-panel layout of red and blue, so a panel has to change; with
    // three panels green is already there. A single red panel asked for blue must change itself,
    // although it is also the last.
    const Case cases[] = {
        {"two panels, colour 1", 2, 1, false}, {"two panels, colour 2", 2, 2, false},
        {"two panels, colour 3", 2, 3, true},  {"three panels, colour 3", 3, 3, false},
        {"one panel, colour 2", 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several seeds are tried because the rules below must hold whatever the random generator
        // yields. Seeding comes before the preset is placed, so that draws made during its setup
        // are covered as well.
        for (int seed = 0; seed < 6; ++seed) {
            engine::Random::InitState(seed);
            GatePreset* preset = Place<GatePreset>("templates/level/Preset Gate.json", {0, 0, 20});
            scene.Frames(1);
            // The panel count goes first: whether the floor's colour is missing can only be judged
            // against the panels the layout has.
            preset->SetGate(c.panels);
            preset->SetNextColor(c.select);
            // Stops the test on a wrong count, since the loop below indexes the actual and the
            // expected colours together.
            ASSERT_EQ(static_cast<int>(preset->Gates.size()), c.panels);
            std::vector<Color> got = Colours(preset->Gates);
            // The first panels of the palette are the expected layout, so a case may not ask for
            // more panels than the palette has colours.
            std::vector<Color> inOrder(palette->Color.begin(), palette->Color.begin() + c.panels);
            Color floor = palette->Color[static_cast<size_t>(c.select - 1)];
            EXPECT_EQ(Of(Floor(*preset)), floor);
            if (!c.recoloured) {
                EXPECT_EQ(got, inOrder) << "the panels keep palette order";
            } else {
                int changed = 0;
                for (size_t i = 0; i < got.size(); ++i)
                    if (got[i] != inOrder[i]) {
                        ++changed;
                        EXPECT_EQ(got[i], floor);
                        // With two panels only index 0 may change, which turns red, blue into
                        // green, blue. The second condition lets a lone panel through.
                        EXPECT_TRUE(i + 1 < got.size() || got.size() == 1) << "never the last of several";
                    }
                EXPECT_EQ(changed, 1) << "one panel takes the floor's colour";
            }
            engine::Destroy(&preset->GetGameObject());
            scene.Frames(1);
        }
    }
}

TEST_F(ColourGates, APresetChoosesAgainAtEveryTouchFromWhereTheHeroIsThen) {
    GatePreset* preset = Place<GatePreset>("templates/level/Preset Gate.json", {0, 0, 20});
    Player* hero = scene.MakeHero(LevelType::Color, false, {0, 0, 0});
    scene.Frames(1);
    preset->SetGate(2);
    // Red is already on one of the two panels, so neither is recoloured and the expected colours
    // are simply red on the left and blue on the right.
    preset->SetNextColor(1);
    // The pickup sphere reaches it first, then the body: the last touch's choice stays.
    hero->GetTransform().SetPosition({-2.7f, 0, 19});
    // Unlike the plain gate, a preset does react to the pickup sphere, so the hero is coloured
    // before its body arrives.
    preset->OnTriggerEnter(*hero->GetComponent<engine::SphereCollider>());
    EXPECT_EQ(hero->HeroColor(), kRed);
    hero->GetTransform().SetPosition({2.7f, 0, 20});
    preset->OnTriggerEnter(*hero->GetComponent<engine::CapsuleCollider>());
    EXPECT_EQ(hero->HeroColor(), kBlue);
    EXPECT_TRUE(preset->GetComponent<engine::BoxCollider>()->Enabled()) << "it stays live";
}

TEST_F(ColourGates, AScalingGateOfLengthNothingStillSpansItsPillars) {
    for (float length : {0.0f, 1.5f}) {
        SCOPED_TRACE(length);
        ScalingGate* gate = Place<ScalingGate>("templates/level/Scaling Gate.json", {1, 0, 20});
        // The pillars' places are read before the first frame as the baseline from which the
        // widening is measured.
        Vector3 left = gate->pillarLeft->Position(), right = gate->pillarRight->Position();
        scene.Frames(1);
        // SetSize is left out for length 0, so in that case the panel and the trigger must have
        // been fitted during the frame alone.
        if (length > 0.0f) gate->SetSize(length);
        Vector3 l = gate->pillarLeft->Position(), r = gate->pillarRight->Position();
        // Each pillar moves outwards by half the length: 1.5 shifts them 0.75 each and widens the
        // span by 1.5.
        test::ExpectNear(l, left - Vector3{length * 0.5f, 0, 0});
        test::ExpectNear(r, right + Vector3{length * 0.5f, 0, 0});
        float span = Vector3::Distance(l, r);
        engine::Transform& panel = gate->gate->GetTransform();
        // The panel is stretched along its local y, which the quarter turn about z checked below
        // lays across the passage.
        EXPECT_NEAR(panel.LocalScale().y, span, 1e-4f);
        test::ExpectNear(panel.Position(), (l + r) * 0.5f);
        EXPECT_NEAR(panel.LocalEulerAngles().z, 90.0f, 1e-3f) << "its scaled axis lies across the passage";
        EXPECT_NEAR(gate->GetComponent<engine::BoxCollider>()->Size().x, span, 1e-4f);
        // No colour number was given to this gate, so it shows the first palette colour.
        EXPECT_EQ(Of(gate->gate.Get()), kRed);
        engine::Destroy(&gate->GetGameObject());
        scene.Frames(1);
    }
}

TEST_F(ColourGates, APadShowsItsEnemysColourOrGivesItItsOwnAndColoursTheHeroAtEveryTouch) {
    Player* hero = scene.MakeHero(LevelType::Color, false, {0, 0, 0});
    struct Case {
        const char* name;
        Color enemyColour;
        Color padAndEnemy;
    };
    // Green is in the palette, so it overrides the pad's own number 2. White is not, so the pad
    // falls back to number 2, blue, and passes that on to the enemy.
    const Case cases[] = {{"a palette colour", kGreen, kGreen}, {"white, outside the palette", Color::white, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* enemy = scene.Make<Enemy>("Enemy", {0, 0, 30});
        enemy->SetColor(c.enemyColour);
        PadGate* pad = Place<PadGate>("templates/level/Colour Pad.json", {0, 0, 25});
        // The enemy and the number are set before any frame runs, so the pad has both when it
        // settles its colour.
        pad->nextEnemy = &enemy->GetGameObject();
        pad->selectedColor = 2;
        scene.Frames(2);
        EXPECT_EQ(pad->PadColor(), c.padAndEnemy);
        EXPECT_EQ(enemy->Color(), c.padAndEnemy);
        for (int touch = 0; touch < 2; ++touch) {
            // Red differs from both expected colours, so resetting the hero each time proves that
            // the second touch colours it too.
            hero->SetColor(kRed);
            pad->OnTriggerEnter(*hero->GetComponent<engine::CapsuleCollider>());
            EXPECT_EQ(hero->HeroColor(), c.padAndEnemy) << "touch " << touch;
        }
        EXPECT_TRUE(pad->GetComponent<engine::CapsuleCollider>()->Enabled()) << "without destroyOnCollision it stays";
        // The flag is changed on a pad already in use, so it has to be read at the touch. That
        // touch must still colour the hero before the pad's collider and visible part go.
        pad->destroyOnCollision = true;
        hero->SetColor(kRed);
        pad->OnTriggerEnter(*hero->GetComponent<engine::CapsuleCollider>());
        EXPECT_EQ(hero->HeroColor(), c.padAndEnemy);
        EXPECT_FALSE(pad->GetComponent<engine::CapsuleCollider>()->Enabled());
        EXPECT_FALSE(pad->GetTransform().Find("Pad")->GetGameObject().ActiveSelf());
        engine::Destroy(&pad->GetGameObject());
        engine::Destroy(&enemy->GetGameObject());
        scene.Frames(1);
    }
}

TEST_F(ColourGates, TheHeroWearsThePlayerMaterialAndItsRagdollTheColourItHad) {
    // Set before the heroes are made, because they are expected to wear this material from their
    // start.
    palette->PlayerMaterial = engine::Material::Create(engine::Shader::Lit(), Color::white, "Colour Hero");
    Player* plain = scene.MakeHero(LevelType::Color, false, {-3, 0, 0});
    Player* coloured = scene.MakeHero(LevelType::Color, false, {3, 0, 0});
    scene.Frames(2);
    auto* body = plain->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    EXPECT_EQ(body->SharedMaterial(), palette->PlayerMaterial) << "from its start";
    coloured->SetColor(kGreen);
    EXPECT_EQ(coloured->HeroColor(), kGreen);
    plain->Die({0, 0, 1});
    coloured->Die({0, 0, 1});
    // Both ragdolls must exist before their renderers are looked up through them.
    ASSERT_TRUE(plain->Ragdoll() && coloured->Ragdoll());
    auto* plainBody = plain->Ragdoll()->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    auto* colouredBody = coloured->Ragdoll()->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    EXPECT_EQ(plainBody->SharedMaterial(), palette->PlayerMaterial) << "never coloured: the level's material";
    ASSERT_NE(colouredBody->SharedMaterial(), nullptr);
    // Only the colour is compared here, since a coloured hero need not wear the level's own
    // material object; the plain one above is held to exactly that object.
    EXPECT_EQ(colouredBody->SharedMaterial()->GetColor(), kGreen) << "coloured: it falls in its colour";
}

TEST_F(ColourGates, ANumberOutsideThePaletteIsReportedAndPaintsWhite) {
    Gate* gate = Place<Gate>("templates/level/Colour Gate.json", {0, 0, 20});
    scene.Frames(1);
    // Capturing starts just before the call, so the message found below belongs to SetNextColor
    // and not to the gate's setup.
    engine::LogCapture log;
    gate->SetNextColor(4);
    EXPECT_EQ(Of(Floor(*gate)), Color::white);
    EXPECT_TRUE(log.Contains("colour number 4 is outside the level's palette of 3"));
}

}  // namespace
