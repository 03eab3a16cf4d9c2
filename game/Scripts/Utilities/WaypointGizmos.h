#pragma once
// Marks a route: its children, in order, are the waypoints. A boss walks the first route whose
// UsedByBoss is set.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class WaypointGizmos : public engine::Behaviour {
  public:
    bool UsedByBoss = false;

    static void Describe(engine::Fields<WaypointGizmos>& f);

    // The first route in the scene marked for the boss, or null.
    static WaypointGizmos* FindBossRoute();
};
