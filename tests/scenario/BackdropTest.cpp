// The land round a level: wherever the main camera looks down at the ground it sees a drawn surface, the
// floor or the backdrop past its edges, never the sky; and the backdrop is only a look (nothing meets it).

#include "GameRun.h"
#include "LevelList.h"
#include "ScriptedPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/foundation/GameLayers.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::Bounds;
using engine::Camera;
using engine::GameObject;
using engine::Renderer;
using engine::Vector2;
using engine::Vector3;
using Vantora::GameLayers;

// Beyond this the scene's fog has turned everything its own colour, ground or not.
constexpr float kFoggedOut = 95.0f;

void Open(test::GameRun& run, const test::ListedLevel& level) {
    run.render->listUndrawnFrames = true;  // what the cameras see is read off the frames
    run.SaveProgressTo(level);
    run.LaunchToLevel();
    run.Frames(1);
}

GameObject* BackdropOf(test::GameRun& run) {
    engine::Transform* backdrop = run.Level()->GetTransform().Find("Ground/Backdrop");
    return backdrop ? &backdrop->GetGameObject() : nullptr;
}

// The ground-level surfaces drawn in the last frame: the floor, runways and the backdrop.
std::vector<Bounds> DrawnGround(test::GameRun& run, const GameObject* backdrop) {
    std::vector<Bounds> out;
    for (const auto& frame : run.render->LastFrame())
        for (const auto& drawn : frame.drawn) {
            const Renderer* r = drawn.Get();
            if (!r) continue;
            const GameObject& owner = r->GetGameObject();
            if (owner.Layer() == GameLayers::kGround || &owner == backdrop) out.push_back(r->WorldBounds());
        }
    return out;
}

// Empty when every view ray that meets the ground's height within the fog lands on a drawn surface;
// otherwise where the sky shows instead.
std::string SkyBelowHorizon(test::GameRun& run, const GameObject* backdrop) {
    Camera* camera = Camera::Main();
    if (!camera) return "no main camera";
    std::vector<Bounds> ground = DrawnGround(run, backdrop);
    float groundY = run.InLevel(Vector3::zero).y;
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            Vector2 viewport{static_cast<float>(i) / kSteps, static_cast<float>(j) / kSteps};
            engine::Ray ray = camera->ViewportPointToRay(viewport);
            if (ray.direction.y > -1e-3f || ray.origin.y <= groundY) continue;
            float distance = (ray.origin.y - groundY) / -ray.direction.y;
            if (distance > kFoggedOut || distance > camera->farClipPlane) continue;
            Vector3 at = ray.origin + ray.direction * distance;
            bool covered = false;
            for (const Bounds& b : ground)
                covered = covered || (at.x >= b.Min().x - 0.01f && at.x <= b.Max().x + 0.01f &&
                                      at.z >= b.Min().z - 0.01f && at.z <= b.Max().z + 0.01f);
            if (!covered)
                return fmt::format("sky at viewport ({:.3f}, {:.3f}): the ground's height is met {:.1f} m away at "
                                   "({:.1f}, {:.1f}), from the camera at ({:.1f}, {:.1f}, {:.1f})",
                                   viewport.x, viewport.y, distance, at.x, at.z, ray.origin.x, ray.origin.y,
                                   ray.origin.z);
        }
    return {};
}

}  // namespace

TEST(Backdrop, EveryLevelStandsOnLandThatNothingMeets) {
    for (const test::ListedLevel& level : test::LevelList::All()) {
        SCOPED_TRACE(level.name);
        test::GameRun run;
        Open(run, level);
        ASSERT_EQ(run.LevelName(), level.name + "(Clone)");
        GameObject* backdrop = BackdropOf(run);
        ASSERT_NE(backdrop, nullptr);
        EXPECT_TRUE(backdrop->GetComponentsInChildren<engine::Collider>(true).empty()) << "a look only";
        ASSERT_FALSE(backdrop->GetComponentsInChildren<Renderer>().empty());
        EXPECT_EQ(backdrop->GetComponentsInChildren<Renderer>().front()->shadowCasting, engine::ShadowCasting::Off);
        EXPECT_EQ(SkyBelowHorizon(run, backdrop), "") << "the start screen";
    }
}

// Every level played through: every camera the play brings (the follow view, finishers, the power bar,
// boss and shoot-out views, the finish) looks down onto land.
TEST(Backdrop, NoGameplayCameraSeesSkyBelowTheHorizon) {
    std::set<std::string> typesPlayed;
    for (const test::ListedLevel& level : test::LevelList::All()) {
        typesPlayed.insert(level.type);
        SCOPED_TRACE(level.name);
        test::GameRun run;
        Open(run, level);
        GameObject* backdrop = BackdropOf(run);
        ASSERT_NE(backdrop, nullptr);
        std::string firstSky;
        int frame = 0;
        test::ScriptedPlayer::Options options;
        options.everyFrame = [&] {
            // Every few frames: a glide between views lasts longer than that.
            if (++frame % 6 != 0 || !firstSky.empty()) return;
            firstSky = SkyBelowHorizon(run, backdrop);
            if (!firstSky.empty()) firstSky = fmt::format("frame {}: {}", frame, firstSky);
        };
        test::ScriptedPlayer player(run, options);
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, test::LevelEnd::Won) << result.note;
        EXPECT_EQ(firstSky, "");
    }
    EXPECT_GE(typesPlayed.size(), 8u);
}
