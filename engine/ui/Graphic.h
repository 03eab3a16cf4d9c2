#pragma once
// Base of everything a canvas draws (images, raw images, text). A graphic fills its object's UiRect,
// which it adds when the object has none.
//
// Its drawn colour is `color` times a tint. The tint belongs to state transitions (a button's pressed
// colour) and is what CrossFadeColor animates, so game code that sets `color` and a button that tints
// the same image do not undo each other. A cross-fade runs in scaled or real time as its caller asks.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/UiDrawList.h"

#include <memory>

namespace engine {

template <typename T>
class Fields;
class Canvas;
class RenderTarget;
class UiMesh;
class UiRect;
class UiTexture;

// What a graphic may need while it builds its mesh.
struct UiBuildContext {
    // Screen pixels per local unit (text picks its glyph size from it).
    float pixelsPerUnit = 1.0f;
};

class Graphic : public Behaviour {
public:
    Color color = Color::white;
    // Off: the pointer passes through it (it still draws).
    bool raycastTarget = true;

    static void Describe(Fields<Graphic>& f);

    void Awake() override;
    void Update() override;

    UiRect& GetUiRect() const;
    // The root canvas above (nullptr when it is not under one).
    Canvas* GetCanvas() const;
    // Screen pixels per local unit: the scale down from an overlay canvas, or a world canvas's
    // dynamicPixelsPerUnit times the scale down from it.
    float PixelsPerUnit() const;

    Color Tint() const { return _tint; }
    void SetTint(const Color& tint);
    // Fades the tint to `target` over `duration` seconds, of real time when ignoreTimeScale. With
    // useAlpha off the alpha stays; a duration of 0 or less sets it at once.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool IsCrossFading() const { return _fading; }
    // color times tint.
    Color DrawColor() const { return color * _tint; }

    // The triangles to draw, in local rect space, coloured with DrawColor (the canvas applies group alpha).
    virtual void Populate(UiMesh& mesh, const UiBuildContext& context) const = 0;
    // What the triangles sample; neither means plain white.
    virtual std::shared_ptr<UiTexture> MainTexture() const { return nullptr; }
    virtual std::shared_ptr<RenderTarget> MainRenderTarget() const { return nullptr; }
    // The stencil set-up it draws with, given the one its masks ask for. A graphic that should show only
    // outside its mask (a cover with a hole cut by the mask) returns the same with compare NotEqual;
    // hit testing then also inverts that mask.
    virtual UiStencil ModifyStencil(const UiStencil& fromMasks) const { return fromMasks; }
    // Finer hit test inside the rectangle (local rect space).
    virtual bool IsRaycastLocationValid(const Vector2& local) const { return true; }

private:
    Color _tint = Color::white;
    Color _fadeFrom = Color::white;
    Color _fadeTo = Color::white;
    float _fadeDuration = 0.0f;
    float _fadeElapsed = 0.0f;
    bool _fadeRealTime = true;
    bool _fading = false;
};

}  // namespace engine
