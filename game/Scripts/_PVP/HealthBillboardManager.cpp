/*
 * Shows, fades and switches off a health bar from one timer, decayTimer, which LateUpdate advances
 * and SetVisible puts back to zero. The main bar's fill is read here but set by the fighter that
 * owns it; the second image's fill is drawn down toward it. Start and SetVisible both go through
 * FindImages, so whichever runs first looks up the images.
 */
#include "game/Scripts/_PVP/HealthBillboardManager.h"

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiImage.h"

namespace Duel {

void HealthBillboardManager::Describe(engine::Fields<HealthBillboardManager>& f) {
    f.Field("decayDuration", &HealthBillboardManager::decayDuration, 2.0f);
    f.Field("tweenSpeed", &HealthBillboardManager::tweenSpeed, 0.5f);
}

// Depth-first, testing the root itself first: among objects of the same name the first in child
// order wins. Null when none matches.
engine::Transform* HealthBillboardManager::FindByName(engine::Transform& root, std::string_view name) {
    if (root.GetGameObject().Name() == name) return &root;
    for (engine::Transform* child : root.Children())
        if (engine::Transform* found = FindByName(*child, name)) return found;
    return nullptr;
}

void HealthBillboardManager::FindImages() {
    // The colours must be read a single time, before any fade; a later lookup could take a
    // half-faded colour for the original.
    if (_found) return;
    _found = true;
    auto image = [&](std::string_view name) -> engine::UiImage* {
        engine::Transform* t = FindByName(GetTransform(), name);
        return t ? t->GetGameObject().GetComponent<engine::UiImage>() : nullptr;
    };
    bar = image("Bar");
    bar2 = image("Bar 2");
    bg = image("Bar BG");
    if (engine::UiImage* b = bar.Get()) originalBarColor = b->color;
    if (engine::UiImage* b = bg.Get()) originalBgColor = b->color;
}

void HealthBillboardManager::Start() {
    FindImages();
    decayTimer = 0.0f;
}

void HealthBillboardManager::SetVisible() {
    FindImages();
    GetGameObject().SetActive(true);
    decayTimer = 0.0f;
    if (engine::UiImage* b = bar.Get()) b->color = originalBarColor;
    if (engine::UiImage* b = bg.Get()) b->color = originalBgColor;
}

void HealthBillboardManager::LateUpdate() {
    float dt = engine::Time::deltaTime;
    decayTimer += dt;
    float half = decayDuration * 0.5f;
    // With decayDuration 2, half is 1: t is 0.5 at 1.5 seconds and 1 at 2 seconds. Testing half
    // above zero avoids dividing by a zero duration.
    if (decayTimer >= half && half > 0.0f) {
        float t = engine::Mathf::Clamp01((decayTimer - half) / half);
        if (engine::UiImage* b = bar.Get()) b->color = engine::Color::Lerp(originalBarColor, noAlphaColor, t);
        if (engine::UiImage* b = bg.Get()) b->color = engine::Color::Lerp(originalBgColor, noAlphaColor, t);
    }
    engine::UiImage* fill = bar.Get();
    engine::UiImage* trail = bar2.Get();
    // Max stops the trail at the fill when a step would overshoot. At tweenSpeed 0.5, a drop from
    // 1.0 to 0.8 takes 0.4 seconds to catch up.
    if (fill && trail && trail->FillAmount() > fill->FillAmount())
        trail->SetFillAmount(engine::Mathf::Max(fill->FillAmount(), trail->FillAmount() - tweenSpeed * dt));
    if (decayTimer >= decayDuration) GetGameObject().SetActive(false);
}

}  // namespace Duel
