/*
 * Describes the finisher lists per enemy look and checks that they fit together. The first list is
 * the yardstick: its length is the move count that the other lists and the starting number of
 * unlocked moves are measured against.
 */
#include "game/Scripts/Data/ExecutionUnlockOrder.h"

#include "engine/data/Fields.h"

#include <string>

void ExecutionList::Describe(engine::Fields<ExecutionList>& f) {
    f.Field("Skin", &ExecutionList::Skin, EnemySkin::BUSINESSMAN);
    f.Field("Executions", &ExecutionList::Executions);
}

void ExecutionUnlockOrder::Validate(engine::RecordCheck& check) const {
    check.Require(!executions.empty(), "executions", "must hold at least one list");
    // Starts at 1 because list 0 sets the length. If it holds 5 moves, a list of 4 is refused,
    // while one of 6 passes and its extra move is not counted.
    for (size_t i = 1; i < executions.size(); ++i)
        check.Require(executions[i].Executions.size() >= executions[0].Executions.size(), "executions",
                      "list " + std::to_string(i) + " holds fewer moves than the first list (" +
                          std::to_string(executions[0].Executions.size()) + ")");
    // With no lists the count is 0, so any starting number other than 0 is reported as well.
    check.Require(startingUnlockedExecutions >= 0 && startingUnlockedExecutions <= ExecutionCount(),
                  "startingUnlockedExecutions",
                  "must be from 0 to the number of moves (" + std::to_string(ExecutionCount()) + ")");
    // At 25, for example, four won levels add up to a full bar.
    check.Require(progressIncrease >= 0.0f && progressIncrease <= 100.0f, "progressIncrease",
                  "must be a percent from 0 to 100");
}

void ExecutionUnlockOrder::Describe(engine::Fields<ExecutionUnlockOrder>& f) {
    f.Field("executions", &ExecutionUnlockOrder::executions);
    f.Field("startingUnlockedExecutions", &ExecutionUnlockOrder::startingUnlockedExecutions, 0);
    f.Field("progressIncrease", &ExecutionUnlockOrder::progressIncrease, 0.0f);
}
