#pragma once
// The render step of the frame (engine::Subsystem::Render): every enabled camera draws, in depth
// order, the drawable renderers on its layers, lit by the sun with its shadow and the ambient light.
//
// Headless (no window): no GL call at all. The pass still runs on the CPU side (which renderers each
// camera sees, render targets counted as drawn), so tests of cameras and components need no display;
// geometry that is costly to build is not built for it (bodies are not posed).
// With a window, cameras draw into an offscreen frame, an edge-smoothing pass (FXAA) turns it into
// the finished frame, overlays draw on top, and the result is copied to the window. Screenshots
// read the finished frame, so they work with a hidden window too. A shown window that the frame
// fills at its own size, with depth and stencil of its own, gets the smoothed frame and the
// overlays drawn straight into it instead (no copy).

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/render/Image.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class GlRenderer;
class Material;
class Mesh;
class Renderer;
class RenderTarget;
class Window;

struct RenderStats {
    int cameras = 0;
    int drawnRenderers = 0;
    int drawCalls = 0;  // GL only
    int triangles = 0;  // GL only
    int meshUploads = 0;       // GL only: meshes sent to the GPU this frame
    size_t uploadedBytes = 0;  // GL only
};

class RenderSystem : public Subsystem {
public:
    // A null window means headless.
    explicit RenderSystem(Window* window = nullptr);
    ~RenderSystem() override;

    bool IsHeadless() const { return !_gl; }
    void Render() override;

    // Smooth the stair-stepped edges of the cameras' pictures (a full-screen pass; overlays are
    // drawn after it and stay sharp).
    bool smoothEdges = true;
    // Clear and draw only the part of a shadow map that the camera's visible receivers can read, and
    // keep the map while nothing it is drawn from has changed (off: the whole map, drawn every time;
    // the picture is the same).
    bool spareShadowWork = true;
    // Copy each frame to the window (off for offscreen runs).
    bool presentToWindow = true;
    // Draw only the frames asked for with DrawNextFrame: a run that looks at a few frames of a long play
    // (a screenshot test) pays for those alone. The other frames list what each camera sees, as a headless
    // frame does.
    bool drawOnlyWhenAsked = false;
    void DrawNextFrame() { _drawAsked = true; }
    // A frame that is not drawn (headless, or not asked for) lists what each camera sees for LastFrame;
    // off, it lists nothing and looks at no renderer, for runs that read no frame.
    bool listUndrawnFrames = true;

    // The last frame as shown. Empty when headless or before the first frame. A frame drawn straight
    // into a shown window is read from its back buffer, so before the window presents it; frames
    // after a read keep a copy of their own.
    Image ReadFrame();
    bool SaveScreenshot(const std::filesystem::path& pngPath);
    // What a camera last drew into the target. Empty when headless.
    Image ReadPixels(const RenderTarget& target);

    // Blocks until the GPU has finished the frames given to it (benchmarks time whole frames).
    void WaitForGpu();

    const RenderStats& Stats() const { return _stats; }
    // Renderers each camera drew in the last frame, in drawing order (none for a frame neither drawn nor
    // listed).
    struct CameraFrame {
        Ref<Camera> camera;
        std::vector<Ref<Renderer>> drawn;
    };
    const std::vector<CameraFrame>& LastFrame() const { return _lastFrame; }
    // The GL version and device, or "headless".
    std::string Description() const;

    // Passes run after all cameras, on the screen frame, in the order added (the UI draws here).
    using Overlay = std::function<void(RenderSystem&)>;
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);
    // For overlays: draws a mesh with a material, its positions carried to clip space by clipFromMesh.
    void DrawMeshNow(const Mesh& mesh, const Material& material, const Matrix4x4& clipFromMesh);

private:
    Window* _window;
    std::unique_ptr<GlRenderer> _gl;
    RenderStats _stats;
    std::vector<CameraFrame> _lastFrame;
    struct OverlayEntry {
        int id;
        Overlay pass;
    };
    std::vector<OverlayEntry> _overlays;
    int _nextOverlay = 1;
    bool _frameReady = false;
    bool _drawAsked = false;
    bool _frameRead = false;
    bool DrawsIntoWindow() const;
};

}  // namespace engine
