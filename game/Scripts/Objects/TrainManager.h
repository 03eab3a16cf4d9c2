#pragma once
// Runs a train along its track (the train's parent) at trainSpeed and starts it over at the track's
// origin each time it reaches the despawn point. What the train does to the hero is its own
// DeathObstacle's.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

class TrainManager : public engine::Behaviour {
  public:
    float trainSpeed = 8.0f;
    engine::Ref<engine::Transform> train;
    engine::Ref<engine::Transform> despawnPoint;

    static void Describe(engine::Fields<TrainManager>& f);

    void Update() override;

    int Restarts() const { return _restarts; }

  private:
    int _restarts = 0;
};
