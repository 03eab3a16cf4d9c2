/*
 * Keeps lists of the enabled animation components and steps them once a frame. Components register
 * and unregister themselves, and stepping one can run game code that does the same to others, so
 * Each walks a copy of the list and checks every entry just before its step.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/anim/TwoBoneIK.h"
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
    // Unlike Get, adds no system, so a component being disabled can unregister without creating
    // one.
    return world ? world->GetSubsystem<AnimationSystem>() : nullptr;
}

namespace {
template <typename T>
void Add(std::vector<Ref<T>>& list, T& item) {
    Ref<T> ref(&item);
    // Registering twice leaves one entry, so an item is not stepped twice a frame.
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}
template <typename T>
void Drop(std::vector<Ref<T>>& list, T& item) {
    Ref<T> ref(&item);
    list.erase(std::remove(list.begin(), list.end(), ref), list.end());
}
template <typename T, typename F>
void Each(std::vector<Ref<T>>& list, F step) {
    // An item registered during the walk is missing from this copy and waits for the next one; an
    // item disabled or destroyed meanwhile is skipped by the check below.
    auto snapshot = list;
    for (auto& ref : snapshot) {
        T* item = ref.Get();
        if (item && item->IsActiveAndEnabled() && !item->IsDestroyRequested()) step(*item);
    }
    // Sweeps the live list, not the copy, so that items registered during the walk stay in it.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}
}  // namespace

void AnimationSystem::Register(Animator& animator) { Add(_animators, animator); }
void AnimationSystem::Unregister(Animator& animator) { Drop(_animators, animator); }
void AnimationSystem::Register(TimelinePlayer& player) { Add(_timelines, player); }
void AnimationSystem::Unregister(TimelinePlayer& player) { Drop(_timelines, player); }
void AnimationSystem::Register(TwoBoneIK& ik) { Add(_iks, ik); }
void AnimationSystem::Unregister(TwoBoneIK& ik) { Drop(_iks, ik); }

void AnimationSystem::Animate(float deltaSeconds) {
    Each(_timelines, [&](TimelinePlayer& t) { t.Advance(deltaSeconds); });
    Each(_animators, [&](Animator& a) { a.Advance(deltaSeconds); });
    Each(_iks, [](TwoBoneIK& ik) { ik.Solve(); });
}

int AnimationSystem::Count() const { return static_cast<int>(_animators.size()); }

}  // namespace engine
