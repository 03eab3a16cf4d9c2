/*
 * Animates the helicopter until the shared state becomes Game, then places it for play. Awake
 * stores the rest position and subscribes ChangePos; Update spins and sways around that position
 * each frame. ChangePos sets _gameStarted, which stops Update from overwriting the new position.
 */
#include "game/Scripts/DestructionLevels/Helicopter.h"

#include "game/foundation/States/StateManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/math/Quaternion.h"
#include "engine/data/Fields.h"

#include <cmath>

void Helicopter::Describe(engine::Fields<Helicopter>& f) {
    f.Field("mainBlades", &Helicopter::mainBlades);
    f.Field("backBlades", &Helicopter::backBlades);
    f.Field("mainBladesSpeed", &Helicopter::mainBladesSpeed, 720.0f);
    f.Field("sideBladesSpeed", &Helicopter::sideBladesSpeed, 900.0f);
    f.Field("swayDistance", &Helicopter::swayDistance, 0.3f);
    f.Field("swaySpeed", &Helicopter::swaySpeed, 1.5f);
    f.Field("positionOnGameStart", &Helicopter::positionOnGameStart);
    f.Field("inGameHelicopter", &Helicopter::inGameHelicopter);
}

void Helicopter::Awake() {
    _startPos = GetTransform().LocalPosition();
    Vantora::StateManager::stateChanged().Add(this, &Helicopter::ChangePos);
    _listening = true;
}

void Helicopter::OnDisable() {
    // The flag limits the removal to the one subscription made in Awake, however often the object
    // is disabled.
    if (_listening) Vantora::StateManager::stateChanged().Remove(this, &Helicopter::ChangePos);
    _listening = false;
}

void Helicopter::Update() {
    if (_gameStarted) return;
    const float dt = engine::Time::deltaTime;
    _time += dt;
    // Scaled by frame time to keep the speed independent of the frame rate: 720 degrees per second
    // is 12 degrees in a frame of 1/60 second.
    if (engine::Transform* blades = mainBlades.Get())
        blades->SetLocalRotation(blades->LocalRotation() * engine::Quaternion::Euler(0.0f, mainBladesSpeed * dt, 0.0f));
    if (engine::Transform* blades = backBlades.Get())
        blades->SetLocalRotation(blades->LocalRotation() * engine::Quaternion::Euler(sideBladesSpeed * dt, 0.0f, 0.0f));
    // Computed from the stored rest position, not added to the current one, so no error builds up.
    // With the defaults it moves 0.3 up and down, one full cycle taking about 4.2 seconds.
    GetTransform().SetLocalPosition(_startPos + engine::Vector3::up * (swayDistance * std::sin(_time * swaySpeed)));
}

void Helicopter::ChangePos(Vantora::State state) {
    if (state != Vantora::State::Game) return;
    _gameStarted = true;
    GetTransform().SetLocalPosition(positionOnGameStart);
    if (engine::GameObject* other = inGameHelicopter.Get()) {
        other->SetActive(true);
        GetGameObject().SetActive(false);
    }
}
