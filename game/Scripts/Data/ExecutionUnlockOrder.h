#pragma once
// The execution moves per enemy look and how they unlock over won levels.

#include "engine/data/RecordCheck.h"
#include "engine/data/Template.h"
#include "game/Scripts/Entities/EnemySkin.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

// The finisher templates for one enemy look; the index is the execution number.
class ExecutionList {
public:
    EnemySkin Skin = EnemySkin::BUSINESSMAN;
    std::vector<engine::TemplateRef> Executions;

    static void Describe(engine::Fields<ExecutionList>& f);
};

class ExecutionUnlockOrder {
public:
    // One per enemy look. The number of moves is the first list's length; every list holds at least that
    // many.
    std::vector<ExecutionList> executions;
    int startingUnlockedExecutions = 0;
    float progressIncrease = 0.0f;  // percent of the unlock bar per won level

    int ExecutionCount() const {
        return executions.empty() ? 0 : static_cast<int>(executions[0].Executions.size());
    }

    void Validate(engine::RecordCheck& check) const;
    static void Describe(engine::Fields<ExecutionUnlockOrder>& f);
};
