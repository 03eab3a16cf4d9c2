// Billboards face along the camera's view with the camera's up.

#include "UiTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/ui/Billboard.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Puts a camera through four orientations, the last with roll, and checks that a billboard ends up
// with the camera's forward and up in world space. Its parent has a turn of its own, so copying
// the camera's rotation into the local rotation would fail.
TEST(BillboardFacing, LooksAlongTheCameraWithItsUp) {
    for (Vector3 euler : {Vector3{0, 0, 0}, Vector3{30, 45, 0}, Vector3{60, 200, 0}, Vector3{10, 90, 25}}) {
        test::UiWorld ui;
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->GetTransform().SetEulerAngles(euler);
        GameObject* holder = GameObject::Create("Enemy");
        holder->GetTransform().SetEulerAngles({0, 123, 0});  // the bar's owner turns; the bar does not follow
        GameObject* bar = GameObject::Create("Health Bar", &holder->GetTransform());
        bar->AddComponent<Billboard>();
        // The billboard turns during a frame, so one step must run before its axes are read.
        ui.world.Step(test::UiWorld::kFrame);
        Transform& t = bar->GetTransform();
        EXPECT_LT(Vector3::Angle(t.Forward(), cam->GetTransform().Forward()), 0.05f);
        EXPECT_LT(Vector3::Angle(t.Up(), cam->GetTransform().Up()), 0.05f);
    }
}

}  // namespace
