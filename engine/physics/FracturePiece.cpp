/*
 * Holds a piece still with a kinematic body until damage has brought its health to zero or below,
 * then makes the body dynamic and announces the break. Awake sets the hold, Damage spends health
 * and Break releases the piece; the broken flag makes that a one-way change.
 */
#include "engine/physics/FracturePiece.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace engine {

void FracturePiece::Describe(Fields<FracturePiece>& f) {
    f.Field("health", &FracturePiece::_health, 1.0f);
}

void FracturePiece::Awake() {
    // Until it breaks the piece stays put, whatever hits it.
    if (_broken) return;
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetKinematic(true);
}

void FracturePiece::SetHealth(float health) {
    if (!std::isfinite(health)) {
        Log::Error("FracturePiece '{}': non-finite health refused", Name());
        return;
    }
    _health = health;
}

void FracturePiece::Damage(float amount) {
    if (!std::isfinite(amount) || amount < 0.0f) {
        Log::Error("FracturePiece '{}': damage {} refused", Name(), amount);
        return;
    }
    if (_broken) return;
    _health -= amount;
    if (_health <= 0.0f) Break();
}

void FracturePiece::Break() {
    // Set before the event fires, so a listener that calls Damage again returns early instead of
    // breaking the piece twice.
    _broken = true;
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) body = GetGameObject().AddComponent<Rigidbody>();
    body->SetKinematic(false);
    body->WakeUp();
    broken.Invoke(*this);
}

}  // namespace engine
