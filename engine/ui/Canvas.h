#pragma once
// The root of a UI tree. A screen-space overlay canvas covers the screen in pixels: its object sits at
// the screen centre, scaled by the scale factor, so every UI object's world position below it is its
// screen position in pixels (origin bottom-left) and pointer positions can be written to it directly.
// Its rectangle is the screen in reference units: the scale factor maps the portrait reference
// resolution onto the screen, blending the width and height ratios by matchWidthOrHeight (0 follows
// the width, 1 the height) on a logarithmic scale, so a 1080x1920 layout keeps its proportions.
//
// A world-space canvas is an ordinary object in the world (health bars over enemies): its rectangle
// is in its own local units and it is drawn and hit through a camera. Canvases below another canvas
// are drawn as part of their root.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"

#include <vector>

namespace engine {

template <typename T>
class Fields;
class Camera;
class Graphic;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

// One step of a canvas's draw order, as drawing and hit testing walk it.
struct CanvasItem {
    enum class Kind { Draw, MaskPush, MaskPop };
    Kind kind = Kind::Draw;
    Graphic* graphic = nullptr;
    int stencilDepth = 0;        // masks around the graphic (for a push or pop: around the mask)
    float alpha = 1.0f;          // canvas groups' alpha product
    bool blocksRaycasts = true;  // no canvas group above turns raycasts off
    int enclosingMask = -1;      // index of the innermost MaskPush around this item
    int order = 0;               // increasing in draw order; higher is in front
};

class Canvas : public Behaviour {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    // Among overlay canvases, higher orders draw later and are hit first.
    int sortingOrder = 0;
    // World-space canvases: the camera that draws and hits them; empty means the main camera.
    Ref<Camera> worldCamera;
    // World-space canvases: text pixels per local unit when glyphs are rasterised.
    float dynamicPixelsPerUnit = 1.0f;

    static void Describe(Fields<Canvas>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsOverlay() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay; }
    // Screen pixels per reference unit (overlay); 1 for world-space canvases.
    float ScaleFactor() const;
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float matchWidthOrHeight);
    // The camera of a world-space canvas; nullptr for an overlay, when there is no camera, or when the
    // camera leaves out the canvas's layer (as it leaves out meshes there: a hidden character's bar hides
    // with it).
    Camera* ViewCamera() const;
    bool IsRootCanvas() const;

    // Places an overlay on the screen, applies safe areas, and keeps every rectangle's anchored
    // position (UiRect::SyncLayout), parents first.
    void UpdateLayout();
    // The active graphics, masks and groups below this canvas in draw order.
    void CollectItems(std::vector<CanvasItem>& out) const;

    // The current World's active, enabled root canvases: world-space ones first, then overlays by
    // sorting order (each in the order they were enabled among equals).
    static std::vector<Canvas*> RootCanvases();

private:
    int _enableSerial = 0;
};

}  // namespace engine
