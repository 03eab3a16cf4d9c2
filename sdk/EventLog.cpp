#include "sdk/EventLog.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/SqliteFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <ostream>
#include <system_error>

namespace sdk {

namespace {

// Compared verbatim with the stored schema, so keep this text stable once shipped.
constexpr const char* kCreateTable =
    "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, recorded_at TEXT NOT NULL, "
    "service TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)";

// Application id "RZLE" tells our event log from any other SQLite file.
constexpr engine::SqliteFile::Format kFormat{0x525A4C45, 1, "events", kCreateTable, "an event log"};

using engine::SqliteFile;
using engine::SqliteStatement;

std::string ParamsToJson(const std::vector<EventParam>& params) {
    nlohmann::json list = nlohmann::json::array();
    for (const EventParam& p : params) {
        nlohmann::json value;
        std::visit([&](const auto& v) { value = v; }, p.value);
        list.push_back(nlohmann::json::array({p.name, value}));
    }
    return list.dump();
}

std::vector<EventParam> ParamsFromJson(const std::string& text) {
    std::vector<EventParam> params;
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) return params;
    for (const auto& pair : list) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) continue;
        const auto& v = pair[1];
        ParamValue value;
        if (v.is_number_integer()) {
            value = v.get<long long>();
        } else if (v.is_number()) {
            value = v.get<double>();
        } else if (v.is_string()) {
            value = v.get<std::string>();
        } else {
            value = v.dump();
        }
        params.push_back({pair[0].get<std::string>(), std::move(value)});
    }
    return params;
}

std::vector<LoggedEvent> ReadEvents(SqliteFile& db, std::string_view service, std::string* error) {
    std::vector<LoggedEvent> out;
    SqliteStatement q =
        db.Prepare(service.empty()
                       ? "SELECT id, recorded_at, service, kind, name, params FROM events ORDER BY id"
                       : "SELECT id, recorded_at, service, kind, name, params FROM events WHERE service = ?1 "
                         "ORDER BY id");
    if (!service.empty()) q.BindText(1, service);
    while (q.Next()) {
        LoggedEvent e;
        e.id = q.ColumnInt(0);
        e.recordedAt = q.ColumnText(1);
        e.service = q.ColumnText(2);
        e.kind = q.ColumnText(3);
        e.name = q.ColumnText(4);
        e.params = ParamsFromJson(q.ColumnText(5));
        out.push_back(std::move(e));
    }
    if (q.Failed() && error) *error = q.Error();
    return out;
}

}  // namespace

struct EventLog::Impl {
    mutable std::mutex mutex;
    std::filesystem::path file;
    bool persistent = false;
    SqliteFile db;

    // An in-memory database behaves exactly as the file would.
    bool OpenMemory() {
        file.clear();
        persistent = false;
        return db.OpenInMemory() && db.Exec(kCreateTable);
    }

    std::optional<SqliteFile::Problem> TryOpen(const std::filesystem::path& path) {
        auto problem = db.OpenFormatted(path, kFormat);
        if (!problem) {
            file = path;
            persistent = true;
        }
        return problem;
    }
};

EventLog::EventLog() : _impl(std::make_unique<Impl>()) {
    _impl->OpenMemory();
}

EventLog::EventLog(const std::filesystem::path& file) : EventLog() {
    Open(file);
}

EventLog::~EventLog() = default;

bool EventLog::Open(const std::filesystem::path& file) {
    std::lock_guard lock(_impl->mutex);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    auto problem = _impl->TryOpen(file);
    if (problem && problem->damaged) {
        _impl->db.Close();
        SqliteFile::MovedAside moved = SqliteFile::MoveAside(file);
        if (!moved.Ok()) {
            std::string why = moved.error.empty() ? fmt::format("could not clear {}", moved.leftover.string())
                                                  : moved.error;
            engine::Log::Error("Event log {}: {}; could not move it aside ({}), keeping events in memory",
                               file.string(), problem->reason, why);
            _impl->OpenMemory();
            return false;
        }
        engine::Log::Warning("Event log {}: {}; moved it to {} and started a new one", file.string(),
                             problem->reason, moved.target.string());
        problem = _impl->TryOpen(file);
    }
    if (problem) {
        engine::Log::Error("Event log {}: cannot be opened ({}), keeping events in memory", file.string(),
                           problem->reason);
        _impl->OpenMemory();
        return false;
    }
    return true;
}

void EventLog::OpenInMemory() {
    std::lock_guard lock(_impl->mutex);
    _impl->OpenMemory();
}

bool EventLog::Append(std::string_view service, std::string_view kind, std::string_view name,
                      const std::vector<EventParam>& params) {
    std::string at = engine::WallClock::FormatDateTime(engine::WallClock::Now());
    std::string json = ParamsToJson(params);
    std::lock_guard lock(_impl->mutex);
    SqliteStatement q = _impl->db.Prepare(
        "INSERT INTO events (recorded_at, service, kind, name, params) VALUES (?1, ?2, ?3, ?4, ?5)");
    q.BindText(1, at);
    q.BindText(2, service);
    q.BindText(3, kind);
    q.BindText(4, name);
    q.BindText(5, json);
    if (!q.Run()) {
        engine::Log::Error("Event log {}: could not record {} {} ({})", _impl->file.string(), service, name,
                           q.Error());
        return false;
    }
    return true;
}

std::vector<LoggedEvent> EventLog::Read(std::string_view service) const {
    std::lock_guard lock(_impl->mutex);
    std::string error;
    auto events = ReadEvents(_impl->db, service, &error);
    if (!error.empty())
        engine::Log::Error("Event log {}: could not be read ({})", _impl->file.string(), error);
    return events;
}

int EventLog::Count(std::string_view service) const {
    std::lock_guard lock(_impl->mutex);
    SqliteStatement q = _impl->db.Prepare(service.empty() ? "SELECT count(*) FROM events"
                                                          : "SELECT count(*) FROM events WHERE service = ?1");
    if (!service.empty()) q.BindText(1, service);
    return q.Next() ? static_cast<int>(q.ColumnInt(0)) : 0;
}

bool EventLog::IsPersistent() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->persistent;
}

std::filesystem::path EventLog::File() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->file;
}

std::filesystem::path EventLog::FileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "events.db";
}

bool PrintEventLog(std::ostream& out, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        out << "No events recorded yet (" << file.string() << ")\n";
        return true;
    }
    SqliteFile db;
    if (!db.Open(file, true)) {
        engine::Log::Error("Event log {}: cannot be opened ({})", file.string(), db.Error());
        return false;
    }
    bool fresh = false;
    if (auto problem = db.CheckFormat(kFormat, fresh)) {
        engine::Log::Error("Event log {}: {}", file.string(), problem->reason);
        return false;
    }
    std::string error;
    auto events = fresh ? std::vector<LoggedEvent>() : ReadEvents(db, {}, &error);
    if (!error.empty()) {
        engine::Log::Error("Event log {}: could not be read ({})", file.string(), error);
        return false;
    }
    for (const LoggedEvent& e : events) {
        std::string line =
            fmt::format("{:>6}  {}  {:<18} {:<14} {}", e.id, e.recordedAt, e.service, e.kind, e.name);
        for (const EventParam& p : e.params) {
            std::visit(
                [&](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                        line += fmt::format(" {}={}", p.name, nlohmann::json(v).dump());
                    } else {
                        line += fmt::format(" {}={}", p.name, v);
                    }
                },
                p.value);
        }
        out << line << '\n';
    }
    out << events.size() << (events.size() == 1 ? " event" : " events") << " in " << file.string() << '\n';
    return true;
}

}  // namespace sdk
