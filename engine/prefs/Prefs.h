#pragma once
// The game's one access point to saved preferences: static calls forwarded to the installed store.
// With none installed they reach a process-wide in-memory store, so game code runs in unit tests
// without a file.

#include "engine/prefs/PreferenceStore.h"

#include <string>
#include <string_view>
#include <utility>

namespace engine {

struct Prefs {
    // The store stays owned by the caller and must outlive its installation; nullptr uninstalls.
    static void Install(PreferenceStore* store);
    static PreferenceStore& Store();
    // Uninstalls any store and starts a fresh, empty in-memory one (the old one is gone: do not keep
    // references from Store() across this call).
    static void ResetForTests();

    static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0.0f) { return Store().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string def = "") {
        return Store().GetString(key, std::move(def));
    }
    static bool SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }
    static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
    static bool SetString(std::string_view key, std::string_view value) {
        return Store().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

}  // namespace engine
