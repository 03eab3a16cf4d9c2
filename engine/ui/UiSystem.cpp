/*
 * Drives the UI each frame: it lays out the canvases, hands typed text to the selected field,
 * turns pointer state into handler calls, and flattens the canvases into a draw list. Raycasts
 * pick the top object, and each event then goes to the nearest ancestor with an enabled handler
 * for it. The press, drag and hover state lives in _pointer and a few weakly held objects, so it
 * carries over between frames. Handlers may change the UI while events are being sent, so targets
 * are held as Refs and looked up again before use. Drawing reads the same layout, once per frame
 * count.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TextInput.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiEventHandlers.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {

// Components that are not Behaviours have no enabled state, so they always take events.
bool Takes(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    return !b || b->IsActiveAndEnabled();
}

template <typename H>
bool HasHandler(GameObject& object) {
    for (auto& c : object.Components())
        if (dynamic_cast<H*>(c.get()) && Takes(*c)) return true;
    return false;
}

// The nearest object, from `start` up, with an enabled component taking events of kind H.
template <typename H>
GameObject* HandlerObject(GameObject* start) {
    for (GameObject* o = start; o; o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetGameObject() : nullptr)
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls every enabled H on `object`; a throwing handler is logged and the others still run.
template <typename H, typename F>
void Send(GameObject* object, F&& call) {
    if (!object) return;
    // Collected before any call, because a handler may add or remove components and so upset a
    // loop over the live list.
    std::vector<Ref<Component>> targets;
    for (auto& c : object->Components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        // Checked again just before each call: an earlier handler may have destroyed or disabled
        // this one.
        if (!c || !Takes(*c)) continue;
        try {
            call(*dynamic_cast<H*>(c));
        } catch (const std::exception& e) {
            Log::Error("UI: a handler on '{}' threw: {}", object->Name(), e.what());
        }
    }
}

// The object itself comes first and its root last; null gives an empty chain.
std::vector<GameObject*> Chain(GameObject* o) {
    std::vector<GameObject*> out;
    for (; o; o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetGameObject() : nullptr) out.push_back(o);
    return out;
}

}  // namespace

struct UiSystem::RendererLink {
    UiSystem* ui = nullptr;
    std::unique_ptr<UiRenderer> renderer;
};

UiSystem::UiSystem() { TextInput::Reset(); }

UiSystem::~UiSystem() {
    // The overlay pass keeps its own share of the link, so it can still run after this system is
    // gone. Clearing the pointer turns it into a no-op.
    if (_link) _link->ui = nullptr;
}

bool UiSystem::AttachRenderer(RenderSystem& render) {
    if (render.IsHeadless()) return false;
    auto link = std::make_shared<RendererLink>();
    link->ui = this;
    link->renderer = UiRenderer::Create();
    if (!link->renderer) return false;
    if (_link) _link->ui = nullptr;  // one renderer at a time
    _link = link;
    // The lambda holds the link by value, which keeps the renderer alive for the pass. A replaced
    // link stays registered but draws nothing, as its ui is null.
    render.AddOverlay([link](RenderSystem& rs) {
        if (link->ui) link->renderer->Draw(link->ui->DrawList(), rs);
    });
    return true;
}

UiSystem* UiSystem::Current() {
    World* world = World::TryCurrent();
    return world ? world->GetSubsystem<UiSystem>() : nullptr;
}

void UiSystem::UpdateLayout() {
    for (Canvas* c : Canvas::RootCanvases()) c->UpdateLayout();
}

void UiSystem::BeginFrame() {
    UpdateLayout();
    // Text handlers may change the UI; without them nothing has run since the layout above.
    bool handled = RouteText();
    RoutePointer(!handled);
}

const UiDrawList& UiSystem::DrawList() {
    // The first call in a frame fixes the result: UI changes made later in that frame do not
    // appear until the frame count changes.
    if (_drawListFrame != Time::frameCount) {
        BuildDrawList(_drawList);
        _drawListFrame = Time::frameCount;
    }
    return _drawList;
}

std::vector<UiRaycastResult> UiSystem::RaycastAll(const Vector2& screenPoint) {
    UpdateLayout();
    return RaycastLaidOut(screenPoint);
}

std::vector<UiRaycastResult> UiSystem::RaycastLaidOut(const Vector2& screenPoint) {
    std::vector<UiRaycastResult> hits;
    for (Canvas* c : Canvas::RootCanvases())
        if (auto* r = c->GetComponent<UiRaycaster>()) r->Raycast(screenPoint, hits);
    // Overlays come before world canvases whatever their distance. Sorting order 5 beats order 1
    // regardless of depth, a world canvas at distance 3 beats one at 8, and depth decides only
    // when those are equal. Full ties keep the order in which the hits were gathered.
    std::stable_sort(hits.begin(), hits.end(), [](const UiRaycastResult& a, const UiRaycastResult& b) {
        if (a.worldSpace != b.worldSpace) return !a.worldSpace;
        if (!a.worldSpace && a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.worldSpace && a.distance != b.distance) return a.distance < b.distance;
        return a.depth > b.depth;
    });
    return hits;
}

bool UiSystem::IsPointerOverUi() { return IsPointerOverUi(Input::MousePosition()); }

void UiSystem::SetSelected(GameObject* object) {
    GameObject* old = _selected.Get();
    if (old == object) return;
    // Stored before the handlers run, so they already see the new selection, and a nested call for
    // the same object returns at once.
    _selected = object;
    Send<SelectHandler>(old, [](SelectHandler& h) { h.OnDeselect(); });
    // A deselect handler may have chosen something else already.
    if (_selected.Get() == object) Send<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

bool UiSystem::RouteText() {
    // Drained before the checks, so text typed while nothing is selected is dropped instead of
    // reaching a field selected later.
    std::vector<TextInputEvent> events = TextInput::Drain();
    GameObject* selected = _selected.Get();
    if (!selected || events.empty()) return false;
    bool handled = false;
    // Focus is tested anew for each event, so a field that gives up focus on one event gets none
    // of the rest.
    for (const TextInputEvent& e : events)
        for (InputField* field : selected->GetComponents<InputField>())
            if (field->IsActiveAndEnabled() && field->IsFocused()) {
                field->ProcessTextInput(e);
                handled = true;
            }
    return handled;
}

void UiSystem::UpdateHover(GameObject* over) {
    GameObject* old = _hovered.Get();
    if (old == over) return;
    // Only the parts of the two chains that differ get events. Moving from button A to button B in
    // the same panel sends exit to A and enter to B, and nothing to the panel. Exits run from the
    // innermost object outwards, enters from the outermost inwards.
    std::vector<GameObject*> oldChain = Chain(old), newChain = Chain(over);
    auto inNew = [&](GameObject* o) { return std::find(newChain.begin(), newChain.end(), o) != newChain.end(); };
    auto inOld = [&](GameObject* o) { return std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end(); };
    _hovered = over;
    std::vector<Ref<GameObject>> exits, enters;
    for (GameObject* o : oldChain)
        if (!inNew(o)) exits.emplace_back(o);
    for (GameObject* o : newChain)
        if (!inOld(o)) enters.emplace_back(o);
    for (auto& r : exits) Send<PointerExitHandler>(r.Get(), [&](PointerExitHandler& h) { h.OnPointerExit(_pointer); });
    for (auto it = enters.rbegin(); it != enters.rend(); ++it)
        Send<PointerEnterHandler>(it->Get(), [&](PointerEnterHandler& h) { h.OnPointerEnter(_pointer); });
}

void UiSystem::RoutePointer(bool laidOut) {
    Vector2 position = Input::MousePosition();
    bool down = Input::GetMouseButtonDown(0);
    bool up = Input::GetMouseButtonUp(0);
    bool touch = Input::TouchCount() > 0;

    // A lifted finger that has not come back hovers nothing and owns no press, so there is nothing to
    // route. A mouse is always routed: the UI may have moved under it, and hover follows.
    bool still = position.x == _lastPosition.x && position.y == _lastPosition.y;
    // _pressByTouch stays set after the finger lifts, until the next press. Clearing delta keeps
    // readers from seeing the last movement over and over.
    if (_pressByTouch && !_pressed && !down && !up && still) {
        _pointer.delta = Vector2::zero;
        return;
    }

    std::vector<UiRaycastResult> hits = laidOut ? RaycastLaidOut(position) : RaycastAll(position);
    // With no hit, the empty result leaves no object under the pointer; a press then clears the
    // selection and finds no owner.
    UiRaycastResult top = hits.empty() ? UiRaycastResult{} : hits.front();
    GameObject* over = top.gameObject.Get();

    _pointer.delta = position - _lastPosition;
    _pointer.position = position;
    _pointer.currentRaycast = top;
    _lastPosition = position;

    if (down) _pressByTouch = touch;
    // A mouse hovers all the time; a finger only while it is down.
    if (!_pressByTouch || _pressed || down) UpdateHover(over);

    // A press and release within one frame run both this block and the release block, so a quick
    // tap still gets down, up and click in this one call.
    if (down) {
        _pressed = true;
        _pointer.pressPosition = position;
        _pointer.pressRaycast = top;
        _pointer.eligibleForClick = true;
        _pointer.dragging = false;
        _pointer.used = false;
        _pointer.rawPointerPress = over;

        GameObject* selectable = HandlerObject<SelectHandler>(over);
        // Selection changes first, so OnDeselect and OnSelect run before OnPointerDown.
        SetSelected(selectable);

        // A press on a label inside a button belongs to the button if the label has no down
        // handler. Where nothing up the hierarchy handles down, the nearest click handler owns the
        // press, so objects that only handle clicks still work.
        GameObject* press = HandlerObject<PointerDownHandler>(over);
        if (press)
            Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(_pointer); });
        else
            press = HandlerObject<PointerClickHandler>(over);
        _pointer.pointerPress = press;
        _pointer.pointerDrag = HandlerObject<DragHandler>(over);
    }

    // Drags neither begin nor continue here on the press or release frame; movement on the release
    // frame is handled below, for a drag already begun. With a threshold of 10, going from (100,
    // 100) to (106, 108) is a distance of exactly 10 and begins one.
    if (_pressed && !down && !up) {
        GameObject* drag = _pointer.pointerDrag.Get();
        if (drag && !_pointer.dragging &&
            Vector2::Distance(position, _pointer.pressPosition) >= dragThreshold) {
            _pointer.dragging = true;
            Send<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(_pointer); });
            GameObject* press = _pointer.pointerPress.Get();
            if (press && press != drag) {
                // The drag takes the press over: the control under the finger lets go, without a click.
                Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(_pointer); });
                // Without this the old owner would get a second OnPointerUp at release.
                _pointer.pointerPress.Reset();
            }
            // Also applies when the press's owner is itself the drag object: it still gets
            // OnPointerUp at release, but no click. Where there is no drag handler, the pointer
            // may move any distance and the click survives.
            _pointer.eligibleForClick = false;
        }
        // Runs in the same frame as OnBeginDrag too. The drag object is fetched again because that
        // handler may have destroyed it.
        if (_pointer.dragging && _pointer.delta != Vector2::zero)
            Send<DragHandler>(_pointer.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(_pointer); });
    }

    if (up && _pressed) {
        GameObject* press = _pointer.pointerPress.Get();
        Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(_pointer); });
        // The nearest click handler under the pointer must be the press's owner. If a child owns
        // the press through a down handler and only its parent handles clicks, neither is clicked.
        GameObject* clickTarget = HandlerObject<PointerClickHandler>(over);
        if (press && _pointer.eligibleForClick && clickTarget == press)
            Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(_pointer); });
        if (_pointer.dragging) {
            if (_pointer.delta != Vector2::zero)
                Send<DragHandler>(_pointer.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(_pointer); });
            Send<DragHandler>(_pointer.pointerDrag.Get(), [&](DragHandler& h) { h.OnEndDrag(_pointer); });
        }
        // Cleared only after every release handler has run, so they still see the press and drag
        // in _pointer and IsPressed() is true.
        _pressed = false;
        _pointer.dragging = false;
        _pointer.eligibleForClick = false;
        _pointer.pointerPress.Reset();
        _pointer.rawPointerPress.Reset();
        _pointer.pointerDrag.Reset();
        // Sends exit to the whole hovered chain, as a lifted finger is over nothing.
        if (_pressByTouch) UpdateHover(nullptr);
    }
}

namespace {

Color32 ToBytes(const Color& c) { return Color32::FromColor(c); }

}  // namespace

void UiSystem::BuildDrawList(UiDrawList& out) {
    out.Clear();
    out.screenWidth = Screen::Width();
    out.screenHeight = Screen::Height();
    UpdateLayout();

    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // World canvases far to near, each seen by its camera.
    auto distanceOf = [](Canvas* c) {
        Camera* cam = c->ViewCamera();
        return cam ? Vector3::Distance(cam->GetTransform().Position(), c->GetTransform().Position()) : 0.0f;
    };
    std::stable_sort(canvases.begin(), canvases.end(), [&](Canvas* a, Canvas* b) {
        if (a->IsOverlay() || b->IsOverlay()) return false;
        return distanceOf(a) > distanceOf(b);
    });

    UiMesh mesh;
    std::vector<CanvasItem> items;
    std::vector<UiDrawVertex> projected;
    for (Canvas* canvas : canvases) {
        bool overlay = canvas->IsOverlay();
        Matrix4x4 viewProjection = Matrix4x4::identity;
        Rect pixels{0.0f, 0.0f, static_cast<float>(out.screenWidth), static_cast<float>(out.screenHeight)};
        if (!overlay) {
            Camera* cam = canvas->ViewCamera();
            // A world canvas has no projection without a camera, so it is left out.
            if (!cam) continue;
            viewProjection = cam->ProjectionMatrix() * cam->WorldToCameraMatrix();
            pixels = cam->PixelRect();
        }
        items.clear();
        canvas->CollectItems(items);
        for (const CanvasItem& item : items) {
            Graphic* g = item.graphic;
            // An item at depth 0 draws everywhere; a deeper one draws only where the stencil
            // equals its depth. At depth 1, a mask push raises matching pixels from 1 to 2, its
            // contents at depth 2 draw there, and the pop lowers 2 back to 1.
            UiStencil stencil;
            stencil.reference = item.stencilDepth;
            stencil.compare = item.stencilDepth == 0 ? UiStencilCompare::Always : UiStencilCompare::Equal;
            if (item.kind == CanvasItem::Kind::Draw) {
                // Only plain draws are skipped for being invisible. A transparent mask must still
                // write its shape to the stencil, or its contents would not show.
                if (g->DrawColor().a * item.alpha <= 0.0f) continue;
                stencil = g->ModifyStencil(stencil);
            } else if (item.kind == CanvasItem::Kind::MaskPush) {
                stencil.pass = UiStencilOp::IncrementSaturate;
                Mask* m = g->GetComponent<Mask>();
                stencil.colorWrite = m && m->showMaskGraphic && g->DrawColor().a * item.alpha > 0.0f;
            } else {
                // The pop draws the mask's mesh again without colour, matching the value that the
                // push left behind.
                stencil.reference = item.stencilDepth + 1;
                stencil.compare = UiStencilCompare::Equal;
                stencil.pass = UiStencilOp::DecrementSaturate;
                stencil.colorWrite = false;
            }

            mesh.Clear();
            UiBuildContext context;
            context.pixelsPerUnit = g->PixelsPerUnit();
            g->Populate(mesh, context);
            if (mesh.Empty()) continue;

            Matrix4x4 model = g->GetTransform().LocalToWorldMatrix();
            projected.clear();
            projected.reserve(mesh.vertices.size());
            bool behind = false;
            for (const UiVertex& v : mesh.vertices) {
                Vector3 w = model.MultiplyPoint3x4(v.position);
                UiDrawVertex d;
                if (overlay) {
                    d.x = w.x;
                    d.y = w.y;
                } else {
                    Vector4 clip = viewProjection * Vector4(w, 1.0f);
                    // At or behind the camera plane the division by w would blow up or mirror the
                    // point. One such vertex drops this graphic's whole mesh; the canvas's other
                    // items go on.
                    if (clip.w <= 1e-5f) {
                        behind = true;
                        break;
                    }
                    // Maps clip space's -1..1 to the camera's pixel rectangle: 0.5 in a rectangle
                    // 800 wide starting at 0 gives (0.5 + 1) * 0.5 * 800 = 600.
                    d.x = pixels.x + (clip.x / clip.w + 1.0f) * 0.5f * pixels.width;
                    d.y = pixels.y + (clip.y / clip.w + 1.0f) * 0.5f * pixels.height;
                    d.z = clip.z / clip.w;
                }
                d.u = v.uv.x;
                d.v = v.uv.y;
                Color c = v.color;
                // Group alpha is applied before the conversion to bytes, so it is rounded once.
                c.a *= item.alpha;
                Color32 b = ToBytes(c);
                d.r = b.r;
                d.g = b.g;
                d.b = b.b;
                d.a = b.a;
                projected.push_back(d);
            }
            if (behind) continue;  // a world canvas partly behind its camera is not drawn

            UiDrawCommand state;
            state.renderTarget = g->MainRenderTarget();
            // A render target takes precedence over a texture; a command carries at most one of
            // them.
            state.texture = state.renderTarget ? nullptr : g->MainTexture();
            state.stencil = stencil;
            state.depthTest = !overlay;
            // Vertices are added once for the whole mesh, and every part uses the same base,
            // because part indices count from the mesh's first vertex.
            std::uint32_t base = out.AddVertices(projected.data(), projected.size());
            if (mesh.parts.empty()) {
                out.AddTriangles(mesh.indices.data(), mesh.indices.size(), base, state);
                continue;
            }
            for (const UiMeshPart& part : mesh.parts) {
                UiDrawCommand partState = state;
                // Each part brings its own texture, as with text spread over several atlas pages,
                // so the graphic's main image is replaced and the stencil and depth settings are
                // kept.
                partState.texture = part.texture;
                partState.renderTarget = nullptr;
                out.AddTriangles(mesh.indices.data() + part.firstIndex, part.indexCount, base, partState);
            }
        }
    }
}

}  // namespace engine
