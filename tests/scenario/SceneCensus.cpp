/*
 * Walks the world's objects once and sorts the components the scripted player needs into typed
 * lists. For each component a table indexed by component type tells whether that type is of
 * interest, and the casts into the lists run only if it is. The table outlives the call, so later
 * walks reuse its answers.
 */
#include "SceneCensus.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/Scripts/Entities/FPSPlayer.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/PatrolGuard.h"
#include "game/Scripts/Entities/ShootOutScript.h"
#include "game/Scripts/Entities/StationaryEnemy.h"
#include "game/Scripts/Objects/DeathObstacle.h"
#include "game/Scripts/Objects/Flamethrower.h"
#include "game/Scripts/Objects/GrenadeSpawner.h"

namespace test {

namespace {

template <typename T>
void Note(engine::Component* c, std::vector<T*>& into) {
    if (T* t = engine::ComponentLookup::Cast<T>(c)) into.push_back(t);
}

// An earlier find is kept, so the first match of the walk wins; the pointer stays null if nothing
// matches.
template <typename T>
void NoteFirst(engine::Component* c, T*& into) {
    if (!into) into = engine::ComponentLookup::Cast<T>(c);
}

template <typename... T>
bool IsAny(engine::Component* c) {
    return ((engine::ComponentLookup::Cast<T>(c) != nullptr) || ...);
}

}  // namespace

SceneCensus SceneCensus::Take(const engine::World& world) {
    // Most components are none of the kinds counted: whether a type is one is kept per type, so
    // each component costs one look-up.
    enum : char { kUnknown = 0, kNone, kCounted };
    static std::vector<char> counted;
    SceneCensus s;
    world.ForEachObject([&](engine::GameObject& g) {
        for (const auto& owned : g.Components()) {
            engine::Component* c = owned.get();
            auto type = static_cast<size_t>(engine::ComponentLookup::IndexOf(*c));
            // New slots start as unknown: with 3 slots, type 7 grows the table to 8 and leaves
            // slots 3 to 7 to be worked out.
            if (type >= counted.size()) counted.resize(type + 1, kUnknown);
            // A kind added to the census needs a place in this list as well as a Note below;
            // otherwise its type is marked kNone and skipped from then on.
            if (counted[type] == kUnknown)
                counted[type] = IsAny<PatrolGuard, StationaryEnemy, GrenadeEnemy, GrenadeSpawner, DeathObstacle,
                                      Flamethrower, FPSPlayer, ShootOutScript>(c)
                                    ? kCounted
                                    : kNone;
            if (counted[type] == kNone) continue;
            Note(c, s.guards);
            Note(c, s.sentries);
            Note(c, s.throwers);
            Note(c, s.launchers);
            Note(c, s.obstacles);
            Note(c, s.flames);
            NoteFirst(c, s.gunner);
            NoteFirst(c, s.shootout);
        }
    });
    return s;
}

}  // namespace test
