#pragma once
// The run's on-screen stick. It turns the primary pointer into one static output, Value, read by the
// hero's stick control and the camera. The first touch of a level starts the run; each drag's start and
// end switch the camera between its follow view and its still draw view.
//
// The stick and its base are siblings on a screen-space overlay, so pointer pixels are written to their
// positions directly. A press that lands on another UI element does not start a drag, but every release
// ends one. Input is read only in PreGame and Game; in other states Value keeps its last value.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace engine {
template <typename T>
class Fields;
}

class JoystickVisual;
class Player;

class Joystick : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 60;

    // Magnitude at most 1; x right, y up the screen; zero when released or disabled.
    static inline engine::Vector2 Value;
    static inline bool IsActive = false;
    // Anchored: the base stays at the touch-down point and the stick stops at its edge. Floating: the
    // base is dragged after the finger. Written by the settings screen.
    static inline bool IsAnchored = false;

    static void Describe(engine::Fields<Joystick>& f);

    // Shows (false) or hides (true) every image of the stick and of the base.
    void ToggleHidden(bool state);
    // The primary pointer is over a hit-testable UI element.
    bool IsPointerOverUIObject() const;

    void OnMoveBegin();
    void OnMove();
    void OnMoveEnd();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void ResetForTests();

private:
    void KeepStickInCircle();

    float _stickExtents = 0.0f;  // screen pixels: radius of the stick's circle and the output's divisor
    bool _isHidden = true;
    bool _hiddenWhileBusy = false;  // held, and hidden while the hero is busy
    engine::Ref<engine::Transform> _joystickBase;
    engine::Ref<Player> _player;
    engine::Vector3 _startPosition;
    engine::Vector3 _center;
    engine::Ref<JoystickVisual> _joystickVisual;
};
