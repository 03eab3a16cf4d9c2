#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

AnimationSystem& AnimationSystem::Get() {
    World& world = World::Current();
    if (auto* s = world.GetSubsystem<AnimationSystem>()) return *s;
    return *world.AddSubsystem<AnimationSystem>();
}

AnimationSystem* AnimationSystem::Find() {
    World* world = World::TryCurrent();
    return world ? world->GetSubsystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Register(Animator& animator) {
    Ref<Animator> ref(&animator);
    if (std::find(_animators.begin(), _animators.end(), ref) == _animators.end()) _animators.push_back(ref);
}

void AnimationSystem::Unregister(Animator& animator) {
    Ref<Animator> ref(&animator);
    _animators.erase(std::remove(_animators.begin(), _animators.end(), ref), _animators.end());
}

void AnimationSystem::Animate(float deltaSeconds) {
    auto snapshot = _animators;
    for (auto& ref : snapshot) {
        Animator* a = ref.Get();
        if (a && a->IsActiveAndEnabled() && !a->IsDestroyRequested()) a->Advance(deltaSeconds);
    }
    _animators.erase(std::remove_if(_animators.begin(), _animators.end(), [](const Ref<Animator>& r) { return !r; }),
                     _animators.end());
}

int AnimationSystem::Count() const { return static_cast<int>(_animators.size()); }

}  // namespace engine
