#include "engine/core/ProcessReset.h"

#include <vector>

namespace engine {

namespace {

// Built on first use: hooks register during static initialisation, in no set order across files.
std::vector<ProcessReset::Hook>& Hooks() {
    static std::vector<ProcessReset::Hook> hooks;
    return hooks;
}

}  // namespace

ProcessReset::ProcessReset(Hook hook) { Hooks().push_back(hook); }

void ProcessReset::RunAll() {
    for (Hook hook : Hooks()) hook();
}

}  // namespace engine
