/*
 * Shows, fades and hides a three-image bar on a single timer. Start finds the images, stores their
 * colours and switches the object off. SetVisible switches it on, zeroes the timer and restores
 * the colours, and LateUpdate then turns the bar, advances the timer and blends the images out.
 */
#include "game/Scripts/UI/HealthBillboardManager.h"

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"

namespace {

// Null both when no object has the name and when the one found has no UiImage; the callers' null
// checks then skip that image.
engine::UiImage* ImageNamed(engine::Transform& root, std::string_view name) {
    engine::Transform* t = HealthBillboardManager::FindByName(root, name);
    return t ? t->GetGameObject().GetComponent<engine::UiImage>() : nullptr;
}

}  // namespace

void HealthBillboardManager::Describe(engine::Fields<HealthBillboardManager>& f) {
    f.Field("decayDuration", &HealthBillboardManager::decayDuration, 2.0f);
}

engine::UiImage* HealthBillboardManager::Hud() const { return hud.Get(); }
engine::UiImage* HealthBillboardManager::Bar() const { return bar.Get(); }
engine::UiImage* HealthBillboardManager::Background() const { return bg.Get(); }

engine::Transform* HealthBillboardManager::FindByName(engine::Transform& root, std::string_view name) {
    if (root.GetGameObject().Name() == name) return &root;
    for (engine::Transform* child : root.Children())
        if (engine::Transform* found = FindByName(*child, name)) return found;
    return nullptr;
}

void HealthBillboardManager::Start() {
    m_Camera = engine::Camera::Main();
    hud = ImageNamed(GetTransform(), "HUD");
    bar = ImageNamed(GetTransform(), "Bar");
    bg = ImageNamed(GetTransform(), "Bar BG");
    if (engine::UiImage* i = hud.Get()) originalColor = i->color;
    if (engine::UiImage* i = bar.Get()) originalBarColor = i->color;
    if (engine::UiImage* i = bg.Get()) originalBgColor = i->color;
    noAlphaColor = originalColor;
    noAlphaColor.a = 0.0f;
    _imagesKnown = true;
    GetGameObject().SetActive(false);
}

void HealthBillboardManager::SetVisible() {
    GetGameObject().SetActive(true);
    decayTimer = 0.0f;
    // Until Start has stored the images' colours, the fields hold defaults, which would overwrite
    // the real ones.
    if (!_imagesKnown) return;
    if (engine::UiImage* i = hud.Get()) i->color = originalColor;
    if (engine::UiImage* i = bar.Get()) i->color = originalBarColor;
    if (engine::UiImage* i = bg.Get()) i->color = originalBgColor;
}

void HealthBillboardManager::LateUpdate() {
    Billboard();

    decayTimer += engine::Time::deltaTime;
    float half = decayDuration * 0.5f;
    if (decayTimer >= half) {
        // With a duration of 2 seconds, t is 0 at 1 second, 0.5 at 1.5 and 1 at 2. A duration of 0
        // takes the other branch, which avoids dividing by zero.
        float t = half > 0.0f ? engine::Mathf::Clamp01((decayTimer - half) / half) : 1.0f;
        if (engine::UiImage* i = hud.Get()) i->color = engine::Color::Lerp(originalColor, noAlphaColor, t);
        if (engine::UiImage* i = bar.Get()) i->color = engine::Color::Lerp(originalBarColor, noAlphaColor, t);
        if (engine::UiImage* i = bg.Get()) i->color = engine::Color::Lerp(originalBgColor, noAlphaColor, t);
    }
    if (decayTimer >= decayDuration) GetGameObject().SetActive(false);
}

void HealthBillboardManager::Billboard() {
    // The main camera may be switched off and on (shops, the shoot-out): look it up again when lost.
    if (!m_Camera) m_Camera = engine::Camera::Main();
    engine::Camera* camera = m_Camera.Get();
    if (!camera) return;
    engine::Transform& view = camera->GetTransform();
    // Aims along the camera's forward direction rather than at its position, so the bar stays
    // parallel to the view plane wherever it stands on screen.
    GetTransform().LookAt(GetTransform().Position() + view.Forward(), view.Up());
}
