#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Registered {
    Ref<Canvas> canvas;
    int serial;
};

std::vector<Registered>& Registry() {
    static std::vector<Registered> list;
    return list;
}
int g_nextSerial = 0;

}  // namespace

void Canvas::Describe(Fields<Canvas>& f) {
    f.Field("renderMode", &Canvas::renderMode);
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Field("sortingOrder", &Canvas::sortingOrder);
    f.Field("worldCamera", &Canvas::worldCamera);
    f.Field("dynamicPixelsPerUnit", &Canvas::dynamicPixelsPerUnit);
}

void Canvas::Awake() {
    // UpdateLayout does nothing without a UiRect.
    if (!GetComponent<UiRect>()) GetGameObject().AddComponent<UiRect>();
}

void Canvas::OnEnable() {
    // A fresh number on each enable, so a canvas switched off and on again moves behind its equals
    // in the order.
    _enableSerial = ++g_nextSerial;
    Registry().push_back({Ref<Canvas>(this), _enableSerial});
}

void Canvas::OnDisable() {
    auto& list = Registry();
    std::erase_if(list, [&](const Registered& r) { return !r.canvas || r.canvas.Get() == this; });
}

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float matchWidthOrHeight) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // Averaging logarithms makes opposite ratios cancel. At twice the reference width, half its
    // height and a match of 0.5, the logs 1 and -1 blend to 0 and the scale is 1, where a plain
    // average of 2 and 0.5 would give 1.25.
    return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

float Canvas::ScaleFactor() const {
    if (!IsOverlay()) return 1.0f;
    return ScaleFactorFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                          referenceResolution, matchWidthOrHeight);
}

Camera* Canvas::ViewCamera() const {
    if (IsOverlay()) return nullptr;
    Camera* c = worldCamera.Get();
    if (!c || !c->IsActiveAndEnabled()) c = Camera::Main();
    return c && c->DrawsLayer(GetGameObject().Layer()) ? c : nullptr;
}

bool Canvas::IsRootCanvas() const {
    // A Canvas on any ancestor counts, whether or not it is enabled.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

namespace {

void SyncTree(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    if (UiRect* rect = object.GetComponent<UiRect>()) {
        // The safe area goes before SyncLayout so that the sync sees the rectangle it was applied
        // to. Children follow their parent, and objects without a UiRect are still descended
        // through.
        if (SafeArea* safe = object.GetComponent<SafeArea>()) safe->Apply(*rect);
        rect->SyncLayout();
    }
    Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) SyncTree(t.GetChild(i)->GetGameObject());
}

}  // namespace

void Canvas::UpdateLayout() {
    UiRect* rect = GetComponent<UiRect>();
    if (!rect) return;
    if (IsOverlay()) {
        float s = ScaleFactor();
        float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
        Transform& t = GetTransform();
        Vector3 centre{w * 0.5f, h * 0.5f, 0.0f};
        if (t.Position() != centre) t.SetPosition(centre);
        if (t.Rotation() != Quaternion::identity) t.SetRotation(Quaternion::identity);
        Vector3 scale{s, s, s};
        if (t.LocalScale() != scale) t.SetLocalScale(scale);
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = {w / s, h / s};
    }
    struct Pass {
        Pass() { UiRect::BeginLayoutPass(); }
        ~Pass() { UiRect::EndLayoutPass(); }
    } pass;
    SyncTree(GetGameObject());
}

namespace {

struct Walk {
    std::vector<CanvasItem>& out;
    int order = 0;

    void Visit(GameObject& object, int depth, float parentAlpha, bool parentBlocks, int enclosing) {
        if (!object.ActiveInHierarchy()) return;
        float alpha = parentAlpha;
        bool blocks = parentBlocks;
        // Walked in place (GetComponents would allocate per object, and this runs for every object of
        // every canvas at each raycast and draw).
        const auto& components = object.Components();
        for (const auto& c : components)
            if (auto* g = ComponentLookup::Cast<CanvasGroup>(c.get()); g && g->ignoreParentGroups) {
                alpha = 1.0f;
                blocks = true;
            }
        for (const auto& c : components)
            if (auto* g = ComponentLookup::Cast<CanvasGroup>(c.get())) {
                alpha *= Mathf::Clamp01(g->alpha);
                blocks = blocks && g->blocksRaycasts;
            }

        Graphic* maskGraphic = nullptr;
        Mask* mask = object.GetComponent<Mask>();
        if (mask && mask->IsActiveAndEnabled())
            for (const auto& c : components)
                if (auto* g = ComponentLookup::Cast<Graphic>(c.get()); g && g->IsActiveAndEnabled()) {
                    maskGraphic = g;
                    break;
                }

        int childDepth = depth;
        int childEnclosing = enclosing;
        if (maskGraphic) {
            out.push_back({CanvasItem::Kind::MaskPush, maskGraphic, depth, alpha, blocks, enclosing, order++});
            childEnclosing = static_cast<int>(out.size()) - 1;
            childDepth = depth + 1;
        }
        for (const auto& c : components) {
            auto* g = ComponentLookup::Cast<Graphic>(c.get());
            if (!g || g == maskGraphic || !g->IsActiveAndEnabled()) continue;
            out.push_back({CanvasItem::Kind::Draw, g, childDepth, alpha, blocks, childEnclosing, order++});
        }
        Transform& t = object.GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i)
            Visit(t.GetChild(i)->GetGameObject(), childDepth, alpha, blocks, childEnclosing);
        if (maskGraphic)
            out.push_back({CanvasItem::Kind::MaskPop, maskGraphic, depth, alpha, blocks, enclosing, order++});
    }
};

}  // namespace

// Appends to the given list. Mask indices count from the start of that list, while order starts at
// 0 on each call.
void Canvas::CollectItems(std::vector<CanvasItem>& out) const {
    Walk walk{out};
    walk.Visit(GetGameObject(), 0, 1.0f, true, -1);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    auto& list = Registry();
    // Dead references go first, since the loop below uses each canvas without a null check.
    std::erase_if(list, [](const Registered& r) { return !r.canvas; });
    World* world = World::TryCurrent();
    if (!world) return {};
    std::vector<std::pair<Canvas*, int>> found;
    for (const auto& r : list) {
        Canvas* c = r.canvas.Get();
        Scene* scene = c->GetGameObject().GetScene();
        bool inWorld = scene == &world->ActiveScene() || scene == &world->PersistentScene();
        if (inWorld && c->IsActiveAndEnabled() && !c->IsDestroyRequested() && c->IsRootCanvas())
            found.emplace_back(c, r.serial);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // World-space canvases precede overlays whatever their sortingOrder, which counts only
        // within each kind. The last canvas is the frontmost.
        if (a.first->IsOverlay() != b.first->IsOverlay()) return !a.first->IsOverlay();
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    for (auto& f : found) out.push_back(f.first);
    return out;
}

}  // namespace engine
