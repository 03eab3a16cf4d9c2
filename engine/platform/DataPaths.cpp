/*
 * Choosing the folder and creating it are separate steps: ResolveDataFolder only looks it up,
 * DataFolder also creates it, and PreferencesFile builds on DataFolder. An empty path means no
 * location was found and is passed on as such. The override is shared state, guarded by the mutex.
 */
#include "engine/platform/DataPaths.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr const char* kAppFolder = "razorline";

std::mutex g_mutex;
std::filesystem::path g_override;
const ProcessReset kReset([] { DataPaths::SetOverride({}); });

// Relative values are ignored, as the XDG rules ask: they would depend on the working directory.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path p = value;
    return p.is_absolute() ? p : std::filesystem::path();
}

std::filesystem::path HomeFolder() {
    if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, hence the fallback size. The entry's strings
    // point into this buffer, so it must live until the path is copied out.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a return of 0 with `found` null, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

void DataPaths::SetOverride(std::filesystem::path folder) {
    std::lock_guard lock(g_mutex);
    g_override = std::move(folder);
}

std::filesystem::path DataPaths::ResolveDataFolder() {
    {
        std::lock_guard lock(g_mutex);
        // The override is used as it is, without the app folder appended.
        if (!g_override.empty()) return g_override;
    }
    if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg / kAppFolder;
    if (auto home = HomeFolder(); !home.empty()) return home / ".local" / "share" / kAppFolder;
    return {};
}

std::filesystem::path DataPaths::DataFolder() {
    std::filesystem::path folder = ResolveDataFolder();
    if (folder.empty()) {
        Log::Error("Data folder: neither XDG_DATA_HOME nor a home folder is set; nothing will be saved");
        return folder;
    }
    std::error_code ec;
    // An existing folder is no error. After a failure the path is still returned, so callers
    // cannot take a non-empty result as proof that it exists.
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("Data folder {} cannot be created: {}", folder.string(), ec.message());
    return folder;
}

std::filesystem::path DataPaths::PreferencesFile() {
    std::filesystem::path folder = DataFolder();
    return folder.empty() ? folder : folder / "prefs.db";
}

}  // namespace engine
