#pragma once
// One piece of a pre-fractured prop (stand-in for the fracture package's piece component): held in
// place by a kinematic body until damage uses up its health, then it turns dynamic and falls free.
// The body is made kinematic when the piece awakes (data files attach both first); a piece without a
// body gets a dynamic one when it breaks.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

template <typename T>
class Fields;

class FracturePiece : public Behaviour {
  public:
    static void Describe(Fields<FracturePiece>& f);

    float Health() const { return _health; }
    void SetHealth(float health);
    bool IsBroken() const { return _broken; }

    // Negative or non-finite amounts are refused with a log line; damage to a broken piece is ignored.
    void Damage(float amount);

    // Fired once, when the piece breaks.
    Event<void(FracturePiece&)> broken;

    void Awake() override;

  private:
    void Break();

    float _health = 1.0f;
    bool _broken = false;
};

}  // namespace engine
