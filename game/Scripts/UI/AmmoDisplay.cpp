/*
 * Keeps a number and a row of bullet icons in step with the ammunition its caller reports. Awake
 * finds the label and the tweens, SetStartingAmmo stores the icon template and adds the first
 * bullets, and ShotFired takes them away one at a time. The count and the icon list are separate,
 * so the number still works when icons cannot be made.
 */
#include "game/Scripts/UI/AmmoDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/tween/ColorTween.h"
#include "engine/ui/tween/ScaleTween.h"
#include "game/Scripts/Managers/GameManager.h"

#include <algorithm>
#include <string>

void AmmoDisplay::Describe(engine::Fields<AmmoDisplay>& f) {
    f.Field("handAnimation", &AmmoDisplay::handAnimation);
    f.Field("iconParent", &AmmoDisplay::iconParent);
    f.Field("iconSpacing", &AmmoDisplay::iconSpacing, 0.0f);
    f.Field("iconsPerRow", &AmmoDisplay::iconsPerRow, 10);
}

void AmmoDisplay::Awake() {
    _ammoDisplay = GetComponentInChildren<engine::Text>(true);
    if (!_ammoDisplay)
        engine::Log::Error("AmmoDisplay on '{}': no Text among its children to show the count",
                           GetGameObject().Name());
    _scaleTween = GetComponent<engine::ScaleTween>();
    _colorTween = GetComponentInChildren<engine::ColorTween>(true);
    // Destruction levels have no main-run flow; they and the tutorials show the hint.
    GameManager* game = GameManager::instance.Get();
    if (!game || game->InTutorialLevel)
        if (engine::GameObject* hand = handAnimation.Get()) hand->SetActive(true);
}

// The icons' parent is switched along with this component, so the icons hide with the counter even
// if they are placed outside its object.
void AmmoDisplay::OnEnable() {
    if (engine::Transform* icons = iconParent.Get()) icons->GetGameObject().SetActive(true);
}

void AmmoDisplay::OnDisable() {
    if (engine::Transform* icons = iconParent.Get()) icons->GetGameObject().SetActive(false);
}

void AmmoDisplay::SetStartingAmmo(int ammo, const engine::TemplateRef& icon) {
    // Must be stored before AddAmmo, which instantiates its icons from it.
    _bulletPrefab = icon;
    AddAmmo(ammo);
}

void AmmoDisplay::AddAmmo(int amount) {
    _ammo += amount;
    ShowCount();
    // The label has already changed here: zero or a negative amount alters the number but neither
    // adds nor removes icons.
    if (amount <= 0) return;
    engine::Transform* parent = iconParent.Get();
    if (!parent) {
        engine::Log::Error("AmmoDisplay on '{}': field 'iconParent' is not set; no bullet icons",
                           GetGameObject().Name());
        return;
    }
    for (int i = 0; i < amount; ++i) {
        engine::GameObject* icon = engine::Instantiate(_bulletPrefab, parent);
        if (!icon) return;  // Instantiate has named the empty template
        // Taken before the icon joins the list, so it counts from 0 and carries on from icons
        // added by earlier calls.
        const int index = static_cast<int>(_icons.size());
        // Kept at 1 or more because it divides the index below. With 10 per row and spacing 20,
        // index 12 falls in column 2 of row 1, at (40, -20).
        const int perRow = std::max(1, iconsPerRow);
        if (engine::UiRect* rect = icon->GetComponent<engine::UiRect>(); rect && iconSpacing > 0.0f)
            rect->SetAnchoredPosition({static_cast<float>(index % perRow) * iconSpacing,
                                       -static_cast<float>(index / perRow) * iconSpacing});
        _icons.emplace_back(icon);
    }
}

// Does not stop at zero, so the caller must report only shots that used a bullet.
void AmmoDisplay::ShotFired() {
    --_ammo;
    ShowCount();
    if (engine::GameObject* hand = handAnimation.Get()) hand->SetActive(false);
    // The newest icon goes first, so the remaining ones keep their places and the next icon added
    // fills the gap. The list may be empty when icons could not be created.
    if (!_icons.empty()) {
        if (engine::GameObject* icon = _icons.back().Get()) engine::Destroy(icon);
        _icons.pop_back();
    }
    if (engine::ScaleTween* scale = _scaleTween.Get()) scale->Restart();
    if (engine::ColorTween* colour = _colorTween.Get()) colour->Restart();
}

void AmmoDisplay::ShowCount() {
    if (engine::Text* text = _ammoDisplay.Get()) text->SetText(std::to_string(_ammo));
}
