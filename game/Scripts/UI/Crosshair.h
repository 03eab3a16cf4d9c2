#pragma once
// The shoot-out's crosshair: green, red while an enemy is under it. The gunner tints it each frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"

namespace engine {
template <typename T>
class Fields;
class UiImage;
}  // namespace engine

class Crosshair : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<Crosshair>&);

    void Awake() override;
    void SetColor(const engine::Color& color);
    engine::Color GetColor() const;

  private:
    engine::Ref<engine::UiImage> _image;
};
