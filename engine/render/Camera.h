#pragma once
// A view into the world, drawn every frame while enabled on an active object. View space is our
// left-handed space seen from the camera: x right, y up, +z straight ahead. Screen points are pixels
// of the camera's target (the screen, or its render target) from the bottom-left corner, with z the
// distance ahead of the camera along its forward axis; viewport points are the same scaled to 0..1.
// Several cameras draw in increasing depth order; each draws only the layers in its culling mask.

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

#include <memory>
#include <vector>

namespace engine {

class RenderTarget;
template <typename T>
class Fields;

enum class CameraClear {
    Sky,         // the RenderSettings sky gradient
    SolidColor,  // backgroundColor
    DepthOnly,   // keep the colour drawn by earlier cameras, clear depth
    Nothing,
};

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // Every field below but targetTexture (a run-time object); "rect" is [x, y, width, height].
    static void Describe(Fields<Camera>& f);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float depth = 0.0f;
    LayerMask cullingMask = LayerMask::Everything();  // bit n draws layer n
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // part of the target drawn into, 0..1
    std::shared_ptr<RenderTarget> targetTexture;

    // Width over height of the pixel rect, unless set.
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect = 0.0f; }
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    // World to view space (rotation and position only; scale on the camera's object is ignored).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    // View space to clip space as Matrix4x4::Perspective / Ortho give it.
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2{screen.x, screen.y}); }
    Ray ViewportPointToRay(const Vector2& viewport) const;

    bool DrawsLayer(int layer) const { return cullingMask.Contains(layer); }

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* Main();
    // Enabled cameras on active objects, in increasing depth (creation order among equal depths).
    static std::vector<Camera*> AllCameras();

private:
    Vector3 ViewportToView(const Vector3& viewport) const;
    float _aspect = 0.0f;
};

}  // namespace engine
