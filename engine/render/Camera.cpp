/*
 * Keeps a list of living cameras and converts points between world, view, viewport and screen
 * space. World points pass through the view and projection matrices to viewport coordinates and
 * are then scaled into the pixel rect; the way back undoes the projection by hand at a given
 * depth. Nothing is cached, so each call follows the current transform, fields and target size.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTarget.h"

#include <algorithm>

namespace engine {

namespace {

// Holds plain pointers in creation order and owns none of them. Being a local static, it exists as
// soon as the first camera is constructed.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() { Registry().push_back(this); }

// A pointer left in the list would be dereferenced by the next search for cameras.
Camera::~Camera() { std::erase(Registry(), this); }

void Camera::Describe(Fields<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView);
    f.Field("nearClipPlane", &Camera::nearClipPlane);
    f.Field("farClipPlane", &Camera::farClipPlane);
    f.Field("orthographic", &Camera::orthographic);
    f.Field("orthographicSize", &Camera::orthographicSize);
    f.Field("depth", &Camera::depth);
    f.Field("cullingMask", &Camera::cullingMask);
    f.Field("clearFlags", &Camera::clearFlags);
    f.Field("backgroundColor", &Camera::backgroundColor);
    f.Field("rect", &Camera::rect);
}

Camera* Camera::Main() {
    // Creation order decides between several tagged cameras; depth plays no part.
    for (Camera* c : Registry())
        if (c->IsActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // Stability keeps creation order on ties: depths 1, 0, 1 come out as the second, first and
    // third camera.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::PixelRect() const {
    float w = targetTexture ? static_cast<float>(targetTexture->Width()) : static_cast<float>(Screen::Width());
    float h = targetTexture ? static_cast<float>(targetTexture->Height()) : static_cast<float>(Screen::Height());
    Rect r = rect;
    // Both corners are clamped, not the size, so a part hanging off the target is cut away. With x
    // -0.25 and width 0.5 on a target 800 wide, the corners become 0 and 0.25, giving pixels 0 to
    // 200.
    float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
    float x1 = Mathf::Clamp01(r.x + r.width), y1 = Mathf::Clamp01(r.y + r.height);
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

// At least 1, so a rect with no area still gives a usable size.
int Camera::PixelWidth() const { return std::max(1, Mathf::RoundToInt(PixelRect().width)); }
int Camera::PixelHeight() const { return std::max(1, Mathf::RoundToInt(PixelRect().height)); }

float Camera::Aspect() const {
    // Zero or less means no aspect was set. An empty pixel rect falls back to 1, which avoids
    // dividing by zero.
    if (_aspect > 0.0f) return _aspect;
    Rect r = PixelRect();
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    // Unit scale keeps depths in world units and the matrix invertible even when the object is
    // scaled to zero.
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::one);
}

Matrix4x4 Camera::WorldToCameraMatrix() const { return CameraToWorldMatrix().Inverse(); }

Matrix4x4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    // The near plane stays above zero and the far plane beyond it: near 0.3 with far 0.1 gives far
    // 0.301.
    float zNear = std::max(1e-4f, nearClipPlane);
    float zFar = std::max(zNear + 1e-3f, farClipPlane);
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                                orthographicSize, zNear, zFar);
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f), aspect, zNear, zFar);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = ProjectionMatrix() * Vector4(view, 1.0f);
    // A point with w of 0 has no finite projection, so the division is skipped.
    Vector3 ndc = clip.w != 0.0f ? clip.XYZ() / clip.w : clip.XYZ();
    // The view depth is returned instead of the projected one, so the result can be passed back to
    // ViewportToWorldPoint. A negative z means the point is behind the camera.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    Rect r = PixelRect();
    // With the rect on the right half of a target 800 wide, viewport x 0.5 gives 400 + 0.5 * 400 =
    // 600.
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

// Viewport point (z = distance ahead) to view space: the inverse of the projection at that depth.
Vector3 Camera::ViewportToView(const Vector3& viewport) const {
    float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    // The angle clamp must match ProjectionMatrix, or points would not survive a round trip. At 60
    // degrees and depth 10 the half height is 10 * tan(30), about 5.77; an orthographic view has
    // the same half height at every depth.
    float halfHeight = orthographic ? orthographicSize
                                    : viewport.z * Mathf::Tan(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) *
                                                              Mathf::Deg2Rad * 0.5f);
    return {nx * halfHeight * Aspect(), ny * halfHeight, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    return CameraToWorldMatrix().MultiplyPoint3x4(ViewportToView(viewport));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Rect r = PixelRect();
    // An empty rect maps to its left or bottom edge instead of dividing by zero.
    float vx = r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f;
    float vy = r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    float zNear = std::max(1e-4f, nearClipPlane);
    Vector3 a = ViewportToWorldPoint({viewport.x, viewport.y, zNear});
    // The second point lies one unit deeper, so the difference fans out in perspective and runs
    // straight ahead in an orthographic view.
    Vector3 b = ViewportToWorldPoint({viewport.x, viewport.y, zNear + 1.0f});
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    Rect r = PixelRect();
    // Nothing is clamped, so a pixel outside the rect still gives a ray, outside the visible view.
    float vx = r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f;
    float vy = r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f;
    return ViewportPointToRay({vx, vy});
}

}  // namespace engine
