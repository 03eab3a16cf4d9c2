/*
 * Tints the stick's images from Joystick::Value while a drag lasts. JoystickDown lights the two
 * highlights and lets Update run, which blends the four direction images by the push along each
 * axis; JoystickUp stops that and returns all six to the default colour. An unset image is
 * skipped.
 */
#include "game/Scripts/UI/JoystickVisual.h"

#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/UI/Joystick.h"

namespace {

void Paint(const engine::Ref<engine::UiImage>& image, const engine::Color& color) {
    if (engine::UiImage* i = image.Get()) i->color = color;
}

}  // namespace

void JoystickVisual::Describe(engine::Fields<JoystickVisual>& f) {
    f.Field("baseBackground", &JoystickVisual::baseBackground);
    f.Field("baseForeground", &JoystickVisual::baseForeground);
    f.Field("baseForegroundHighlight", &JoystickVisual::baseForegroundHighlight);
    f.Field("baseBackgroundHighlight", &JoystickVisual::baseBackgroundHighlight);
    f.Field("tensionUp", &JoystickVisual::tensionUp);
    f.Field("tensionDown", &JoystickVisual::tensionDown);
    f.Field("tensionLeft", &JoystickVisual::tensionLeft);
    f.Field("tensionRight", &JoystickVisual::tensionRight);
    f.Field("tensionColorDefault", &JoystickVisual::tensionColorDefault);
    f.Field("tensionColorActive", &JoystickVisual::tensionColorActive);
}

void JoystickVisual::JoystickDown() {
    _isDrag = true;
    Paint(baseForegroundHighlight, tensionColorActive);
    Paint(baseBackgroundHighlight, tensionColorActive);
}

void JoystickVisual::JoystickUp() {
    _isDrag = false;
    for (auto* image : {&baseForegroundHighlight, &baseBackgroundHighlight, &tensionUp, &tensionDown, &tensionLeft,
                        &tensionRight})
        Paint(*image, tensionColorDefault);
}

void JoystickVisual::Update() {
    // After a release the images keep the default colour from JoystickUp, so they need no painting
    // until the next drag.
    if (!_isDrag) return;
    const engine::Vector2 v = Joystick::Value;
    // Lerp clamps the amount, so a full push is exactly the active colour.
    auto glow = [&](const engine::Ref<engine::UiImage>& image, float amount) {
        Paint(image, engine::Color::Lerp(tensionColorDefault, tensionColorActive, amount));
    };
    // Each image takes one half of an axis: a Value of (0.6, -0.8) gives right 0.6, down 0.8, and
    // up and left 0.
    glow(tensionUp, engine::Mathf::Max(v.y, 0.0f));
    glow(tensionDown, engine::Mathf::Abs(engine::Mathf::Min(v.y, 0.0f)));
    glow(tensionLeft, engine::Mathf::Abs(engine::Mathf::Min(v.x, 0.0f)));
    glow(tensionRight, engine::Mathf::Max(v.x, 0.0f));
}
