#pragma once
// Steps every enabled Animator once per frame in the animation phase, in the order they were enabled.

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

#include <vector>

namespace engine {

class Animator;

class AnimationSystem : public Subsystem {
public:
    // The current World's system, added on first use.
    static AnimationSystem& Get();
    static AnimationSystem* Find();

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Animate(float deltaSeconds) override;
    int Count() const;

private:
    std::vector<Ref<Animator>> _animators;
};

}  // namespace engine
