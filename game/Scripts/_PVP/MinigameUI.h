#pragma once
// The finishing-move timing gauge. An arrow swings along the gauge in real time (the game is in slow
// motion meanwhile); one tap anywhere stops it. Inside the success band (bounds as fractions of the
// gauge from its left end, both inclusive) the human plays a finishing move.
//
// The band's parent is turned so that the band's up axis runs along the arrow's x axis on screen.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"

namespace engine {
template <typename T>
class Fields;
class UiRect;
}  // namespace engine

namespace Duel {

class MinigameUI : public engine::Behaviour {
  public:
    engine::Ref<engine::UiRect> gaugeSuccess;
    engine::Ref<engine::Transform> arrow;
    float arrowSpeed = 3.14159265f;  // radians of swing phase per real second
    float gaugeLength = 600.0f;
    float successMinTreshold = 0.4f;
    float successMaxTreshold = 0.6f;

    static void Describe(engine::Fields<MinigameUI>& f);
    // The arrow's fraction of the gauge from its left end at swing phase `timer`.
    static float ArrowFraction(float timer);
    static bool InBand(float fraction, float min, float max) { return min <= fraction && fraction <= max; }

    void Awake() override;
    void Update() override;

    float Timer() const { return _timer; }
    bool Finished() const { return _finished; }

  private:
    void Finish();

    float _timer = 0.0f;
    engine::Vector2 _leftPoint;
    engine::Vector2 _rightPoint;
    bool _finished = false;
};

}  // namespace Duel
