/*
 * Runs a timing gauge from one growing phase, _timer. Awake() works out the two ends of the swing
 * and sizes the success band, Update() moves the arrow along a cosine, and the first press goes to
 * Finish(). That judges the phase, destroys the gauge and hands the result to
 * Player::EndMinigame().
 */
#include "game/Scripts/_PVP/MinigameUI.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/_PVP/Player.h"

#include <cmath>

namespace Duel {

void MinigameUI::Describe(engine::Fields<MinigameUI>& f) {
    f.Field("gaugeSuccess", &MinigameUI::gaugeSuccess);
    f.Field("arrow", &MinigameUI::arrow);
    // The defaults here repeat the member initialisers in the header, so change both together.
    f.Field("arrowSpeed", &MinigameUI::arrowSpeed, 3.14159265f);
    f.Field("gaugeLength", &MinigameUI::gaugeLength, 600.0f);
    f.Field("successMinTreshold", &MinigameUI::successMinTreshold, 0.4f);
    f.Field("successMaxTreshold", &MinigameUI::successMaxTreshold, 0.6f);
}

float MinigameUI::ArrowFraction(float timer) { return 0.5f - std::cos(timer) * 0.5f; }

void MinigameUI::Awake() {
    if (engine::Transform* a = arrow.Get()) {
        engine::Vector3 p = a->LocalPosition();
        _leftPoint = engine::Vector2{p.x, p.y} + engine::Vector2{-1.0f, 0.0f} * (gaugeLength * 0.5f);
        _rightPoint = engine::Vector2{p.x, p.y} + engine::Vector2{1.0f, 0.0f} * (gaugeLength * 0.5f);
        a->SetLocalPosition({_leftPoint.x, _leftPoint.y, 0.0f});
    }
    if (engine::UiRect* band = gaugeSuccess.Get()) {
        // With 0.4 and 0.6 on a 600 gauge, mid is 0.5, so the band sits at 0 and is 120 long.
        float mid = successMinTreshold + (successMaxTreshold - successMinTreshold) * 0.5f;
        band->GetTransform().SetLocalPosition({0.0f, gaugeLength * (mid - 0.5f), 0.0f});
        engine::Vector2 size = band->sizeDelta;
        size.y = (successMaxTreshold - successMinTreshold) * gaugeLength;
        band->sizeDelta = size;
    }
}

void MinigameUI::Update() {
    if (_finished) return;
    // Read before _timer advances, so a press is judged at the phase the arrow was last drawn at.
    if (engine::Input::GetMouseButtonDown(0)) {
        Finish();
        return;
    }
    _timer += engine::Time::unscaledDeltaTime * arrowSpeed;
    // This is 1 - ArrowFraction(_timer), the weight of the left end: 1 at phase 0, 0 at pi. The
    // drawing and the judging must keep to the same curve.
    float a = engine::Mathf::Clamp01(std::cos(_timer) * 0.5f + 0.5f);
    if (engine::Transform* t = arrow.Get()) {
        engine::Vector2 p = _rightPoint + (_leftPoint - _rightPoint) * a;
        t->SetLocalPosition({p.x, p.y, 0.0f});
    }
}

void MinigameUI::Finish() {
    _finished = true;
    bool success = InBand(ArrowFraction(_timer), successMinTreshold, successMaxTreshold);
    engine::Destroy(&GetGameObject());
    if (Player* player = engine::FindObjectOfType<Player>()) player->EndMinigame(success);
}

}  // namespace Duel
