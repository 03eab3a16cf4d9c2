#pragma once
// Process-wide state a module keeps (an installed singleton, a fallback store, a setting, queued events)
// goes back to its start-of-process value through a hook the module registers beside that state, so a
// harness that plays many runs in one process resets all of it with one call, and a new global cannot be
// left off a hand-kept list.
//
//   namespace {
//   std::optional<int> g_coins;
//   const engine::ProcessReset kReset([] { g_coins.reset(); });
//   }
//
// A hook lives in the source file that holds (or alone writes) its state, so it is linked in exactly when
// the state is. State its owner clears when it goes away (the current World, an open window, a cache of
// unchanging content) needs none.

namespace engine {

class ProcessReset {
public:
    using Hook = void (*)();

    // For a namespace-scope object; the hook stays registered for the life of the process.
    explicit ProcessReset(Hook hook);
    ProcessReset(const ProcessReset&) = delete;
    ProcessReset& operator=(const ProcessReset&) = delete;

    // Every hook once, in registration order (which differs between programs, so no hook may rely on
    // another). Meant for a test's set-up, before any World of the run exists.
    static void RunAll();
};

}  // namespace engine
