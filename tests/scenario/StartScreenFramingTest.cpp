// The start screen over every listed level, once the hero has landed: the level strip covers no
// character near the hero (the hero, an enemy, a boss, a hostage or a civilian) that the view shows.

#include "GameRun.h"
#include "LevelList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/Bystander.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {


struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.bottom << " - " << b.right << ", " << b.top << "]";
}

// A standing body's outline as the main camera draws it (feet to head, shoulder to shoulder); false
// when it is behind the camera or wholly off screen.
bool BodyOnScreen(engine::GameObject& body, Box& box) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    engine::Vector3 feet = body.GetTransform().Position();
    box = {1e9f, 1e9f, -1e9f, -1e9f};
    for (float up : {0.0f, 1.8f})
        for (float side : {-0.3f, 0.3f}) {
            engine::Vector3 p = camera->WorldToScreenPoint(feet + camera->GetTransform().Right() * side +
                                                           engine::Vector3{0.0f, up, 0.0f});
            if (p.z <= 0.0f) return false;
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.bottom = std::min(box.bottom, p.y);
            box.top = std::max(box.top, p.y);
        }
    Box view{0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
             static_cast<float>(engine::Screen::Height())};
    return box.Overlaps(view);
}

template <typename T>
void AddBodies(test::GameRun& run, const char* kind,
               std::vector<std::pair<std::string, engine::GameObject*>>& out) {
    for (T* body : run.world.FindObjectsOfType<T>())
        if (body->GetGameObject().ActiveInHierarchy())
            out.emplace_back(std::string(kind) + " '" + body->GetGameObject().Name() + "'",
                             &body->GetGameObject());
}

// Those the hero meets first; farther ones are drawn small and come into the view's open middle as
// the level plays.
constexpr float kNear = 14.0f;

TEST(StartScreenFraming, TheLevelStripCoversNoCharacterOfAnyLevel) {
    int seen = 0;
    for (const test::ListedLevel& c : test::LevelList::All()) {
        SCOPED_TRACE(c.name);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        run.SaveProgressTo(c);
        run.LaunchToLevel();
        ASSERT_EQ(run.LevelName(), c.name + "(Clone)");
        run.Seconds(1.5f);  // past the landing, the view settled
        if (!run.IsShown("Canvas/Safe Area/Start Screen/Level Strip")) continue;
        auto* rect = run.Find("Canvas/Safe Area/Start Screen/Level Strip")->GetComponent<engine::UiRect>();
        auto corners = rect->WorldCorners();
        const Box strip{corners[0].x, corners[0].y, corners[2].x, corners[2].y};

        std::vector<std::pair<std::string, engine::GameObject*>> bodies;
        bodies.emplace_back("the hero", &run.Hero().GetGameObject());
        AddBodies<Enemy>(run, "enemy", bodies);
        AddBodies<Boss>(run, "boss", bodies);
        AddBodies<Bystander>(run, "bystander", bodies);
        const engine::Vector3 hero = run.Hero().GetTransform().Position();
        for (auto& [who, body] : bodies) {
            Box drawn;
            if (!BodyOnScreen(*body, drawn)) continue;
            ++seen;
            float away = (body->GetTransform().Position() - hero).Magnitude();
            if (away > kNear) continue;
            EXPECT_FALSE(drawn.Overlaps(strip)) << c.name << ": " << who << " " << away << " m away " << drawn
                                                << " under the strip " << strip;
        }
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
