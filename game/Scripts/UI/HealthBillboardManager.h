#pragma once
// The world-space health bar over a Hittable: it turns to face the main camera every frame, and once
// shown (SetVisible) stays opaque for the first half of decayDuration, fades its three images toward the
// "HUD" image's colour at alpha 0 over the second half, and then switches itself off.
//
// The template's root carries this component; its images are found by name below it: "HUD", "Bar" (the
// filled one) and "Bar BG". The bar starts hidden.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"

#include <string_view>

namespace engine {
template <typename T>
class Fields;
class Camera;
class UiImage;
}  // namespace engine

class HealthBillboardManager : public engine::Behaviour {
  public:
    float decayDuration = 2.0f;  // seconds of scaled time from SetVisible to hidden

    static void Describe(engine::Fields<HealthBillboardManager>& f);

    void Start() override;
    void LateUpdate() override;

    // Shows the bar again, opaque, and restarts its fade.
    void SetVisible();

    float DecayTimer() const { return decayTimer; }
    engine::UiImage* Hud() const;
    engine::UiImage* Bar() const;
    engine::UiImage* Background() const;

    // The first object named `name` at or below `root`, depth first.
    static engine::Transform* FindByName(engine::Transform& root, std::string_view name);

  private:
    void Billboard();

    engine::Ref<engine::Camera> m_Camera;
    engine::Ref<engine::UiImage> hud;
    engine::Ref<engine::UiImage> bar;
    engine::Ref<engine::UiImage> bg;
    float decayTimer = 0.0f;
    engine::Color originalColor;
    engine::Color originalBarColor;
    engine::Color originalBgColor;
    engine::Color noAlphaColor;
    bool _imagesKnown = false;
};
