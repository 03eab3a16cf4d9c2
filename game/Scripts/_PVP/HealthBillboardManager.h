#pragma once
// A duel fighter's floating health bar. Once shown (SetVisible, and at start) it stays opaque for half
// of decayDuration, fades "Bar" and "Bar BG" to transparent black over the second half and then switches
// itself off. "Bar 2" trails "Bar" downward at tweenSpeed of fill per second: the damage just taken.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"

#include <string_view>

namespace engine {
template <typename T>
class Fields;
class UiImage;
}  // namespace engine

namespace Duel {

class HealthBillboardManager : public engine::Behaviour {
  public:
    float decayDuration = 2.0f;  // seconds
    float tweenSpeed = 0.5f;     // fill per second

    static void Describe(engine::Fields<HealthBillboardManager>& f);
    static engine::Transform* FindByName(engine::Transform& root, std::string_view name);

    void Start() override;
    void LateUpdate() override;
    void SetVisible();

    float DecayTimer() const { return decayTimer; }

  private:
    void FindImages();

    engine::Ref<engine::UiImage> bar;
    engine::Ref<engine::UiImage> bar2;
    engine::Ref<engine::UiImage> bg;
    float decayTimer = 0.0f;
    engine::Color originalBarColor;
    engine::Color originalBgColor;
    engine::Color noAlphaColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool _found = false;
};

}  // namespace Duel
