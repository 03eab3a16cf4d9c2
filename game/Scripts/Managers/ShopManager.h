#pragma once
// Base of the skin and sword shops: the grid of cells (ShopItemIcon) in a scroll view, the view swap
// between the level and the shop (the gameplay camera off, the shop camera on, the sun turned for the
// showcase, no banner), and the scroll that brings a newly won cell into view. A tapped owned cell calls
// ItemSelected with its id; each shop equips the item.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/routine/Routine.h"
#include "engine/data/Template.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class Material;
class ScrollView;
class UiRect;
}  // namespace engine

class ShopItemIcon;

class ShopManager : public engine::Behaviour {
  public:
    engine::TemplateRef iconTemplate;          // the grid cell: a ShopItemIcon
    engine::Ref<engine::UiRect> iconParent;    // the scroll view's content panel
    engine::Ref<engine::ScrollView> scrollRect;
    float focusSpeed = 20.0f;  // world units per frame
    int columns = 3;
    engine::Vector2 cellSpacing{300.0f, 300.0f};  // from one cell's centre to the next
    engine::Ref<engine::GameObject> shopCamera;
    engine::Ref<engine::Transform> sun;
    engine::Vector3 sunRotation;
    std::shared_ptr<engine::Material> lockedMat;

    static void Describe(engine::Fields<ShopManager>& f);

    virtual void ItemSelected(int id) {}

    const std::vector<engine::Ref<ShopItemIcon>>& Icons() const { return _icons; }
    ShopItemIcon* IconById(int id) const;

    // The saved list of owned ids; ids no record knows (a list saved by a version with more items) are
    // left out with a warning naming the key.
    static std::vector<int> LoadOwned(const std::string& key, int knownCount);
    static bool Owns(const std::vector<int>& owned, int id);

  protected:
    // Remembers the sun's rotation; from the set-up.
    void RememberSun();
    // The sun to sunRotation for the showcase, or back to its rotation at the set-up.
    void TurnSun(bool showcase);
    // The gameplay view off and the shop view on, or back.
    void SwapToShopView(bool shop);
    // A new cell under iconParent at grid place `slot`, into the grid.
    ShopItemIcon* AddIcon(int slot);
    void DestroyIcons();
    void StartScrollTo(ShopItemIcon& icon);
    // A rewarded ad; `reward` runs when it pays, as long as this shop is still there.
    void AfterRewardedAd(std::function<void()> reward);

  private:
    engine::Routine ScrollToIcon(engine::Ref<ShopItemIcon> icon);

    std::vector<engine::Ref<ShopItemIcon>> _icons;
    engine::Vector3 _sunInitialRot;
};
