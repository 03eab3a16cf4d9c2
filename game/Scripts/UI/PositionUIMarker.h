#pragma once
// An off-screen marker for an enemy or a hostage: while the game is being played and its object is off
// the screen, an indicator on the in-game screen sits at the screen's edge in the object's direction and
// points toward it. Level settings switch the enemies' markers on; each works by itself once enabled.
// While the camera rig's object is inactive the indicator stays where it was.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"

namespace engine {
template <typename T>
class Fields;
}

class PositionUIMarker : public engine::Behaviour {
  public:
    static constexpr const char* kIndicatorParentPath = "Canvas/Safe Area/In-Game Screen";

    // Where the indicator goes for a projected point (screen pixels, z the depth in front of the camera).
    struct Placement {
        bool shown = false;
        engine::Vector3 position;  // screen pixels
        float angle = 0.0f;        // degrees about the screen's normal, 0 pointing right
    };
    // centre and bounds are in pixels; bounds are the indicator's travel from the centre on each axis.
    // A point behind the camera is mirrored through the centre, so the indicator lands on the side the
    // object is really on.
    static Placement Place(const engine::Vector3& screenPoint, const engine::Vector3& centre,
                           const engine::Vector3& bounds, float screenWidth, float screenHeight);

    engine::TemplateRef indicator;

    static void Describe(engine::Fields<PositionUIMarker>& f);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    engine::GameObject* Indicator() const { return _indicatorObject.Get(); }
    bool IsAlive() const { return _isAlive; }

  private:
    float _xBoundsFactor = 1.0f;  // share of the half screen the indicator travels
    float _yBoundsFactor = 1.0f;
    engine::Ref<engine::GameObject> _indicatorParent;
    engine::Ref<engine::GameObject> _indicatorObject;
    engine::Vector3 _screenCenter;
    engine::Vector3 _screenBounds;
    bool _isAlive = true;
};
