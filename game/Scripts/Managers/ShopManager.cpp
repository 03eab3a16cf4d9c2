/*
 * Supplies the steps a derived shop puts together: reading the owned ids, laying out cells,
 * swapping the views, running a rewarded ad and scrolling to a cell. _icons stands for the open
 * grid: AddIcon fills it, IconById searches it and DestroyIcons empties it, so a search with the
 * grid closed finds nothing. RememberSun has to run before TurnSun(false), which puts back the
 * angles it stored.
 */
#include "game/Scripts/Managers/ShopManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/UI/ShopItemIcon.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/Utilities/PlayerPrefsX.h"

#include <algorithm>
#include <cmath>

void ShopManager::Describe(engine::Fields<ShopManager>& f) {
    f.Field("iconTemplate", &ShopManager::iconTemplate);
    f.Field("iconParent", &ShopManager::iconParent);
    f.Field("scrollRect", &ShopManager::scrollRect);
    f.Field("focusSpeed", &ShopManager::focusSpeed, 20.0f);
    f.Field("columns", &ShopManager::columns, 3);
    f.Field("cellSpacing", &ShopManager::cellSpacing);
    f.Field("shopCamera", &ShopManager::shopCamera);
    f.Field("sun", &ShopManager::sun);
    f.Field("sunRotation", &ShopManager::sunRotation);
    f.Field("lockedMat", &ShopManager::lockedMat);
}

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

ShopItemIcon* ShopManager::IconById(int id) const {
    for (const auto& icon : _icons)
        if (ShopItemIcon* i = icon.Get(); i && i->SkinID == id) return i;
    // Also the answer while the grid is closed, so callers must expect null.
    return nullptr;
}

std::vector<int> ShopManager::LoadOwned(const std::string& key, int knownCount) {
    std::vector<int> stored = Vantora::PlayerPrefsX::GetIntArray(key, 0, 1);
    std::vector<int> owned;
    // Valid ids run from 0 to knownCount - 1: with 12 items, 11 is kept and 12 is skipped.
    // Duplicates are kept, and the stored list itself is not rewritten here.
    for (int id : stored) {
        if (id >= 0 && id < knownCount)
            owned.push_back(id);
        else
            engine::Log::Warning("saved list \"{}\" names item {}, which no record holds ({} items); skipped", key,
                                 id, knownCount);
    }
    return owned;
}

