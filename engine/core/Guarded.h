#pragma once
// Calls into game code from the engine's own loops (lifecycle steps, contact reports): one behaviour's
// failure is logged and never stops the loop for the others.

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

#include <exception>

namespace engine {

template <typename F>
void Guarded(Behaviour& b, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("{} of '{}' failed: {}", what, b.Name(), e.what());
    } catch (...) {
        Log::Error("{} of '{}' failed", what, b.Name());
    }
}

}  // namespace engine
