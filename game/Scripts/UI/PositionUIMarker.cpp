/*
 * Keeps an indicator at the edge of the screen for an object that is out of view. Start creates
 * the indicator under the in-game screen, and Update projects the object's position, asks Place
 * for a spot and angle, and moves or hides the indicator. Place is a pure calculation that touches
 * no scene state. Enabling and disabling the component shows and hides the indicator as well.
 */
#include "game/Scripts/UI/PositionUIMarker.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quaternion.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/States/StateManager.h"

#include <string>

namespace {

// The in-game screen is inactive outside play, so the lookup has to reach inactive objects.
engine::GameObject* FindInActiveScene(const std::string& path) {
    // The part before the first slash names a scene root and the rest is searched below it:
    // "Canvas", then "Safe Area/In-Game Screen". A path without a slash is just the root.
    size_t slash = path.find('/');
    engine::GameObject* root = engine::World::Current().ActiveScene().FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1));
    return t ? &t->GetGameObject() : nullptr;
}

}  // namespace

void PositionUIMarker::Describe(engine::Fields<PositionUIMarker>& f) {
    f.Field("indicator", &PositionUIMarker::indicator);
    f.Field("_xBoundsFactor", &PositionUIMarker::_xBoundsFactor, 1.0f);
    f.Field("_yBoundsFactor", &PositionUIMarker::_yBoundsFactor, 1.0f);
}

PositionUIMarker::Placement PositionUIMarker::Place(const engine::Vector3& p, const engine::Vector3& centre,
                                                    const engine::Vector3& bounds, float screenWidth,
                                                    float screenHeight) {
    Placement out;
    // A point exactly on the border already counts as off screen.
    if (p.z > 0.0f && p.x > 0.0f && p.x < screenWidth && p.y > 0.0f && p.y < screenHeight) return out;
    out.shown = true;
    float dx = p.x - centre.x;
    float dy = p.y - centre.y;
    if (p.z < 0.0f) {
        dx = -dx;
        dy = -dy;
    }
    float angle = engine::Mathf::Atan2(dy, dx);
    float slope = engine::Mathf::Tan(angle);
    // Tries the left or right edge first. On a 1920 by 1080 screen with full bounds, a point at
    // (2400, 900) has dx 1440 and dy 360, so slope 0.25 and offsets 960 and 240, giving (1920,
    // 780).
    float offsetX = dx > 0.0f ? bounds.x : -bounds.x;
    float offsetY = slope * offsetX;
    // Too steep for a side edge, so the top or bottom is used. A point at (1200, 1980) has slope
    // 6; 5760 is cut to 540 and x becomes 540 / 6 = 90, giving (1050, 1080).
    if (offsetY > bounds.y || offsetY < -bounds.y) {
        offsetY = offsetY > 0.0f ? bounds.y : -bounds.y;
        offsetX = offsetY / slope;
    }
    out.position = {centre.x + offsetX, centre.y + offsetY, centre.z};
    out.angle = angle * 57.29578f;
    return out;
}

void PositionUIMarker::OnEnable() {
    // On the first enable Start has not run yet, so there is no indicator to show.
    if (engine::GameObject* shown = _indicatorObject.Get()) shown->SetActive(true);
    _isAlive = true;
}

void PositionUIMarker::OnDisable() {
    if (engine::GameObject* shown = _indicatorObject.Get()) shown->SetActive(false);
    _isAlive = false;
}

void PositionUIMarker::Start() {
    engine::GameObject* parent = FindInActiveScene(kIndicatorParentPath);
    if (!parent)
        engine::Log::Error("PositionUIMarker on '{}': the scene has no '{}'", GetGameObject().Name(),
                           kIndicatorParentPath);
    _indicatorParent = parent;
    if (indicator) {
        // Without the parent screen the copy is still made, just unparented.
        engine::GameObject* copy = engine::Instantiate(indicator, parent ? &parent->GetTransform() : nullptr);
        if (copy) copy->GetTransform().SetLocalScale(engine::Vector3::one);
        _indicatorObject = copy;
    } else {
        engine::Log::Error("PositionUIMarker on '{}': indicator is not set", GetGameObject().Name());
    }
    _isAlive = true;
}

void PositionUIMarker::Update() {
    if (!_isAlive) return;
    CameraController* rig = CameraController::instance.Get();
    if (!rig || !rig->GetGameObject().ActiveInHierarchy()) return;
    engine::GameObject* shown = _indicatorObject.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!shown || !camera) return;

    // The screen's size is read every frame: a resized window changes it mid-level.
    float width = static_cast<float>(engine::Screen::Width());
    float height = static_cast<float>(engine::Screen::Height());
    _screenCenter = {width / 2.0f, height / 2.0f, 0.0f};
    _screenBounds = {width / 2.0f * _xBoundsFactor, height / 2.0f * _yBoundsFactor, 0.0f};
    engine::Vector3 point = camera->WorldToScreenPoint(GetTransform().Position());
    Placement placement = Place(point, _screenCenter, _screenBounds, width, height);
    if (!placement.shown || Vantora::StateManager::currentState != Vantora::State::Game) {
        shown->SetActive(false);
        return;
    }
    shown->SetActive(true);
    engine::Transform& t = shown->GetTransform();
    // The indicator keeps its own z; only x and y come from the placement.
    t.SetPosition({placement.position.x, placement.position.y, t.Position().z});
    t.SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, placement.angle));
}
