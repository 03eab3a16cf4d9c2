#pragma once
// Every enemy and boss asks here before its own per-frame work: a dead hero stops them all, and nothing
// new is started against it (an attack already under way ends harmlessly, the hero's damage being
// ignored once dead).

#include "game/Scripts/Entities/Player.h"

inline Player* LivingHero(Player* hero) { return hero && !hero->IsDead ? hero : nullptr; }
