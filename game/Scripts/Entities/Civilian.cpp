#include "game/Scripts/Entities/Civilian.h"

#include "engine/anim/Animator.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"

void Civilian::Describe(engine::Fields<Civilian>& f) { f.Include<Bystander>(); }

void Civilian::Start() {
    Hittable::Start();
    // From a random point of the clip, so a crowd does not tremble in step.
    if (engine::Animator* anim = GetComponent<engine::Animator>()) anim->Play("Terrified", 0, engine::Random::Value());
    FindBubbleTween();
    StartRoutine(BubbleSequence());
}

void Civilian::LateUpdate() { FaceBubbleToCamera(); }

engine::Routine Civilian::BubbleSequence() {
    if (!ShowBubble()) co_return;
    co_await engine::Seconds(BubbleTime());
    HideBubble();
}
