/*
 * Hands out the installed set, or test doubles made on first need and kept until a reset.
 */
#include "sdk/Services.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "sdk/ScriptedServices.h"

#include <memory>

namespace sdk {

namespace {

ServiceSet* g_installed = nullptr;
std::unique_ptr<ScriptedServices> g_fallback;
bool g_warned = false;

}  // namespace

void Services::Install(ServiceSet* set) {
    g_installed = set;
}

ServiceSet& Services::Current() {
    if (g_installed) return *g_installed;
    if (!g_fallback) g_fallback = std::make_unique<ScriptedServices>();
    if (!g_warned) {
        g_warned = true;
        engine::Log::Warning("Services: none installed; using test doubles");
    }
    return *g_fallback;
}

// Destroys the doubles, so references to them obtained from Current are no longer valid.
void Services::ResetForTests() {
    g_installed = nullptr;
    g_fallback.reset();
}

namespace {
const engine::ProcessReset kReset([] {
    // ResetForTests leaves g_warned alone; clearing it here lets the warning appear again.
    Services::ResetForTests();
    g_warned = false;
});
}  // namespace

}  // namespace sdk
