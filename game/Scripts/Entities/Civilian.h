#pragma once
// A bystander of a Defend level: stands terrified, calls for help once, and is what the chasers hunt.
// A chaser touching any civilian loses the level.

#include "game/Scripts/Entities/Bystander.h"

namespace engine {
template <typename T>
class Fields;
}

class Civilian : public Bystander {
  public:
    static void Describe(engine::Fields<Civilian>& f);

    void Start() override;
    void LateUpdate() override;

  protected:
    const char* KindName() const override { return "Civilian"; }

  private:
    engine::Routine BubbleSequence();
};
