/*
 * Keeps events as rows of one SQLite table, with each event's parameters packed into a JSON text
 * column. Open picks the database behind the log: the file itself, a memory copy of a newer
 * version's file, or an empty memory database when neither works. Append, Read and Count then run
 * the same queries on whichever it is, under the mutex in Impl. PrintEventLog stands apart: it
 * opens the file for reading through its own connection and shares just the row reader with the
 * class.
 */
#include "sdk/EventLog.h"

#include "engine/core/Log.h"
#include "engine/data/ContentError.h"
#include "engine/data/DataDocument.h"
#include "engine/data/DataText.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/SqliteFile.h"

#include <fmt/format.h>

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

// Writes an array of [name, value] pairs, for example [["level",3],["mode","hard"]]. Unlike an
// object's keys, pairs keep the order given and allow a name to occur twice. ParamsFromJson is the
// inverse, so both must change together.
std::string ParamsToJson(const std::vector<EventParam>& params) {
    std::string list = "[";
    for (const EventParam& p : params) {
        if (list.size() > 1) list += ',';
        list += '[' + engine::DataText::Quote(p.name) + ',';
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    list += engine::DataText::Quote(v);
                else
                    list += engine::DataText::Number(v);
            },
            p.value);
        list += ']';
    }
    return list + ']';
}

// Text that does not parse, or is not an array, gives no parameters instead of an error. An
// element that is not a two-item pair with a text name is skipped while the others are kept.
std::vector<EventParam> ParamsFromJson(const std::string& text) {
    std::vector<EventParam> params;
    std::optional<engine::DataDocument> document;
    try {
        document.emplace(text, "event parameters");
    } catch (const engine::ContentError&) {
        return params;
    }
    engine::DataValue list = document->Root();
    if (!list.IsArray()) return params;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        engine::DataValue pair = list[i];
        if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsString()) continue;
        engine::DataValue v = pair[1];
        ParamValue value;
        // Tested before IsNumber so that a whole-number literal comes back as long long, while
        // other numbers become double.
        if (v.IsIntegerLiteral()) {
            value = static_cast<long long>(v.AsInteger());
        } else if (v.IsNumber()) {
            value = v.AsNumber();
        } else if (v.IsString()) {
            value = v.AsString();
        } else {
            value = v.ToText();
        }
        params.push_back({pair[0].AsString(), std::move(value)});
    }
    return params;
}

// The column order in both queries must match the ColumnInt and ColumnText indexes below. If a row
// fails, the events read before it are still returned and the reason goes to error, which may be
// null.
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

// The state behind the log. These methods take no lock themselves: EventLog's methods hold mutex
// while calling them, and the constructor needs none because no other thread has the object yet.
// persistent is true only while db is the file itself; file can also name a newer version's log
// whose events were copied into memory.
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

    // Returns no value on success. On a problem, file and persistent keep their old values, so the
    // caller has to follow up with OpenMemory, OpenNewer or another try.
    std::optional<SqliteFile::Problem> TryOpen(const std::filesystem::path& path) {
        auto problem = db.OpenFormatted(path, kFormat);
        if (!problem) {
            file = path;
            persistent = true;
        }
        return problem;
    }

    // Going back a version: the later version's events are copied into memory, where this run's join
    // them, and its file is left exactly as it is. An empty reason on success.
    std::string OpenNewer(const std::filesystem::path& path) {
        // Memory comes first, so that an early return still leaves a usable, empty log.
        OpenMemory();
        SqliteFile source;
        bool fresh = false;
        if (auto problem = source.OpenToRead(path, kFormat, fresh); problem && !problem->newer) return problem->reason;
        SqliteStatement from = source.Prepare(
            "SELECT id, recorded_at, service, kind, name, params FROM events ORDER BY id");
        // One transaction makes the copy all or nothing and spares SQLite a commit per row.
        if (!db.Exec("BEGIN")) return db.Error();
        SqliteStatement into = db.Prepare(
            "INSERT INTO events (id, recorded_at, service, kind, name, params) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        while (from.Next()) {
            // The ids are copied too. AUTOINCREMENT goes on from the largest id inserted, so after
            // a copy ending at 41 this run's first event becomes 42.
            into.BindInt(1, from.ColumnInt(0));
            for (int column = 1; column < 6; ++column) into.BindText(column + 1, from.ColumnText(column));
            if (!into.Run()) break;
        }
        std::string error = from.Failed() ? from.Error() : into.Failed() ? into.Error() : std::string();
        if (!error.empty()) {
            // The statement belongs to the connection being replaced, so it is released first.
            // Opening memory anew then discards the rows copied so far along with the open
            // transaction.
            into = {};
            OpenMemory();
            return error;
        }
        db.Exec("COMMIT");
        file = path;
        return {};
    }
};

EventLog::EventLog() : _impl(std::make_unique<Impl>()) {
    _impl->OpenMemory();
}

EventLog::EventLog(const std::filesystem::path& file) : EventLog() {
    Open(file);
}

EventLog::~EventLog() = default;

// Nothing here copies events from the database open before, so what was appended in memory earlier
// does not move into the file.
bool EventLog::Open(const std::filesystem::path& file) {
    std::lock_guard lock(_impl->mutex);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    auto problem = _impl->TryOpen(file);
    // Handled ahead of damage, so that a newer version's file cannot reach MoveAside.
    if (problem && problem->newer) {
        _impl->db.Close();
        std::string unreadable = _impl->OpenNewer(file);
        if (unreadable.empty())
            engine::Log::Warning("Event log {} was written by a newer version ({}); reading it without changing "
                                 "it, new events last only this run",
                                 file.string(), problem->reason);
        else
            engine::Log::Warning("Event log {} was written by a newer version and cannot be read ({}); it is "
                                 "kept as it is, events stay in memory for this run",
                                 file.string(), unreadable);
        return false;
    }
    if (problem && problem->damaged) {
        // Closed before the move so that our own connection no longer holds the file.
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
        // The path is free now, so this makes a new log. Its result replaces the first problem,
        // and the check below serves both this attempt and a first failure that was neither newer
        // nor damaged.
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
    // Done before locking, so the mutex is held just for the insert.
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
    bool fresh = false;
    if (auto problem = db.OpenToRead(file, kFormat, fresh)) {
        if (!problem->newer) {
            engine::Log::Error("Event log {}: {}", file.string(), problem->reason);
            return false;
        }
        engine::Log::Warning("Event log {} was written by a newer version ({}); listing what it holds",
                             file.string(), problem->reason);
    }
    std::string error;
    // When fresh is set the query is skipped, so the list stays empty and the last line reads 0
    // events.
    auto events = fresh ? std::vector<LoggedEvent>() : ReadEvents(db, {}, &error);
    if (!error.empty()) {
        engine::Log::Error("Event log {}: could not be read ({})", file.string(), error);
        return false;
    }
    for (const LoggedEvent& e : events) {
        // The id is right-aligned to 6 places, service and kind are padded to 18 and 14; longer
        // values are printed whole and push the rest along.
        std::string line =
            fmt::format("{:>6}  {}  {:<18} {:<14} {}", e.id, e.recordedAt, e.service, e.kind, e.name);
        for (const EventParam& p : e.params) {
            std::visit(
                [&](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                        // Quoted, so that a text with spaces, or the text "3" beside the number 3,
                        // stays recognisable.
                        line += fmt::format(" {}={}", p.name, engine::DataText::Quote(v));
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
