#pragma once
// The joystick base's look: highlights while the stick is held, and tension marks that glow toward the
// direction the stick is pushed.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"

namespace engine {
template <typename T>
class Fields;
class UiImage;
}

class JoystickVisual : public engine::Behaviour {
public:
    engine::Ref<engine::UiImage> baseBackground;
    engine::Ref<engine::UiImage> baseForeground;
    engine::Ref<engine::UiImage> baseForegroundHighlight;
    engine::Ref<engine::UiImage> baseBackgroundHighlight;
    engine::Ref<engine::UiImage> tensionUp;
    engine::Ref<engine::UiImage> tensionDown;
    engine::Ref<engine::UiImage> tensionLeft;
    engine::Ref<engine::UiImage> tensionRight;
    engine::Color tensionColorDefault = engine::Color::white;
    engine::Color tensionColorActive = engine::Color::white;

    static void Describe(engine::Fields<JoystickVisual>& f);

    void JoystickDown();
    void JoystickUp();
    bool IsDrag() const { return _isDrag; }

    void Update() override;

private:
    bool _isDrag = false;
};
