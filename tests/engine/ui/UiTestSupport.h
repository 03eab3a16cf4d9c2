#pragma once
// UI tests: a World with input and UI, an overlay canvas on the 540x960 headless screen (reference
// 1080x1920, so one reference unit is half a pixel), and pointer gestures through injected input.

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <string>

namespace test {

class UiWorld {
public:
    UiWorld() {
        engine::Screen::ResetToHeadless();
        engine::SafeArea::ResetScreenSafeRect();
        world.AddSubsystem<engine::InputSystem>();
        ui = world.AddSubsystem<engine::UiSystem>();
    }
    ~UiWorld() {
        engine::Screen::ResetToHeadless();
        engine::SafeArea::ResetScreenSafeRect();
    }

    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", bool raycaster = true) {
        engine::GameObject* o = engine::GameObject::Create(name);
        auto* canvas = o->AddComponent<engine::Canvas>();
        if (raycaster) o->AddComponent<engine::UiRaycaster>();
        return canvas;
    }

    // An image of `size` reference units whose pivot sits at `anchored` from its parent's centre.
    engine::UiImage* MakeImage(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                             engine::Vector2 anchored = {}) {
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        auto* image = o->AddComponent<engine::UiImage>();
        image->GetUiRect().sizeDelta = size;
        image->GetUiRect().SetAnchoredPosition(anchored);
        return image;
    }

    // A scroll view on a 400x400 viewport image at the canvas centre (pixels 170..370 x 380..580),
    // with a 400x1200 content column hanging from the viewport's top.
    engine::ScrollView* MakeScrollView(engine::Canvas* canvas) {
        engine::UiImage* viewport = MakeImage("Viewport", &canvas->GetTransform(), {400, 400});
        auto* scroll = viewport->GetGameObject().AddComponent<engine::ScrollView>();
        engine::GameObject* column = engine::GameObject::Create("Content", &viewport->GetTransform());
        auto* content = column->AddComponent<engine::UiRect>();
        content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1.0f};
        content->sizeDelta = {400, 1200};
        ui->UpdateLayout();
        content->SetAnchoredPosition(engine::Vector2::zero);
        scroll->content = content;
        return scroll;
    }

    void Press(engine::Vector2 p) {
        engine::Input::InjectPointerDown(p);
        world.Step(kFrame);
    }
    void Move(engine::Vector2 p) {
        engine::Input::InjectPointerMove(p);
        world.Step(kFrame);
    }
    void Release(engine::Vector2 p) {
        engine::Input::InjectPointerUp(p);
        world.Step(kFrame);
    }
    void Tap(engine::Vector2 p) {
        Press(p);
        Release(p);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::World world;
    engine::UiSystem* ui = nullptr;
};

}  // namespace test
