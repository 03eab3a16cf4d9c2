/*
 * Chooses the store that receives a preference call: the installed pointer if set, otherwise an
 * in-memory store created on first use and replaced on reset.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/ProcessReset.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace engine {

namespace {

std::atomic<PreferenceStore*> g_installed{nullptr};

// Guards only the creation and replacement of g_fallback; a reference already returned is used
// outside this lock.
std::mutex g_fallbackMutex;
std::unique_ptr<PreferenceStore> g_fallback;

PreferenceStore& Fallback() {
    std::lock_guard lock(g_fallbackMutex);
    if (!g_fallback) g_fallback = std::make_unique<PreferenceStore>();
    return *g_fallback;
}

}  // namespace

void Prefs::Install(PreferenceStore* store) {
    g_installed.store(store);
}

PreferenceStore& Prefs::Store() {
    if (PreferenceStore* store = g_installed.load()) return *store;
    return Fallback();
}

void Prefs::ResetForTests() {
    g_installed.store(nullptr);
    std::lock_guard lock(g_fallbackMutex);
    g_fallback = std::make_unique<PreferenceStore>();
}

namespace {
const ProcessReset kReset(&Prefs::ResetForTests);
}  // namespace

}  // namespace engine
