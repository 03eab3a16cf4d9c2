#pragma once
// The OpenGL side of the render pass (internal to engine/render): it owns every GL object and draws
// the lists RenderSystem prepares. No GL header is included here; handles stay in GlRenderer.cpp.

#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Rect.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh;
class RenderTarget;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    MaterialState state;
    Matrix4x4 model;
    // Set for a mesh posed on the GPU: its vertices' bones carried into world space (after model).
    const Matrix4x4* bones = nullptr;
    int boneCount = 0;
    float distance = 0.0f;  // along the camera's forward axis
    int sortingOrder = 0;
    bool castsShadow = false;
    bool twoSidedShadow = false;
    bool receivesShadow = true;
    bool visible = true;  // false: shadow only
};

struct ShadowSetup {
    bool enabled = false;
    bool soft = true;
    Matrix4x4 viewProjection;
    float strength = 1.0f;
    float depthBias = 0.0f;   // in shadow-map depth units
    float normalBias = 0.0f;  // world units
    int resolution = 2048;
    // Texels of the map a visible receiver can read (x, y, width, height); the rest is not drawn.
    // Empty: none can.
    int region[4] = {0, 0, 0, 0};
    bool keepable = true;  // false: drawn afresh, whatever the map was last drawn from
};

struct CameraDraw {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    Rect viewport;                  // pixels of the target
    RenderTarget* target = nullptr;  // nullptr: the screen frame
    CameraClear clear = CameraClear::Sky;
    Color background;
    bool hasSun = false;
    Vector3 sunDirection = Vector3::down;  // the way the light travels
    Color sunColor = Color::white;
    float sunIntensity = 1.0f;
    ShadowSetup shadow;
    RenderSettings settings;
    std::vector<DrawItem> items;  // opaque in drawing order, then transparent in drawing order
};

struct GlFrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshUploads = 0;      // meshes whose buffers were sent (new or changed since their last upload)
    size_t uploadedBytes = 0;  // vertex and index bytes those sent
};

class GlRenderer {
public:
    // nullptr, with the reason in the log, when a shader does not build.
    static std::unique_ptr<GlRenderer> Create(bool gles);
    ~GlRenderer();

    // Sizes the screen frame and frees what was released. Smoothing draws the cameras into a frame
    // of their own that an edge-smoothing pass then copies into the finished frame. `intoWindow`: the
    // window is exactly the frame's size with depth and stencil, so a smoothed frame is finished in the
    // window itself (read back from its back buffer until the swap) rather than copied there.
    void BeginFrame(int width, int height, bool smoothing, bool intoWindow = false);
    void DrawCamera(const CameraDraw& draw);
    // After the last camera: smooths, then leaves the finished frame bound for overlays.
    void FinishCameras();
    // Copies the finished frame to the window, at `into` in a surface of `surfaceWidth` by
    // `surfaceHeight` pixels, black around it.
    void EndFrame(bool present, ScreenRect into, int surfaceWidth, int surfaceHeight);
    // Draws with no camera: positions map to clip space by `clipFromMesh` (overlays).
    void DrawNow(const Mesh& mesh, const Material& material, const Matrix4x4& clipFromMesh);

    void Finish();
    Image ReadFrame();
    Image ReadTarget(const RenderTarget& target);
    GlFrameStats TakeStats();
    std::string Description() const;
    // Compiles every program again (tests check the sources build in a context).
    bool CompileAll();

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
