#pragma once
// The record of what the outside services were told: one SQLite file in the data folder
// (events.db), appended to by progress analytics, app analytics, attribution and the review flow, and
// printed by `razorline --events`. Each event has a service, a kind, a name and named parameters in
// the order given. All calls are serialised, so any thread may append. A file that is not a
// readable event log of ours is moved aside ("<name>.damaged-<YYYYmmdd-HHMMSS>") and a fresh one
// begins; if even that fails the log keeps events in memory for this run (logged). A log a newer
// version wrote is never moved: its events are read and this run's are kept in memory with them.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

using ParamValue = std::variant<long long, double, std::string>;

struct EventParam {
    std::string name;
    ParamValue value;
    bool operator==(const EventParam&) const = default;
};

struct LoggedEvent {
    int64_t id = 0;
    std::string recordedAt;  // local time, "YYYY-MM-DDTHH:MM:SS"
    std::string service;
    std::string kind;
    std::string name;
    std::vector<EventParam> params;
};

class EventLog {
public:
    // In memory.
    EventLog();
    explicit EventLog(const std::filesystem::path& file);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // False when events stay in memory: even a fresh file could not be made, or a newer version's file
    // is read without being changed.
    bool Open(const std::filesystem::path& file);
    void OpenInMemory();

    // False, with an error in the log, when the event could not be written.
    bool Append(std::string_view service, std::string_view kind, std::string_view name,
                const std::vector<EventParam>& params = {});
    // Oldest first; an empty service means every service.
    std::vector<LoggedEvent> Read(std::string_view service = {}) const;
    int Count(std::string_view service = {}) const;

    bool IsPersistent() const;
    std::filesystem::path File() const;

    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// One line per event, oldest first, without changing the file. A missing file prints that nothing
// was recorded yet. False (with the reason in the engine log) when the file cannot be read.
bool PrintEventLog(std::ostream& out, const std::filesystem::path& file);

}  // namespace sdk
