/*
 * Caches the object's image in Awake and passes colour reads and writes through to it; without an
 * image a write does nothing and a read returns a default Color.
 */
#include "game/Scripts/UI/Crosshair.h"

#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"

void Crosshair::Describe(engine::Fields<Crosshair>&) {}

void Crosshair::Awake() {
    _image = GetComponent<engine::UiImage>();
    if (!_image) engine::Log::Error("Crosshair on '{}': the object has no UiImage", GetGameObject().Name());
    SetColor({0.0f, 1.0f, 0.0f, 1.0f});
}

void Crosshair::SetColor(const engine::Color& color) {
    if (engine::UiImage* image = _image.Get()) image->color = color;
}

engine::Color Crosshair::GetColor() const {
    engine::UiImage* image = _image.Get();
    return image ? image->color : engine::Color{};
}
