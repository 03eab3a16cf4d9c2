#include "sdk/EventLog.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <mutex>
#include <optional>
#include <ostream>
#include <system_error>

namespace sdk {

namespace {

constexpr int kApplicationId = 0x525A4C45;  // "RZLE": tells our event log from any other SQLite file
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 200;

// Compared verbatim with the stored schema, so keep this text stable once shipped.
constexpr const char* kCreateTable =
    "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, recorded_at TEXT NOT NULL, "
    "service TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)";

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

std::string Column(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    int size = sqlite3_column_bytes(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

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

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Prepared, bound and stepped to its end; every value goes in as a parameter.
class Query {
public:
    Query(sqlite3* db, const char* sql) : _db(db) {
        sqlite3_stmt* raw = nullptr;
        _rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        _statement.reset(raw);
    }
    bool Ok() const { return _rc == SQLITE_OK || _rc == SQLITE_ROW || _rc == SQLITE_DONE; }
    void Bind(int index, std::string_view text) {
        if (Ok())
            _rc = sqlite3_bind_text(_statement.get(), index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    // True while rows come; check Ok() after the last.
    bool Next() {
        if (!Ok() || _rc == SQLITE_DONE) return false;
        _rc = sqlite3_step(_statement.get());
        return _rc == SQLITE_ROW;
    }
    sqlite3_stmt* Get() const { return _statement.get(); }
    int Code() const { return _rc; }
    std::string Error() const { return sqlite3_errmsg(_db); }

private:
    sqlite3* _db;
    Statement _statement;
    int _rc = SQLITE_OK;
};

std::optional<std::string> SingleText(sqlite3* db, const char* sql, int* code = nullptr) {
    Query q(db, sql);
    bool row = q.Next();
    if (code) *code = q.Code();
    if (!row) return std::nullopt;
    return Column(q.Get(), 0);
}

struct Problem {
    std::string why;
    bool damaged = false;  // the file itself is bad (not merely busy or unreadable): move it aside
};

// What is wrong with an open file, or nullopt when it is ours (or empty, ready to become ours).
std::optional<Problem> Inspect(sqlite3* db, bool& fresh) {
    int code = SQLITE_OK;
    auto check = SingleText(db, "PRAGMA quick_check(1)", &code);
    if (!check) {
        int primary = code & 0xff;
        return Problem{sqlite3_errmsg(db), primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT};
    }
    if (*check != "ok") return Problem{"integrity check failed: " + *check, true};
    fresh = SingleText(db, "SELECT count(*) FROM sqlite_schema").value_or("0") == "0";
    if (fresh) return std::nullopt;
    if (SingleText(db, "PRAGMA application_id").value_or("") != std::to_string(kApplicationId))
        return Problem{"not an event log", true};
    if (SingleText(db, "PRAGMA user_version").value_or("") != std::to_string(kSchemaVersion))
        return Problem{"unknown schema version", true};
    if (SingleText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'events'")
            .value_or("") != kCreateTable)
        return Problem{"table events is missing or has unexpected columns", true};
    return std::nullopt;
}

std::vector<LoggedEvent> ReadEvents(sqlite3* db, std::string_view service, std::string* error) {
    std::vector<LoggedEvent> out;
    Query q(db, service.empty()
                    ? "SELECT id, recorded_at, service, kind, name, params FROM events ORDER BY id"
                    : "SELECT id, recorded_at, service, kind, name, params FROM events WHERE service = ?1 "
                      "ORDER BY id");
    if (!service.empty()) q.Bind(1, service);
    while (q.Next()) {
        LoggedEvent e;
        e.id = sqlite3_column_int64(q.Get(), 0);
        e.recordedAt = Column(q.Get(), 1);
        e.service = Column(q.Get(), 2);
        e.kind = Column(q.Get(), 3);
        e.name = Column(q.Get(), 4);
        e.params = ParamsFromJson(Column(q.Get(), 5));
        out.push_back(std::move(e));
    }
    if (!q.Ok() && error) *error = q.Error();
    return out;
}

}  // namespace

struct EventLog::Impl {
    mutable std::mutex mutex;
    std::filesystem::path file;
    bool persistent = false;
    Database db;

    // An in-memory database behaves exactly as the file would.
    bool OpenMemory() {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        db.reset(raw);
        file.clear();
        persistent = false;
        return sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    std::optional<std::string> TryOpen(const std::filesystem::path& path, bool& damaged) {
        damaged = false;
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) return std::string(db ? sqlite3_errmsg(db.get()) : "out of memory");
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        bool fresh = false;
        if (auto problem = Inspect(db.get(), fresh)) {
            damaged = problem->damaged;
            return problem->why;
        }
        sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                     nullptr);
        if (fresh) {
            std::string create =
                fmt::format("BEGIN; {}; PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT",
                            kCreateTable, kApplicationId, kSchemaVersion);
            if (sqlite3_exec(db.get(), create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                return std::string(sqlite3_errmsg(db.get()));
        }
        file = path;
        persistent = true;
        return std::nullopt;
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
    bool damaged = false;
    auto why = _impl->TryOpen(file, damaged);
    if (why && damaged) {
        _impl->db.reset();
        std::filesystem::path aside = file;
        aside += ".damaged-" + Stamp();
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            engine::Log::Error("Event log {}: {}; could not move it aside ({}), keeping events in memory",
                               file.string(), *why, ec.message());
            _impl->OpenMemory();
            return false;
        }
        engine::Log::Warning("Event log {}: {}; moved it to {} and started a new one", file.string(), *why,
                             aside.string());
        why = _impl->TryOpen(file, damaged);
    }
    if (why) {
        engine::Log::Error("Event log {}: cannot be opened ({}), keeping events in memory", file.string(),
                           *why);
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
    Query q(_impl->db.get(),
            "INSERT INTO events (recorded_at, service, kind, name, params) VALUES (?1, ?2, ?3, ?4, ?5)");
    q.Bind(1, at);
    q.Bind(2, service);
    q.Bind(3, kind);
    q.Bind(4, name);
    q.Bind(5, json);
    q.Next();
    if (q.Code() != SQLITE_DONE) {
        engine::Log::Error("Event log {}: could not record {} {} ({})", _impl->file.string(), service, name,
                           q.Error());
        return false;
    }
    return true;
}

std::vector<LoggedEvent> EventLog::Read(std::string_view service) const {
    std::lock_guard lock(_impl->mutex);
    std::string error;
    auto events = ReadEvents(_impl->db.get(), service, &error);
    if (!error.empty())
        engine::Log::Error("Event log {}: could not be read ({})", _impl->file.string(), error);
    return events;
}

int EventLog::Count(std::string_view service) const {
    std::lock_guard lock(_impl->mutex);
    Query q(_impl->db.get(), service.empty() ? "SELECT count(*) FROM events"
                                             : "SELECT count(*) FROM events WHERE service = ?1");
    if (!service.empty()) q.Bind(1, service);
    return q.Next() ? sqlite3_column_int(q.Get(), 0) : 0;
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
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
        engine::Log::Error("Event log {}: cannot be opened ({})", file.string(),
                           db ? sqlite3_errmsg(db.get()) : "");
        return false;
    }
    bool fresh = false;
    if (auto problem = Inspect(db.get(), fresh)) {
        engine::Log::Error("Event log {}: {}", file.string(), problem->why);
        return false;
    }
    std::string error;
    auto events = fresh ? std::vector<LoggedEvent>() : ReadEvents(db.get(), {}, &error);
    if (!error.empty()) {
        engine::Log::Error("Event log {}: could not be read ({})", file.string(), error);
        return false;
    }
    for (const LoggedEvent& e : events) {
        std::string line =
            fmt::format("{:>6}  {}  {:<14} {:<14} {}", e.id, e.recordedAt, e.service, e.kind, e.name);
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
