// A slice kill in a real level, drawn with GL in a hidden window and written as PNGs to look at: the body
// just cut, standing in its three pieces, and the same pieces three seconds later, fallen and limp on the
// floor with their bones.

#include "GameRun.h"

#include "engine/data/Instantiate.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/Player.h"
#include "support/ScreenshotFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

using engine::Vector3;

TEST(SlicePiecesScreens, JustCutAndThreeSecondsLater) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.LaunchToLevel();
    const Vector3 at = run.Hero().GetTransform().Position();
    const float floor = at.y;
    engine::Instantiate(run.library->LoadTemplate("templates/level/ragdolls/Clown Ragdoll.json"),
                        at + Vector3{0, 0, 3}, engine::Quaternion::identity)
        ->GetComponent<EnemyRagdoll>()
        ->Init({0, 0, 1}, 1.0f, nullptr, true, false, false);
    // The highest point any piece draws of its body (the renderers on the piece's own object), above the floor.
    auto top = [&] {
        float y = -1e9f;
        for (EnemyRagdoll* piece : run.world.FindObjectsOfType<EnemyRagdoll>())
            for (engine::Renderer* body : piece->GetComponents<engine::Renderer>()) {
                engine::Matrix4x4 model;
                const engine::Mesh* mesh = body->IsDrawable() ? body->PrepareDraw({}, model) : nullptr;
                if (!mesh) continue;
                for (const Vector3& v : mesh->Vertices()) y = std::max(y, model.MultiplyPoint3x4(v).y - floor);
            }
        return y;
    };
    struct Shot {
        const char* name;
        float after;  // seconds since the kill
    };
    float elapsed = 0.0f;
    for (const Shot& s :
         {Shot{"slice_pieces_just_cut", 1.0f / 60.0f}, Shot{"slice_pieces_three_seconds_later", 3.0f}}) {
        SCOPED_TRACE(s.name);
        run.Seconds(s.after - elapsed - 1.0f / 60.0f);
        run.DrawFrame();
        elapsed = s.after;
        EXPECT_EQ(run.world.FindObjectsOfType<EnemyRagdoll>().size(), 3u);
        if (s.after < 1.0f)
            EXPECT_GT(top(), 1.5f) << "the head is still up at the cut";
        else
            EXPECT_LT(top(), 0.8f) << "every piece has fallen";
        std::filesystem::path png = test::ScreenshotFile(s.name);
        EXPECT_TRUE(run.render->SaveScreenshot(png));
        std::cout << png.string() << "\n";
    }
}

}  // namespace
