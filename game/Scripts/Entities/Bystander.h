#pragma once
// What civilians and hostages share: hit points, a call-for-help bubble with a colour tween among its
// children, and a death into a ragdoll made half a unit up, facing the hero.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"
#include "game/Scripts/Entities/Hittable.h"

namespace engine {
template <typename T>
class Fields;
class ColorTween;
}  // namespace engine

class Bystander : public Hittable {
  public:
    static constexpr float kRagdollLift = 0.5f;

    engine::TemplateRef ragdollPrefab;  // carries a PlayerRagdoll
    engine::Ref<engine::GameObject> helpBubble;
    float bubbleSpawnMinDelay = 1.0f;
    float bubbleSpawnMaxDelay = 2.0f;

    static void Describe(engine::Fields<Bystander>& f);

    void Die(const engine::Vector3& dir) override;

  protected:
    // "Civilian" or "Hostage", for the content errors.
    virtual const char* KindName() const = 0;
    void FindBubbleTween();
    // Shows the bubble with its colour animation from the start; false once the bubble is gone.
    bool ShowBubble();
    void HideBubble();
    float BubbleTime() const;
    // The bubble turned the way the camera looks, so it reads from the screen.
    void FaceBubbleToCamera();

    engine::Ref<engine::ColorTween> _colorTweener;
};
