#pragma once
// A staged section change in the middle of a level, run once at the hero's first touch (any of its
// colliders): the hero is set just behind the trigger facing +z and held while the timeline plays,
// then the chasing enemies are let loose and a barrier closes behind the hero. With animation motion on,
// the hero's animation moves it during the timeline and the hero is then put where its hips ended up.

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

class Player;

class LevelTransition : public engine::Behaviour {
  public:
    static constexpr float kHipsAboveFeet = 1.0f;

    engine::Ref<engine::GameObject> checkpointFX;  // hidden at the start
    engine::Ref<engine::GameObject> playerBlock;   // shown at the end
    engine::Ref<engine::TimelinePlayer> timeline;
    float backOffset = 0.4f;  // behind the trigger, against its forward axis
    bool applyAnimationMotion = false;

    static void Describe(engine::Fields<LevelTransition>& f);

    void OnTriggerEnter(engine::Collider& other) override;

    bool IsTriggered() const { return _triggered; }
    bool IsRunning() const { return _running; }

  private:
    engine::Routine Run(engine::Ref<Player> player);

    bool _triggered = false;
    bool _running = false;
};
