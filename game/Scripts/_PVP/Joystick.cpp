/*
 * Turns the pointer into a stick vector: a press puts base and knob under the pointer, a held
 * button moves the knob, and LateUpdate publishes the knob's offset from _center, scaled to a
 * length of at most 1, in the static Value. _center stands for the middle of the base, so
 * BeginMove and DragCircle move the two together.
 */
#include "game/Scripts/_PVP/Joystick.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/States/StateManager.h"

namespace Duel {

namespace {

engine::Vector3 PointerPosition() {
    engine::Vector2 p = engine::Input::MousePosition();
    return {p.x, p.y, 0.0f};
}

bool PointerOverUi() {
    engine::UiSystem* ui = engine::UiSystem::Current();
    return ui && ui->IsPointerOverUi();
}

// Value and IsActive are statics that a new Joystick does not clear, so their reset is handed to
// the engine's process reset.
const engine::ProcessReset kReset(&Joystick::ResetForTests);

}  // namespace

void Joystick::Describe(engine::Fields<Joystick>& f) {
    f.Field("stickExtents", &Joystick::stickExtents, 100.0f);
    f.Field("isHidden", &Joystick::isHidden, true);
}

void Joystick::ResetForTests() {
    Value = engine::Vector2::zero;
    IsActive = false;
}

void Joystick::Awake() {
    // The negated comparison catches NaN as well as zero and negative values. LateUpdate divides
    // by stickExtents, so it has to be positive from here on.
    if (!(stickExtents > 0.0f)) {
        engine::Log::Error("Duel.Joystick on '{}': field 'stickExtents' must be above 0 pixels, got {}; 100 is used",
                           GetGameObject().Name(), stickExtents);
        stickExtents = 100.0f;
    }
    engine::Time::targetFrameRate = kTargetFrameRate;
    _joystickBase = GetTransform().Parent();
    _startPosition = GetTransform().Position();
    _center = _startPosition;
    // The knob sits under the finger: were the stick's images hit-testable, the pointer would read as
    // over the UI and the knob would stop following.
    for (engine::UiImage* image : GetComponentsInChildren<engine::UiImage>(true)) image->raycastTarget = false;
    if (engine::Transform* base = _joystickBase.Get())
        for (engine::UiImage* image : base->GetGameObject().GetComponentsInChildren<engine::UiImage>(true))
            image->raycastTarget = false;
    ApplyVisibility();
}

// A stick switched off in mid-drag gets no further LateUpdate, so its last vector would otherwise
// stay in Value.
void Joystick::OnDisable() {
    Value = engine::Vector2::zero;
    IsActive = false;
}

void Joystick::ApplyVisibility() {
    std::vector<engine::UiImage*> images = GetComponentsInChildren<engine::UiImage>(true);
    // The knob is a child of the base, so its images can be in both lists; setting the same flag
    // twice changes nothing.
    if (engine::Transform* base = _joystickBase.Get())
        for (engine::UiImage* image : base->GetGameObject().GetComponentsInChildren<engine::UiImage>(true))
            images.push_back(image);
    for (engine::UiImage* image : images) image->SetEnabled(!isHidden);
}

void Joystick::LateUpdate() {
    if (Vantora::StateManager::currentState == Vantora::State::EndGame) return;

    // Press, hold and release are handled in this order, so a press and release within one frame
    // ends with the knob centred and IsActive false.
    if (engine::Input::GetMouseButtonDown(0) && !PointerOverUi()) BeginMove();
    if (engine::Input::GetMouseButton(0) && !PointerOverUi()) GetTransform().SetPosition(PointerPosition());
    if (engine::Input::GetMouseButtonUp(0)) EndMove();

    // Has to come before the offset is taken, because it can move _center.
    DragCircle();

    engine::Vector3 knob = GetTransform().Position();
    engine::Vector2 v{knob.x - _center.x, knob.y - _center.y};
    // With stickExtents 100, an offset of (30, 40) pixels gives (0.3, 0.4). The clamp keeps the
    // length within 1 even where rounding leaves the knob slightly outside the circle.
    Value = engine::Vector2::ClampMagnitude(v, stickExtents) / stickExtents;
}

void Joystick::BeginMove() {
    engine::Vector3 pointer = PointerPosition();
    // The base goes first: as the knob's parent it carries the knob along, so the knob is placed
    // after it.
    if (engine::Transform* base = _joystickBase.Get()) base->SetPosition(pointer);
    _center = pointer;
    GetTransform().SetPosition(pointer);
    IsActive = true;
    isHidden = !isHidden;
    ApplyVisibility();
}

void Joystick::EndMove() {
    // Back to _center, where the base was last dragged, not to _startPosition. The offset is then
    // zero, and LateUpdate publishes a zero Value in the same frame.
    GetTransform().SetPosition(_center);
    IsActive = false;
    isHidden = !isHidden;
    ApplyVisibility();
}

void Joystick::DragCircle() {
    engine::Transform& knob = GetTransform();
    engine::Vector3 position = knob.Position();
    float dx = position.x - _center.x;
    float dy = position.y - _center.y;
    float d = engine::Mathf::Sqrt(dx * dx + dy * dy);
    if (d <= stickExtents) return;
    // The excess over the radius, pointing from the centre to the knob. With stickExtents 100 and
    // the knob 130 pixels to the right, the base moves 30 to the right and the knob ends exactly
    // 100 from the new centre.
    engine::Vector3 drag = (position - _center).Normalized() * (d - stickExtents);
    // The knob is the base's child: it stays under the finger while its parent is dragged after it.
    if (engine::Transform* base = _joystickBase.Get()) base->SetPosition(base->Position() + drag);
    knob.SetPosition(position);
    _center = _center + drag;
}

}  // namespace Duel