bool ShopManager::Owns(const std::vector<int>& owned, int id) {
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

void ShopManager::RememberSun() {
    // Has to run while the sun still has its level rotation; after TurnSun(true) it would store
    // the showcase angles, and the way back would be lost.
    if (engine::Transform* s = sun.Get()) _sunInitialRot = s->EulerAngles();
}

void ShopManager::TurnSun(bool showcase) {
    if (engine::Transform* s = sun.Get()) s->SetEulerAngles(showcase ? sunRotation : _sunInitialRot);
}

void ShopManager::SwapToShopView(bool shop) {
    if (CameraController* camera = CameraController::instance.Get()) camera->GetGameObject().SetActive(!shop);
    TurnSun(shop);
    Show(shopCamera, shop);
    if (AdManager* ads = AdManager::instance.Get()) ads->ToggleBanner(!shop);
}

ShopItemIcon* ShopManager::AddIcon(int slot) {
    engine::UiRect* parent = iconParent.Get();
    if (!iconTemplate || !parent) {
        engine::Log::Error("{} on '{}': fields 'iconTemplate' and 'iconParent' must both be set",
                           GetGameObject().Name(), GetGameObject().Name());
        return nullptr;
    }
    engine::GameObject* cell = engine::Instantiate(iconTemplate, &parent->GetTransform());
    ShopItemIcon* icon = cell ? cell->GetComponent<ShopItemIcon>() : nullptr;
    if (!icon) {
        engine::Log::Error("{}: field 'iconTemplate' carries no ShopItemIcon", GetGameObject().Name());
        // The cell already exists by now, so it is removed again rather than left in the panel
        // without an entry in _icons.
        if (cell) engine::Destroy(cell);
        return nullptr;
    }
    // Rows grow downward from the content's top edge; the content grows with them so the view scrolls.
    int perRow = std::max(1, columns);
    // perRow is at least 1, so a columns value of 0 cannot cause a division by zero. With 3 per
    // row, slot 4 lands in row 1, column 1.
    int row = slot / perRow;
    int column = slot % perRow;
    float width = cellSpacing.x * static_cast<float>(perRow);
    if (engine::UiRect* rect = cell->GetComponent<engine::UiRect>()) {
        rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
        // Measured from the top centre of the content: with 3 columns and a spacing of 300 the
        // width is 900, the columns sit at x = -300, 0 and 300, and row 0 sits at y = -150.
        rect->SetAnchoredPosition({-width * 0.5f + cellSpacing.x * (static_cast<float>(column) + 0.5f),
                                   -cellSpacing.y * (static_cast<float>(row) + 0.5f)});
    }
    // The height only ever grows here: slot 3 in a grid of 3 columns needs two rows, 600 at a
    // spacing of 300, and slots 4 and 5 leave it at that.
    parent->sizeDelta.y = std::max(parent->sizeDelta.y, cellSpacing.y * static_cast<float>(row + 1));
    _icons.emplace_back(icon);
    return icon;
}

void ShopManager::DestroyIcons() {
    for (auto& icon : _icons)
        if (ShopItemIcon* i = icon.Get()) engine::Destroy(&i->GetGameObject());
    _icons.clear();
}

void ShopManager::StartScrollTo(ShopItemIcon& icon) { StartRoutine(ScrollToIcon(&icon)); }

void ShopManager::AfterRewardedAd(std::function<void()> reward) {
    AdManager* ads = AdManager::instance.Get();
    // Without an AdManager the reward is dropped, not granted.
    if (!ads) return;
    // The ad pays later, when this shop may already be destroyed. Rewards may capture a plain
    // this, as those in SkinShopManager do, so the Ref is tested before the reward runs.
    engine::Ref<ShopManager> self(this);
    ads->ShowRewardedVideo(
        [self, reward = std::move(reward)] {
            if (self) reward();
        },
        {});
}

// Moves the content panel, not the cell, until the cell lies inside the viewport. The icon is
// passed as a Ref by value because the routine outlives the call that started it.
engine::Routine ShopManager::ScrollToIcon(engine::Ref<ShopItemIcon> icon) {
    engine::ScrollView* view = scrollRect.Get();
    engine::UiRect* viewport = view ? view->ViewportRect() : nullptr;
    engine::UiRect* content = iconParent.Get();
    if (!icon || !viewport || !content) co_return;
    auto inViewport = [&] { return viewport->WorldToLocal(icon->GetTransform().Position()).y; };
    engine::Transform& cell = icon->GetTransform();
    engine::UiRect* cellRect = icon->GetComponent<engine::UiRect>();
    // The scroll goes on until the cell's position is one cell height inside the edge, not just on
    // it: with top at 500 and h at 300, a cell coming from above stops once y is 200 or less.
    float h = (cellRect ? cellRect->GetRect().height : 0.0f) * cell.LocalScale().y;
    engine::Rect bounds = viewport->GetRect();
    float top = bounds.YMax();
    float bottom = bounds.YMin();
    float y = inViewport();
    // A cell whose position is already within the viewport causes no movement, even if part of it
    // is cut off at the edge.
    if (y >= bottom && y <= top) co_return;
    // Names the way the content moves: a cell above the viewport needs the content lowered.
    bool down = y > top;
    float direction = down ? -1.0f : 1.0f;
    // A fixed step per frame. A clamped view that holds the content at its end stops the scroll there.
    float previous = y + 1.0f;
    // previous starts one unit above y so that the first pass runs; from then on the loop ends
    // when a frame has left the height unchanged.
    while (icon && y != previous) {
        if (down ? !(y > top - h) : !(y < bottom + h)) break;
        engine::Vector3 p = content->GetTransform().Position();
        p.y += direction * focusSpeed;
        content->GetTransform().SetPosition(p);
        co_await engine::NextFrame();
        // Closing the shop destroys the icons while this routine waits, and inViewport reads
        // through the icon.
        if (!icon) break;
        previous = y;
        y = inViewport();
    }
}
