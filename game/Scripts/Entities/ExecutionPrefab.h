#pragma once
// The root of a finisher template. It hands its delay to the hero double below it and, for a boss
// finisher, swaps the victim double for the boss's own model.

#include "engine/core/Behaviour.h"
#include "engine/data/Template.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

class ExecutionPrefab : public engine::Behaviour {
  public:
    float delayAfterExecution = 0.0f;             // seconds after the clip before the hero comes back
    std::vector<engine::TemplateRef> bossModels;  // indexed by BossType; each carries an Animator and ExecutionEnemy

    static void Describe(engine::Fields<ExecutionPrefab>& f);

    void Awake() override;

    // The boss model of `bossType` takes the victim double's place and its controller; the new model is made
    // at the top of the scene. Returns the victim's transform: the old double's when the model is missing.
    engine::Transform* ReplaceModel(int bossType);
};
