#pragma once
// A fighter's blade: a trigger on a kinematic body that rides on the sword hand. Touching the other
// fighter deals its holder's random damage, plays the slash, the blood and the camera kick, and reports
// a kill to the holder once per death. A dead holder's sword strikes nothing.
//
// The rig builds the hand at run time, so the blade sits on the fighter's root in the scene and moves
// onto mount (the hand's weapon socket) when it is created, keeping its local pose.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class Collider;
}  // namespace engine

namespace Duel {

class Character;

class Sword : public engine::Behaviour {
  public:
    engine::Ref<Character> character;
    engine::Ref<engine::Transform> mount;

    static void Describe(engine::Fields<Sword>& f);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // One touch of `victim`, as a trigger contact reports it.
    void Touch(Character& victim);
};

}  // namespace Duel
