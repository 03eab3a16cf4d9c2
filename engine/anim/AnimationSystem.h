#pragma once
// The animation phase of a frame: timelines move their playheads (and may start animator states),
// then every enabled Animator steps in the order they were enabled, then limb IK bends the result.

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

#include <vector>

namespace engine {

class Animator;
class TimelinePlayer;
class TwoBoneIK;

class AnimationSystem : public Subsystem {
public:
    // The current World's system, added on first use.
    static AnimationSystem& Get();
    static AnimationSystem* Find();

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Register(TimelinePlayer& player);
    void Unregister(TimelinePlayer& player);
    void Register(TwoBoneIK& ik);
    void Unregister(TwoBoneIK& ik);
    void Animate(float deltaSeconds) override;
    int Count() const;

private:
    std::vector<Ref<Animator>> _animators;
    std::vector<Ref<TimelinePlayer>> _timelines;
    std::vector<Ref<TwoBoneIK>> _iks;
};

}  // namespace engine
