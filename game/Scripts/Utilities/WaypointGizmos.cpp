/*
 * Ties the boss flag to its data name and scans the scene's routes in order, stopping at the first
 * flagged one.
 */
#include "game/Scripts/Utilities/WaypointGizmos.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"

void WaypointGizmos::Describe(engine::Fields<WaypointGizmos>& f) {
    f.Field("UsedByBoss", &WaypointGizmos::UsedByBoss, false);
}

WaypointGizmos* WaypointGizmos::FindBossRoute() {
    for (WaypointGizmos* route : engine::FindObjectsOfType<WaypointGizmos>(true))
        if (route->UsedByBoss) return route;
    return nullptr;
}
