#pragma once
// A decorative helicopter: spins its blades and sways on the start screen; when play begins it jumps to
// its in-game place, or hands over to its in-game counterpart.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "game/foundation/States/State.h"

namespace engine {
template <typename T>
class Fields;
class GameObject;
class Transform;
}  // namespace engine

class Helicopter : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> mainBlades, backBlades;
    float mainBladesSpeed = 720.0f, sideBladesSpeed = 900.0f;  // degrees per second
    float swayDistance = 0.3f;
    float swaySpeed = 1.5f;  // radians per second
    engine::Vector3 positionOnGameStart;
    engine::Ref<engine::GameObject> inGameHelicopter;

    static void Describe(engine::Fields<Helicopter>& f);

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void ChangePos(Vantora::State state);

    bool GameStarted() const { return _gameStarted; }

private:
    engine::Vector3 _startPos;
    bool _gameStarted = false;
    bool _listening = false;
    float _time = 0.0f;
};
