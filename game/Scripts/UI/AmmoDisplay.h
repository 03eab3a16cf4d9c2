#pragma once
// The ammunition counter of the shoot-out and the destruction levels: a number and one icon per bullet,
// with a scale and colour pulse at every shot. It only shows what its caller reports; the caller owns the
// real stock and reports a shot only while a bullet is left.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
class Text;
class ScaleTween;
class ColorTween;
}  // namespace engine

class AmmoDisplay : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> handAnimation;  // the tutorial hand pointing at the counter
    engine::Ref<engine::Transform> iconParent;      // one icon per bullet shown, in creation order
    float iconSpacing = 0.0f;  // icon i sits this far right of the one before; 0 leaves icons where they land
    int iconsPerRow = 10;      // a full row wraps below, iconSpacing down

    static void Describe(engine::Fields<AmmoDisplay>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Keeps `icon` as the bullet icon, then AddAmmo(ammo).
    void SetStartingAmmo(int ammo, const engine::TemplateRef& icon);
    void AddAmmo(int amount);
    // One bullet fewer: label, last icon, the hand hint gone, one pulse.
    void ShotFired();

    int Ammo() const { return _ammo; }
    int IconCount() const { return static_cast<int>(_icons.size()); }

  private:
    void ShowCount();

    engine::Ref<engine::Text> _ammoDisplay;
    engine::Ref<engine::ScaleTween> _scaleTween;
    engine::Ref<engine::ColorTween> _colorTween;
    engine::TemplateRef _bulletPrefab;
    // Kept here rather than read back from iconParent: a destroyed icon stays a child until the frame ends,
    // so two shots in one frame would both find the same last child.
    std::vector<engine::Ref<engine::GameObject>> _icons;
    int _ammo = 0;
};
