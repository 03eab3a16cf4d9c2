/*
 * Finds which graphics of one canvas lie under a screen point. Raycast first fixes a single world
 * point for the whole canvas: the screen point itself on an overlay, or the place where the
 * camera's ray meets the canvas plane. It then puts that point to Contains for the items' graphics
 * and for the masks around them, following the enclosingMask indices outwards. The hits are
 * appended as the canvas lists its items, so ordering them is up to the caller.
 */
#include "engine/ui/UiRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

void UiRaycaster::Describe(Fields<UiRaycaster>&) {}

namespace {

// Positive when p lies left of the line from a to b, negative on its right, zero on it. For a =
// (0,0), b = (2,0), p = (1,1) it gives 2 * 1 - 0 * 1 = 2.
float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Whether the graphic's rectangle contains a point given in world space. Overlay rectangles are tested
// as the quads they are on screen, so a rectangle scaled to nothing is hit nowhere.
bool Contains(const Graphic& g, const Vector3& world, bool overlay) {
    UiRect& rect = g.GetUiRect();
    Rect r = rect.GetRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    Vector3 s = g.GetTransform().LossyScale();
    if (Mathf::Abs(s.x) < 1e-6f || Mathf::Abs(s.y) < 1e-6f) return false;
    if (overlay) {
        auto c = rect.WorldCorners();
        Vector2 p{world.x, world.y};
        Vector2 q[4] = {{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}};
        // The point is outside when two edges see it on opposite sides. Either sign alone is
        // accepted, so a mirrored quad, whose corners run the other way round, still works.
        bool anyPositive = false, anyNegative = false;
        for (int i = 0; i < 4; ++i) {
            float k = Cross(q[i], q[(i + 1) % 4], p);
            anyPositive = anyPositive || k > 0.0f;
            anyNegative = anyNegative || k < 0.0f;
        }
        if (anyPositive && anyNegative) return false;
    } else if (!r.Contains(rect.WorldToLocal(world))) {
        return false;
    }
    return g.IsRaycastLocationValid(rect.WorldToLocal(world));
}

}  // namespace

void UiRaycaster::Raycast(const Vector2& screenPoint, std::vector<UiRaycastResult>& out) const {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsActiveAndEnabled() || !IsActiveAndEnabled()) return;
    bool overlay = canvas->IsOverlay();
    Vector3 world{screenPoint.x, screenPoint.y, 0.0f};
    float distance = 0.0f;
    if (!overlay) {
        Camera* camera = canvas->ViewCamera();
        if (!camera || !camera->PixelRect().Contains(screenPoint)) return;
        Ray ray = camera->ScreenPointToRay(screenPoint);
        Transform& t = canvas->GetTransform();
        Vector3 normal = t.Forward();
        float along = Vector3::Dot(ray.direction, normal);
        // A ray almost parallel to the canvas plane has no usable crossing, and the division below
        // would blow up.
        if (Mathf::Abs(along) < 1e-6f) return;
        distance = Vector3::Dot(t.Position() - ray.origin, normal) / along;
        // The plane lies behind the ray's origin.
        if (distance < 0.0f) return;
        world = ray.GetPoint(distance);
    }

    std::vector<CanvasItem> items;
    canvas->CollectItems(items);
    for (const CanvasItem& item : items) {
        if (item.kind == CanvasItem::Kind::MaskPop) continue;
        Graphic* g = item.graphic;
        if (!g->raycastTarget || !item.blocksRaycasts || !Contains(*g, world, overlay)) continue;
        // A graphic drawn outside its mask is hit outside it too.
        bool inverted = g->ModifyStencil({item.stencilDepth, UiStencilCompare::Equal}).compare == UiStencilCompare::NotEqual;
        bool clipped = false;
        // Walks from the nearest mask outwards until a negative index. Inversion applies to the
        // nearest mask alone; those further out must still contain the point.
        for (int m = item.enclosingMask; m >= 0 && !clipped; m = items[static_cast<size_t>(m)].enclosingMask) {
            bool inside = Contains(*items[static_cast<size_t>(m)].graphic, world, overlay);
            clipped = (m == item.enclosingMask && inverted) ? inside : !inside;
        }
        if (clipped) continue;
        UiRaycastResult hit;
        hit.gameObject = &g->GetGameObject();
        hit.graphic = g;
        hit.sortingOrder = canvas->sortingOrder;
        hit.depth = item.order;
        hit.worldSpace = !overlay;
        hit.distance = distance;
        hit.worldPosition = world;
        hit.screenPosition = screenPoint;
        out.push_back(hit);
    }
}

}  // namespace engine
