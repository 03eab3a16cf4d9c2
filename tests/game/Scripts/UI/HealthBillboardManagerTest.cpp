// The health bar over a Hittable: hidden at start, opaque for the first half of its decay after each
// showing, fading toward the frame's colour at alpha 0 over the second half, then hidden; it faces the
// main camera.

#include "HeroTestSupport.h"

#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/Hittable.h"
#include "game/Scripts/UI/HealthBillboardManager.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Vector3;

// Builds a 4 HP target with the real health bar template and records the starting colours of its
// three images, against which the fade is measured.
class HealthBarTest : public ::testing::Test {
  protected:
    HealthBarTest() {
        engine::GameObject* o = engine::GameObject::Create("Target");
        // Inactive until the health and the template are set, so the target starts with both.
        o->SetActive(false);
        target = o->AddComponent<Hittable>();
        target->maxHP = 4;
        target->healthBarPrefab = scene.library.LoadTemplate("templates/level/Health Bar.json");
        o->SetActive(true);
        scene.Frames(1);
        bar = target->HealthUI();
        hud = bar->Hud()->color;
        fill = bar->Bar()->color;
        back = bar->Background()->color;
    }

    test::HeroWorld scene;
    Hittable* target = nullptr;
    HealthBillboardManager* bar = nullptr;
    Color hud, fill, back;
};

// The fade takes one second, so 0.02 allows about 0.02 s of timing error on a channel running from
// 1 to 0.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 0.02f);
    EXPECT_NEAR(actual.g, expected.g, 0.02f);
    EXPECT_NEAR(actual.b, expected.b, 0.02f);
    EXPECT_NEAR(actual.a, expected.a, 0.02f);
}

TEST_F(HealthBarTest, AHitShowsTheBarWhichFadesOverTheSecondHalfOfItsDecay) {
    ASSERT_FLOAT_EQ(bar->decayDuration, 2.0f);
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
    target->TakeDamage({}, 1);
    // All three images fade toward this one colour, not toward their own colours at alpha 0.
    Color clear = hud;
    clear.a = 0;
    struct Moment {
        float at;
        bool shown;
        float fade;  // 0 the start colours, 1 the frame's colour at alpha 0
    };
    float waited = 0;
    // With a decay of 2 s the fade is the time past 1 s: 1.5 s gives 0.5 and 1.9 s gives 0.9. The
    // moments 0.98 and 2.02 sit just either side of the fade.
    for (Moment m : {Moment{0.5f, true, 0}, Moment{0.98f, true, 0}, Moment{1.5f, true, 0.5f},
                     Moment{1.9f, true, 0.9f}, Moment{2.02f, false, 1}}) {
        SCOPED_TRACE(m.at);
        // The moments count from the hit, so only the difference from the previous one is
        // advanced.
        scene.Seconds(m.at - waited);
        waited = m.at;
        EXPECT_EQ(bar->GetGameObject().ActiveSelf(), m.shown);
        if (!m.shown) continue;
        ExpectColor(bar->Hud()->color, Color::Lerp(hud, clear, m.fade));
        ExpectColor(bar->Bar()->color, Color::Lerp(fill, clear, m.fade));
        ExpectColor(bar->Background()->color, Color::Lerp(back, clear, m.fade));
    }
}

TEST_F(HealthBarTest, ANewHitMidFadeRestoresTheColoursAndRestartsTheDecay) {
    target->TakeDamage({}, 1);
    scene.Seconds(1.6f);
    target->TakeDamage({}, 1);
    ExpectColor(bar->Bar()->color, fill);
    EXPECT_FLOAT_EQ(bar->DecayTimer(), 0.0f);
    // Two hits of 1 leave 2 of 4 HP.
    EXPECT_FLOAT_EQ(target->HealthBarFill()->FillAmount(), 0.5f);
    // This is 3.4 s after the first hit but 1.8 s after the second, so a timer that had not
    // restarted would have hidden the bar already.
    scene.Seconds(1.8f);
    EXPECT_TRUE(bar->GetGameObject().ActiveSelf()) << "the second hit's decay, not the first's";
}

TEST_F(HealthBarTest, TheBarFacesTheWayTheCameraLooks) {
    CameraController* camera = scene.MakeCamera();
    camera->GetTransform().SetPositionAndRotation({3, 8, -9}, engine::Quaternion::Euler(40, 20, 0));
    camera->SetEnabled(false);  // held where it is put
    target->TakeDamage({}, 1);
    scene.Frames(2);
    // Forward alone would leave the roll around the view axis unchecked, so up is compared as
    // well.
    test::ExpectNear(bar->GetTransform().Forward(), camera->GetTransform().Forward());
    test::ExpectNear(bar->GetTransform().Up(), camera->GetTransform().Up());
}

}  // namespace
