#pragma once
// Ends a Rescue level: once every hostage present at the start has been collected, the finish line shows
// (again on each later collection). A hostage killed before its rescue leaves the count.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class RescueManager : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<RescueManager>&);

    void OnEnable() override;

    // Every call counts as one hostage.
    void HostageRescued();
    // A hostage killed before its rescue can never be collected: the rest still end the level.
    void HostageLost();

    int TotalHostages() const { return _totalHostages; }
    int HostagesCollected() const { return _hostagesCollected; }

  private:
    void CheckAllCollected();

    bool _counted = false;
    int _totalHostages = 0;
    int _hostagesCollected = 0;
};
