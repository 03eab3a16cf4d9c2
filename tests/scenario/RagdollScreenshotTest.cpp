// Deaths in a real level, drawn with GL in a hidden window and written as a PNG to look at: a body thrown
// onto an electric wall and pinned there, a slice kill in three pieces, a body in flight after a normal
// kill, and a container whose lid has closed over the body dropped into it.

#include "GameRun.h"

#include "engine/data/Instantiate.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/RenderSystem.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Objects/Container.h"
#include "support/ScreenshotFolder.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using engine::Vector3;

TEST(RagdollScreens, AWallACutAFlightAndAContainer) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.LaunchToLevel();
    const Vector3 at = run.Hero().GetTransform().Position();
    auto make = [&](const char* path, const Vector3& offset) {
        return engine::Instantiate(run.library->LoadTemplate(path), at + offset, engine::Quaternion::identity);
    };

    make("templates/level/Electric Wall.json", {-2.5f, 1.5f, 6.5f});
    auto* pinned = make("templates/level/ragdolls/Masked Ragdoll.json", {-2.5f, 0.1f, 4.5f})->GetComponent<EnemyRagdoll>();
    pinned->Init({0, 0, 1}, 1.0f, nullptr, false, true, true);
    make("templates/level/ragdolls/Clown Ragdoll.json", {0, 0, 4})
        ->GetComponent<EnemyRagdoll>()
        ->Init({0, 0, 1}, 1.0f, nullptr, true, false, false);
    make("templates/level/ragdolls/Bandana Ragdoll.json", {2.5f, 0, 2})
        ->GetComponent<EnemyRagdoll>()
        ->Init({0, 0, 1}, 0.4f, nullptr, false, false, false);
    auto* container = make("templates/level/Container.json", {3, 0, 7})->GetComponent<Container>();
    make("templates/level/ragdolls/Bearded Ragdoll.json", {3, 1.2f, 7})
        ->GetComponent<EnemyRagdoll>()
        ->Init({}, 0.0f, nullptr, false, false, false);

    run.Seconds(0.7f - 1.0f / 60.0f);
    run.DrawFrame();
    EXPECT_TRUE(pinned->IsOnElectricWall());
    EXPECT_TRUE(container->Triggered());
    int pieces = 0;
    for (EnemyRagdoll* r : run.world.FindObjectsOfType<EnemyRagdoll>())
        pieces += r->GetGameObject().Name().find("Clown") != std::string::npos;
    EXPECT_EQ(pieces, 3);
    std::filesystem::path png = test::ScreenshotFile("ragdolls_wall_cut_flight_container");
    EXPECT_TRUE(run.render->SaveScreenshot(png));
    std::cout << png.string() << "\n";
}

}  // namespace
