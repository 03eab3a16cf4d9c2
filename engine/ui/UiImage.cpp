/*
 * Turns an image's rectangle, sprite and fill settings into quads or a triangle fan. Populate
 * picks the shape: sliced images become up to nine quads, partial fills a cut quad or a fan, and
 * whatever is left falls through to one plain quad. FillAmount is shared by the drawing and the
 * hit test, so both work from the same clamped value.
 */
#include "engine/ui/UiImage.h"

#include "engine/data/Fields.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <vector>

namespace engine {

void UiImage::Describe(Fields<UiImage>& f) {
    f.Include<Graphic>();
    f.Field("sprite", &UiImage::sprite);
    f.Field("type", &UiImage::type);
    f.Field("fillMethod", &UiImage::fillMethod);
    f.Field("fillOrigin", &UiImage::fillOrigin);
    f.Field("fillClockwise", &UiImage::fillClockwise);
    f.Field("fillAmount", &UiImage::_fillAmount);
    f.Field("preserveAspect", &UiImage::preserveAspect);
}

// Clamped on reading too, since Describe exposes the field itself and a value set that way doesn't
// pass through SetFillAmount. Infinity reads 0, not 1, because the finite test comes first.
float UiImage::FillAmount() const { return Mathf::IsFinite(_fillAmount) ? Mathf::Clamp01(_fillAmount) : 0.0f; }

void UiImage::SetFillAmount(float amount) { _fillAmount = Mathf::IsFinite(amount) ? Mathf::Clamp01(amount) : 0.0f; }

std::shared_ptr<UiTexture> UiImage::MainTexture() const {
    const Sprite* s = sprite.Get();
    return s ? s->texture : nullptr;
}

namespace {

Rect SpriteUv(const Sprite* s) { return s ? s->uv : Rect{0.0f, 0.0f, 1.0f, 1.0f}; }

// Maps a point in `rect` to the matching point in `uv`. A side of zero length gives the low edge
// instead of a division by zero.
Vector2 UvAt(const Rect& rect, const Rect& uv, const Vector2& p) {
    float tx = rect.width != 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
    float ty = rect.height != 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
    return {uv.x + uv.width * tx, uv.y + uv.height * ty};
}

// Cuts the texture along with the shape instead of squeezing it: with uv 0..1, the left quarter of
// the area shows u from 0 to 0.25.
void AddRectPart(UiMesh& mesh, const Rect& area, const Rect& part, const Rect& uv, const Color& color) {
    mesh.AddQuad(part.Min(), part.Max(), UvAt(area, uv, part.Min()), UvAt(area, uv, part.Max()), color);
}

void PopulateSliced(UiMesh& mesh, const Rect& r, const Sprite& s, const Color& color) {
    // Border sizes in local units, shrunk together when the rectangle is smaller than both borders.
    float left = s.border.x, bottom = s.border.y, right = s.border.z, top = s.border.w;
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and meet with no
    // middle column.
    if (left + right > r.width && left + right > 0.0f) {
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    float sw = s.size.x > 0.0f ? s.size.x : 1.0f, sh = s.size.y > 0.0f ? s.size.y : 1.0f;
    float xs[4] = {r.XMin(), r.XMin() + left, r.XMax() - right, r.XMax()};
    float ys[4] = {r.YMin(), r.YMin() + bottom, r.YMax() - top, r.YMax()};
    // The texture cuts use the sprite's full border sizes, not the shrunk ones, so a shrunk corner
    // still shows its whole border art, only smaller.
    float us[4] = {s.uv.XMin(), s.uv.XMin() + s.uv.width * s.border.x / sw, s.uv.XMax() - s.uv.width * s.border.z / sw,
                   s.uv.XMax()};
    float vs[4] = {s.uv.YMin(), s.uv.YMin() + s.uv.height * s.border.y / sh,
                   s.uv.YMax() - s.uv.height * s.border.w / sh, s.uv.YMax()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Skips cells with no area, such as the column of a zero border or a middle squeezed
            // out by the shrinking above.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            mesh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, color);
        }
}

// The point where a ray from the centre at `degrees` leaves the rectangle.
Vector2 EdgePoint(const Rect& r, float degrees) {
    float rad = degrees * Mathf::Deg2Rad;
    Vector2 d{Mathf::Cos(rad), Mathf::Sin(rad)};
    Vector2 half = r.Size() * 0.5f;
    // Distance along the ray to the vertical sides, then to the horizontal ones; the nearer is
    // where it leaves. A ray parallel to a pair of sides gets infinity, so the other pair decides.
    // In a 200 by 100 rectangle at 45 degrees these are about 141 and 71, which ends 50 right of
    // and 50 above the centre.
    float tx = Mathf::Abs(d.x) > 1e-6f ? half.x / Mathf::Abs(d.x) : Mathf::Infinity;
    float ty = Mathf::Abs(d.y) > 1e-6f ? half.y / Mathf::Abs(d.y) : Mathf::Infinity;
    return r.Center() + d * Mathf::Min(tx, ty);
}

// A fan from the centre over the part of the rectangle swept from the origin's angle.
void PopulateRadial(UiMesh& mesh, const Rect& r, const Rect& uv, float amount, int origin, bool clockwise,
                    const Color& color) {
    // Degrees counter-clockwise from the right, indexed by origin: bottom, right, top, left.
    static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float start = kOriginAngle[Mathf::Clamp(origin, 0, 3)];
    float sweep = 360.0f * amount * (clockwise ? -1.0f : 1.0f);
    Vector2 c = r.Center();
    // Corner angles measured the same way, so the outline follows the rectangle's corners.
    std::vector<float> cuts;
    for (Vector2 corner : {r.Min(), Vector2{r.XMin(), r.YMax()}, r.Max(), Vector2{r.XMax(), r.YMin()}}) {
        float a = Mathf::Atan2(corner.y - c.y, corner.x - c.x) * Mathf::Rad2Deg;
        float rel = clockwise ? start - a : a - start;  // how far along the sweep this corner lies
        // Atan2 gives -180..180, so the difference can be negative. Counter-clockwise from the
        // left (180), a square's lower-left corner at -135 gives -315, which wraps to 45.
        rel = Mathf::Repeat(rel, 360.0f);
        // Corners at the very start or end are left out, as the sweep's own end points already
        // cover them.
        if (rel > 0.0f && rel < Mathf::Abs(sweep)) cuts.push_back(rel);
    }
    std::sort(cuts.begin(), cuts.end());
    // Offsets along the sweep, in order: a quarter of a square clockwise from the top gives 0, 45,
    // 90, and so two triangles.
    std::vector<float> angles{0.0f};
    angles.insert(angles.end(), cuts.begin(), cuts.end());
    angles.push_back(Mathf::Abs(sweep));
    std::uint32_t centre = mesh.AddVertex(c, UvAt(r, uv, c), color);
    std::uint32_t previous = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        float a = clockwise ? start - angles[i] : start + angles[i];
        Vector2 p = EdgePoint(r, a);
        std::uint32_t v = mesh.AddVertex(p, UvAt(r, uv, p), color);
        // The first rim point only sets `previous`; a triangle needs two.
        if (i > 0) mesh.AddTriangle(centre, previous, v);  // UI draws both faces
        previous = v;
    }
}

}  // namespace

void UiImage::Populate(UiMesh& mesh, const UiBuildContext&) const {
    Rect r = GetUiRect().GetRect();
    // Also keeps the height above zero for the aspect division further down.
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Sprite* s = sprite.Get();
    Rect uv = SpriteUv(s);
    Color c = DrawColor();

    // A sliced image with no sprite or no border has nothing to keep unstretched, so it is drawn
    // as a plain quad below.
    if (type == ImageType::Sliced && s && (s->border.x + s->border.y + s->border.z + s->border.w) > 0.0f) {
        PopulateSliced(mesh, r, *s, c);
        return;
    }
    if (type == ImageType::Filled) {
        float amount = FillAmount();
        if (amount <= 0.0f) return;
        Rect part = r;
        switch (fillMethod) {
        case FillMethod::Horizontal:
            part.width = r.width * amount;
            // Origin 1 grows from the far side: a width of 200 at 0.25 gives a part 50 wide, moved
            // to end at the right edge.
            if (fillOrigin == 1) part.x = r.XMax() - part.width;
            AddRectPart(mesh, r, part, uv, c);
            return;
        case FillMethod::Vertical:
            part.height = r.height * amount;
            if (fillOrigin == 1) part.y = r.YMax() - part.height;
            AddRectPart(mesh, r, part, uv, c);
            return;
        case FillMethod::Radial360:
            if (amount >= 1.0f) break;  // the whole rectangle
            PopulateRadial(mesh, r, uv, amount, fillOrigin, fillClockwise, c);
            return;
        }
    }
    Rect area = r;
    if (preserveAspect && s && s->size.x > 0.0f && s->size.y > 0.0f) {
        float aspect = s->size.x / s->size.y;
        // The rectangle is wider than the sprite, so height sets the size. A 100 by 50 sprite in
        // 300 by 100 is drawn 200 wide, and the pivot shares out the spare 100: at 0.5, 50 on each
        // side.
        if (r.width / r.height > aspect) {
            area.width = r.height * aspect;
            area.x = r.x + (r.width - area.width) * GetUiRect().pivot.x;
        } else {
            area.height = r.width / aspect;
            area.y = r.y + (r.height - area.height) * GetUiRect().pivot.y;
        }
    }
    mesh.AddQuad(area.Min(), area.Max(), uv.Min(), uv.Max(), c);
}

bool UiImage::IsRaycastLocationValid(const Vector2& local) const {
    // A filled image is hit only where it shows.
    if (type != ImageType::Filled || fillMethod == FillMethod::Radial360) return true;
    Rect r = GetUiRect().GetRect();
    float amount = FillAmount();
    if (fillMethod == FillMethod::Horizontal) {
        float t = r.width > 0.0f ? (local.x - r.x) / r.width : 0.0f;
        // With `t` running from 0 at the left to 1 at the right, a fill of 0.25 from the right
        // takes hits from 0.75 on.
        return fillOrigin == 1 ? t >= 1.0f - amount : t <= amount;
    }
    float t = r.height > 0.0f ? (local.y - r.y) / r.height : 0.0f;
    return fillOrigin == 1 ? t >= 1.0f - amount : t <= amount;
}

}  // namespace engine
