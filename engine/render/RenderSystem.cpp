/*
 * Turns the enabled cameras and registered renderers into sorted draw lists, one per camera, and
 * hands each list to the GL side. For each camera the frame pass fits a shadow box to the view,
 * culls renderers against both the view and that box, sorts the surviving items and then narrows
 * the shadow region to what visible surfaces can read. Overlays run after the cameras and before
 * the frame is ended. A null `_gl` means headless, and a frame nobody asked for takes that same
 * path: it records visibility without building geometry.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// The six planes of a view volume, from its clip matrix (points inside have all distances >= 0).
struct Frustum {
    std::array<Vector4, 6> planes;

    // A point is inside when -w <= x <= w, and likewise for y and z, so row 3 plus or minus each
    // other row gives a plane. The planes stay unnormalised, which is enough because Touches only
    // looks at the sign.
    explicit Frustum(const Matrix4x4& clip) {
        Vector4 r0 = clip.GetRow(0), r1 = clip.GetRow(1), r2 = clip.GetRow(2), r3 = clip.GetRow(3);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    }
    // Errs towards true: a box near an edge of the volume may pass all six tests while lying
    // outside, but a box that reaches inside is not rejected.
    bool Touches(const Bounds& b) const {
        for (const Vector4& p : planes) {
            // The box corner farthest along the plane's normal.
            Vector3 c{p.x >= 0 ? b.Max().x : b.Min().x, p.y >= 0 ? b.Max().y : b.Min().y,
                      p.z >= 0 ? b.Max().z : b.Min().z};
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < 0.0f) return false;
        }
        return true;
    }
};

// Fits the sun's shadow map around the part of the camera's view within the shadow distance.
ShadowSetup FitShadow(const Camera& camera, const Light& sun, const RenderSettings& settings) {
    ShadowSetup s;
    float reach = std::min(settings.shadowDistance, camera.farClipPlane);
    float zNear = std::max(1e-3f, camera.nearClipPlane);
    // Returning here leaves `enabled` unset, which the caller takes as no shadow. A reach at or
    // before the near plane leaves no slice of the view to cover.
    if (sun.shadows == LightShadows::None || reach <= zNear) return s;

    Vector3 corners[8];
    Vector3 centre = Vector3::zero;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: bit 0 right, bit 1 top, bit 2 far. For example i = 5 is
        // the bottom right corner at `reach`.
        corners[i] = camera.ViewportToWorldPoint({float(i & 1), float((i >> 1) & 1), (i & 4) ? reach : zNear});
        centre += corners[i];
    }
    centre /= 8.0f;
    // A sphere around the slice keeps its radius when the camera turns, where a tight box would
    // not. The texel size therefore stays constant, which the snapping below depends on.
    float radius = 0.0f;
    for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, centre));
    radius = std::max(radius, 1.0f);

    Vector3 toward = sun.GetTransform().Forward().Normalized();
    if (toward == Vector3::zero) toward = Vector3::down;
    // An up vector parallel to the light direction defines no rotation, so a nearly vertical sun
    // uses the z axis instead.
    Vector3 up = std::abs(toward.y) > 0.99f ? Vector3::forward : Vector3::up;
    int resolution = std::clamp(settings.shadowResolution, 256, 4096);
    // Snap the centre to whole shadow texels across the light so edges do not crawl as the camera moves.
    float texel = 2.0f * radius / resolution;
    Quaternion lightRotation = Quaternion::LookRotation(toward, up);
    Vector3 local = lightRotation.Inverse() * centre;
    // With radius 32 and resolution 2048 a texel is 64 / 2048 = 0.03125 m, so 1.01 snaps to 32
    // texels = 1.0. Only x and y are snapped, since z runs along the light and does not move the
    // texel grid.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = lightRotation * local;

    // Casters up to this far beyond the view toward the sun still throw their shadow in.
    constexpr float kCasterReach = 50.0f;
    // The eye sits this far up the light and the far plane lies `radius` past the centre. Radius
    // 32 gives an eye distance of 82 and a depth range of 114.
    float back = radius + kCasterReach;
    Matrix4x4 view = Matrix4x4::LookAt(centre - toward * back, centre, up);
    float depth = back + radius;
    Matrix4x4 projection = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, depth);
    s.enabled = true;
    s.soft = sun.shadows == LightShadows::Soft;
    s.viewProjection = projection * view;
    s.strength = Mathf::Clamp01(sun.shadowStrength);
    // The depth bias goes from world units to a fraction of the depth range, while the normal bias
    // goes from texels to world units. Negative settings count as zero.
    s.depthBias = std::max(0.0f, sun.shadowBias) / depth;
    s.normalBias = std::max(0.0f, sun.shadowNormalBias) * texel;
    s.resolution = resolution;
    // The region is x, y, width, height. It spans the full resolution until FitShadowRegion
    // narrows it.
    s.region[2] = s.region[3] = resolution;
    return s;
}

// The texels of the shadow map that lit surfaces inside `receivers` can read: their box carried into
// the light's space, grown by the normal offset the lookup adds and by the filter's reach.
void FitShadowRegion(ShadowSetup& s, std::optional<Bounds> receivers) {
    int size = s.resolution;
    // With no visible surface reading the map, an empty region is enough.
    if (!receivers) {
        s.region[0] = s.region[1] = s.region[2] = s.region[3] = 0;
        return;
    }
    receivers->Expand(2.0f * s.normalBias);
    Vector3 lo = receivers->Min(), hi = receivers->Max();
    // The light's projection is orthographic, so the eight projected corners bound the whole box.
    // The huge starting values give way to the first corner.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 8; ++i) {
        Vector3 p = s.viewProjection.MultiplyPoint(
            {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Four taps a texel apart, each filtering a 2x2 block: within two texels of the point; one more
    // for rounding.
    constexpr float kReach = 3.0f;
    auto texel = [&](float ndc) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
    auto clampTexel = [&](float t) { return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(size))); };
    // Edges round outward so no readable texel is lost. At size 2048, x from -0.5 to 0.5 maps to
    // 512..1536, and the reach widens it to 509..1539, a width of 1030.
    int x0 = clampTexel(std::floor(texel(minX) - kReach)), x1 = clampTexel(std::ceil(texel(maxX) + kReach));
    int y0 = clampTexel(std::floor(texel(minY) - kReach)), y1 = clampTexel(std::ceil(texel(maxY) + kReach));
    // A box wholly off the map clamps both edges to the same side. One empty axis empties the
    // whole region.
    if (!(x1 > x0 && y1 > y0)) x0 = x1 = y0 = y1 = 0;
    s.region[0] = x0;
    s.region[1] = y0;
    s.region[2] = x1 - x0;
    s.region[3] = y1 - y0;
}

bool HasMaterial(const Renderer& r) {
    const auto& materials = r.SharedMaterials();
    return std::any_of(materials.begin(), materials.end(), [](const auto& m) { return m != nullptr; });
}

}  // namespace

// The context must be current before any GL object is made. If creation fails, `_gl` stays null
// and the system behaves as headless from then on.
RenderSystem::RenderSystem(Window* window) : _window(window) {
    if (!window) return;
    window->MakeCurrent();
    _gl = GlRenderer::Create(window->IsGlEs());
    if (!_gl)
        Log::Error("RenderSystem: the shaders do not build on this device; drawing nothing");
    else
        Log::Info("RenderSystem: {}", _gl->Description());
}

// The GL objects are released with their context current, so the window, which is not owned here,
// must outlive this object.
RenderSystem::~RenderSystem() {
    if (_window && _gl) _window->MakeCurrent();
    _gl.reset();
}

std::string RenderSystem::Description() const { return _gl ? _gl->Description() : "headless"; }

void RenderSystem::Render() {
    _stats = {};
    _lastFrame.clear();
    const RenderSettings& settings = RenderSettings::Current();
    // Dropping `gl` for an unasked frame sends it down the headless path. The request is cleared
    // next, so each DrawNextFrame call covers one Render.
    GlRenderer* gl = drawOnlyWhenAsked && !_drawAsked ? nullptr : _gl.get();
    _drawAsked = false;
    if (!gl && !listUndrawnFrames) {
        // Nothing drawn and nothing listed: the cameras' targets still count the frame.
        for (Camera* camera : Camera::AllCameras()) {
            if (auto* target = camera->targetTexture.get()) target->NoteRendered();
            ++_stats.cameras;
        }
        return;
    }
    if (gl) {
        _window->MakeCurrent();
        gl->BeginFrame(Screen::Width(), Screen::Height(), smoothEdges, DrawsIntoWindow());
    }
    Light* sun = Light::Sun();
    for (Camera* camera : Camera::AllCameras()) {
        CameraDraw draw;
        const Transform& ct = camera->GetTransform();
        draw.view = camera->WorldToCameraMatrix();
        draw.projection = camera->ProjectionMatrix();
        draw.position = ct.Position();
        draw.viewport = camera->PixelRect();
        draw.target = camera->targetTexture.get();
        draw.clear = camera->clearFlags;
        draw.background = camera->backgroundColor;
        draw.settings = settings;
        if (sun) {
            draw.hasSun = true;
            draw.sunDirection = sun->GetTransform().Forward();
            draw.sunColor = sun->color;
            draw.sunIntensity = std::max(0.0f, sun->intensity);
            draw.shadow = FitShadow(*camera, *sun, settings);
        }
        RenderView view{draw.position, ct.Forward(), ct.Up(), ct.Right()};
        Frustum visible(draw.projection * draw.view);
        // With shadows off this volume means nothing, but `casts` below checks `enabled` before
        // using it.
        Frustum shadowed(draw.shadow.viewProjection);

        CameraFrame frame;
        frame.camera = camera;
        std::vector<DrawItem> opaque, transparent;
        std::vector<const Mesh*> parts;
        std::optional<Bounds> receivers;
        for (Renderer* r : Renderer::All()) {
            if (!r->IsDrawable() || !camera->DrawsLayer(r->GetGameObject().Layer())) continue;
            Bounds bounds = r->WorldBounds();
            bool inView = r->shadowCasting != ShadowCasting::ShadowsOnly && visible.Touches(bounds);
            // A caster outside the view is kept because its shadow can still fall inside it. A
            // ShadowsOnly renderer is kept for this reason alone.
            bool casts = draw.shadow.enabled && r->shadowCasting != ShadowCasting::Off && shadowed.Touches(bounds);
            if (!inView && !casts) continue;
            if (!gl) {
                // Nothing is drawn: only which renderers the camera sees, without building their geometry.
                bool triangles = r->HasTrianglesToDraw(view);
                if (inView && triangles && HasMaterial(*r)) frame.drawn.emplace_back(r);
                continue;
            }
            Matrix4x4 model;
            SkinnedDraw skinned;
            parts.clear();
            // Sources are tried in order: a skinned mesh, then a list of parts, then a single
            // mesh. Items keep raw pointers to these meshes, so they must stay alive until
            // DrawCamera has run.
            if (r->PrepareSkinnedDraw(view, skinned)) {
                parts.push_back(skinned.mesh);
                model = Matrix4x4::identity;  // the bones carry it into world space
            } else {
                r->PrepareDrawParts(view, model, parts);
                if (parts.empty()) parts.push_back(r->PrepareDraw(view, model));
            }
            bool any = false, reads = false;
            // Each material draws every part, so 2 materials and 3 parts give 6 items. Empty
            // material slots are skipped.
            for (const auto& material : r->SharedMaterials()) {
                if (!material) continue;
                DrawItem item;
                item.material = material.get();
                item.state = material->ResolveState();
                item.model = model;
                item.bones = skinned.bones;
                item.boneCount = skinned.boneCount;
                // Depth along the view direction, measured at the centre of the bounds, so all
                // items of one renderer share it. It is negative for a caster behind the camera.
                item.distance = Vector3::Dot(bounds.center - draw.position, view.forward);
                item.sortingOrder = r->sortingOrder;
                item.castsShadow = casts && item.state.castsShadows;
                item.twoSidedShadow = r->shadowCasting == ShadowCasting::TwoSided;
                item.receivesShadow = r->receiveShadows;
                item.visible = inView;
                for (const Mesh* mesh : parts) {
                    if (!mesh || mesh->TriangleCount() == 0) continue;
                    item.mesh = mesh;
                    (item.state.Transparent() ? transparent : opaque).push_back(item);
                    // Only visible items count as drawn; a renderer kept just for its shadow gets
                    // items but no entry in `frame.drawn`.
                    any = any || inView;
                    // Only lit surfaces read the shadow map.
                    reads = reads ||
                            (inView && item.receivesShadow && material->GetShader().Model() == ShadingModel::Lit);
                }
            }
            if (any) frame.drawn.emplace_back(r);
            if (reads) {
                if (receivers) receivers->Encapsulate(bounds);
                else receivers = bounds;
            }
        }
        // Within a queue, items sharing a material are grouped to save state changes; the pointer
        // order itself has no meaning. Nearest first then lets the depth test reject hidden
        // pixels.
        std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.state.renderQueue != b.state.renderQueue) return a.state.renderQueue < b.state.renderQueue;
            if (a.material != b.material) return a.material < b.material;
            return a.distance < b.distance;
        });
        // Blending needs far surfaces first, but sortingOrder outranks distance: order 0 at 2 m
        // draws before order 1 at 10 m. The stable sort keeps ties, such as the materials of one
        // renderer, in the order they were added.
        std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.state.renderQueue != b.state.renderQueue) return a.state.renderQueue < b.state.renderQueue;
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            return a.distance > b.distance;
        });
        draw.items = std::move(opaque);
        draw.items.insert(draw.items.end(), transparent.begin(), transparent.end());
        // This needs the complete item list, and it runs before the region fit so that no region
        // is computed for a map without casters.
        bool anyCaster = std::any_of(draw.items.begin(), draw.items.end(), [](auto& i) { return i.castsShadow; });
        if (!anyCaster) draw.shadow.enabled = false;
        draw.shadow.keepable = spareShadowWork;
        if (draw.shadow.enabled && spareShadowWork) FitShadowRegion(draw.shadow, receivers);

        if (draw.target) draw.target->NoteRendered();
        if (gl) gl->DrawCamera(draw);
        _stats.drawnRenderers += static_cast<int>(frame.drawn.size());
        ++_stats.cameras;
        _lastFrame.push_back(std::move(frame));
    }
    if (gl) {
        gl->FinishCameras();
        // The size is read again on each turn and entries are reached by index, because a pass may
        // reallocate the vector. An overlay added by a pass runs in this same frame.
        for (size_t i = 0; i < _overlays.size(); ++i) {
            Overlay pass = _overlays[i].pass;  // a pass may add or remove overlays
            pass(*this);
        }
        gl->EndFrame(presentToWindow && !_window->IsHidden(), Screen::ViewRect(), Screen::DrawableWidth(),
                      Screen::DrawableHeight());
        GlFrameStats glStats = gl->TakeStats();
        _stats.drawCalls = glStats.drawCalls;
        _stats.triangles = glStats.triangles;
        _stats.meshUploads = glStats.meshUploads;
        _stats.uploadedBytes = glStats.uploadedBytes;
        _frameReady = true;
    }
}

// Dereferences `_window`, so it may only be called when there is a GL renderer. A 640x360 screen
// in a 1280x720 window fails the size test and goes through the offscreen frame.
bool RenderSystem::DrawsIntoWindow() const {
    // A frame that is shown, fills the window at its own size and is not kept for later reads.
    ScreenRect view = Screen::ViewRect();
    int w = Screen::DrawableWidth(), h = Screen::DrawableHeight();
    return presentToWindow && !_window->IsHidden() && _window->HasDepthStencil() && !drawOnlyWhenAsked &&
           !_frameRead && view.x == 0 && view.y == 0 && view.width == w && view.height == h &&
           Screen::Width() == w && Screen::Height() == h;
}

// Gives an empty image until a frame has been drawn. Reading also rules out direct drawing into
// the window for later frames.
Image RenderSystem::ReadFrame() {
    if (!_gl || !_frameReady) return {};
    _frameRead = true;  // whoever reads once reads again: later frames keep a copy of their own
    _window->MakeCurrent();
    return _gl->ReadFrame();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& pngPath) {
    if (!_gl) {
        Log::Error("RenderSystem: no screenshot in a headless run ({})", pngPath.string());
        return false;
    }
    Image frame = ReadFrame();
    if (frame.Empty()) {
        Log::Error("RenderSystem: no frame drawn yet for the screenshot {}", pngPath.string());
        return false;
    }
    // Screenshots are opaque whatever alpha the last blend left in the frame.
    for (size_t i = 3; i < frame.Pixels().size(); i += 4) frame.Pixels()[i] = 255;
    return frame.WritePng(pngPath);
}

void RenderSystem::WaitForGpu() {
    if (!_gl) return;
    _window->MakeCurrent();
    _gl->Finish();
}

Image RenderSystem::ReadPixels(const RenderTarget& target) {
    if (!_gl) return {};
    _window->MakeCurrent();
    return _gl->ReadTarget(target);
}

// Ids start at 1 and are not reused, so an old id cannot remove a newer overlay.
int RenderSystem::AddOverlay(Overlay overlay) {
    _overlays.push_back({_nextOverlay, std::move(overlay)});
    return _nextOverlay++;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(_overlays, [&](const OverlayEntry& e) { return e.id == id; });
}

// Does not make the context current itself; during an overlay pass Render has already done so.
// Headless calls do nothing.
void RenderSystem::DrawMeshNow(const Mesh& mesh, const Material& material, const Matrix4x4& clipFromMesh) {
    if (_gl) _gl->DrawNow(mesh, material, clipFromMesh);
}

}  // namespace engine
