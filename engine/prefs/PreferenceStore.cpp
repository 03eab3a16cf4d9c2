#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <variant>

namespace engine {

namespace {

constexpr int kApplicationId = 0x525A4C50;  // "RZLP": tells our file from any other SQLite file
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 200;  // another process holding the file: fail the write, don't hang

// Compared verbatim with the stored schema, so keep this text stable once shipped.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (name TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, "
    "CHECK ((kind = 1 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) "
    "OR (kind = 2 AND typeof(value) IN ('real', 'null')) "
    "OR (kind = 3 AND typeof(value) = 'text'))) WITHOUT ROWID";

// Variant index + 1 is the stored kind. SQLite keeps NaN as NULL, so a NULL float reads as NaN.
using Value = std::variant<int, float, std::string>;

const char* KindName(size_t index) {
    static const char* const names[] = {"int", "float", "string"};
    return names[index];
}

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path p = file;
    p += std::string(suffix);
    return p;
}

// Whole text, embedded zero bytes included.
std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    int size = sqlite3_column_bytes(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

// SQLite's reports may span lines; the log keeps one line per event.
std::string OneLine(std::string text) {
    constexpr size_t kMax = 200;
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

// Why a file could not be opened; damage means the file is to be moved aside.
struct OpenFailure {
    bool damaged = false;
    std::string reason;
};

}  // namespace

struct PreferenceStore::Impl {
    mutable std::mutex mutex;
    std::filesystem::path file;
    Database db;  // null in memory
    Statement upsert;
    Statement eraseOne;
    Statement eraseAll;
    std::map<std::string, Value, std::less<>> values;  // mirrors the file; changed only after a commit

    void Close() {
        upsert.reset();
        eraseOne.reset();
        eraseAll.reset();
        db.reset();
        file.clear();
        values.clear();
    }

    std::string Error() const { return db ? sqlite3_errmsg(db.get()) : "no database"; }

    OpenFailure Failure(int code, std::string_view what) const {
        if (IsDamage(code)) return {true, OneLine(Error())};
        return {false, OneLine(fmt::format("{}: {}", what, Error()))};
    }

    bool Exec(const char* sql) { return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // Runs a statement that yields one integer or text cell.
    std::optional<OpenFailure> QueryOne(const char* sql, std::variant<int, std::string>& out) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr);
        Statement s(raw);
        if (rc != SQLITE_OK) return Failure(rc, sql);
        rc = sqlite3_step(s.get());
        if (rc == SQLITE_DONE) {
            out = std::string();
            return std::nullopt;
        }
        if (rc != SQLITE_ROW) return Failure(rc, sql);
        if (sqlite3_column_type(s.get(), 0) == SQLITE_INTEGER) {
            out = sqlite3_column_int(s.get(), 0);
        } else {
            out = ColumnText(s.get(), 0);
        }
        return std::nullopt;
    }

    std::optional<OpenFailure> Prepare(const char* sql, Statement& into) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr);
        into.reset(raw);
        if (rc != SQLITE_OK) return Failure(rc, sql);
        return std::nullopt;
    }

    // Opens the file and checks it is a readable store of ours, writing nothing before the checks
    // pass, so a damaged file and its log are left byte for byte as they were.
    std::optional<OpenFailure> TryOpen(const std::filesystem::path& path) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) return Failure(rc, "open");
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        // Closing would otherwise copy the log into the file, changing a damaged file we keep.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        // Structure only: a row breaking the value rules is reported and skipped by Load, so one bad
        // value does not cost the player every other one.
        std::variant<int, std::string> cell;
        if (!Exec("PRAGMA ignore_check_constraints = ON")) return Failure(sqlite3_errcode(db.get()), "check");
        if (auto f = QueryOne("PRAGMA quick_check(1)", cell)) return f;
        if (auto* text = std::get_if<std::string>(&cell); !text || *text != "ok") {
            return OpenFailure{true, "integrity check failed: " + OneLine(text ? *text : std::string("?"))};
        }
        if (!Exec("PRAGMA ignore_check_constraints = OFF"))
            return Failure(sqlite3_errcode(db.get()), "check");
        if (auto f = QueryOne("SELECT count(*) FROM sqlite_schema", cell)) return f;
        bool fresh = std::get<int>(cell) == 0;
        if (!fresh) {
            if (auto f = QueryOne("PRAGMA application_id", cell)) return f;
            if (std::get<int>(cell) != kApplicationId) return OpenFailure{true, "not a preferences file"};
            if (auto f = QueryOne("PRAGMA user_version", cell)) return f;
            if (int version = std::get<int>(cell); version != kSchemaVersion) {
                return OpenFailure{true, fmt::format("unknown schema version {}", version)};
            }
            if (auto f =
                    QueryOne("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", cell)) {
                return f;
            }
            if (std::get<std::string>(cell) != kCreateTable) {
                return OpenFailure{true, "table prefs is missing or has unexpected columns"};
            }
        }

        if (auto f = QueryOne("PRAGMA journal_mode = WAL", cell)) return f;
        if (auto* mode = std::get_if<std::string>(&cell); !mode || *mode != "wal") {
            Log::Warning("Preferences file {}: write-ahead log unavailable, using the rollback journal",
                         path.string());
        }
        if (!Exec("PRAGMA synchronous = NORMAL")) return Failure(sqlite3_errcode(db.get()), "synchronous");
        if (fresh) {
            std::string create =
                fmt::format("BEGIN; {}; PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT",
                            kCreateTable, kApplicationId, kSchemaVersion);
            if (!Exec(create.c_str())) {
                OpenFailure f = Failure(sqlite3_errcode(db.get()), "create");
                Exec("ROLLBACK");
                return f;
            }
        }

        if (auto f = Prepare("INSERT OR REPLACE INTO prefs (name, kind, value) VALUES (?1, ?2, ?3)", upsert))
            return f;
        if (auto f = Prepare("DELETE FROM prefs WHERE name = ?1", eraseOne)) return f;
        if (auto f = Prepare("DELETE FROM prefs", eraseAll)) return f;
        if (auto f = Load(path)) return f;
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return std::nullopt;
    }

    std::optional<OpenFailure> Load(const std::filesystem::path& path) {
        Statement s;
        if (auto f = Prepare("SELECT name, kind, value FROM prefs", s)) return f;
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            std::string key = ColumnText(s.get(), 0);
            int kind = sqlite3_column_int(s.get(), 1);
            int type = sqlite3_column_type(s.get(), 2);
            std::optional<Value> value;
            if (kind == 1 && type == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(s.get(), 2);
                if (v >= INT32_MIN && v <= INT32_MAX) value = static_cast<int>(v);
            } else if (kind == 2 && type == SQLITE_NULL) {
                value = std::nanf("");
            } else if (kind == 2 && type == SQLITE_FLOAT) {
                double v = sqlite3_column_double(s.get(), 2);
                if (!std::isfinite(v) || std::fabs(v) <= FLT_MAX) value = static_cast<float>(v);
            } else if (kind == 3 && type == SQLITE_TEXT) {
                value = ColumnText(s.get(), 2);
            }
            if (!value) {
                Log::Error("Preferences file {}: key \"{}\" holds no valid {}; it reads as the default",
                           path.string(), key,
                           kind >= 1 && kind <= 3 ? KindName(static_cast<size_t>(kind - 1)) : "value");
                continue;
            }
            values.insert_or_assign(std::move(key), std::move(*value));
        }
        if (rc != SQLITE_DONE) return Failure(rc, "read");
        return std::nullopt;
    }

    // Moves the damaged file and its journal files aside under one free name; logs the outcome.
    bool MoveAside(const std::filesystem::path& path, const std::string& reason) {
        std::string base = path.string() + ".damaged-" + LocalStamp();
        std::filesystem::path target = base;
        std::error_code ec;
        for (int n = 2;
             std::filesystem::exists(target, ec) || std::filesystem::exists(WithSuffix(target, "-wal"), ec);
             ++n) {
            target = base + "-" + std::to_string(n);
        }
        std::filesystem::rename(path, target, ec);
        if (ec) {
            Log::Error(
                "Preferences file {} is damaged ({}) and could not be moved to {}: {}; keeping preferences "
                "in memory for this run",
                path.string(), reason, target.string(), ec.message());
            return false;
        }
        // A stale log left beside a fresh file would be replayed into it, so it must go too.
        for (std::string_view suffix : {"-wal", "-shm"}) {
            std::filesystem::path from = WithSuffix(path, suffix);
            if (!std::filesystem::exists(from, ec)) continue;
            std::filesystem::rename(from, WithSuffix(target, suffix), ec);
            if (ec && !std::filesystem::remove(from, ec)) {
                Log::Error(
                    "Preferences file {} is damaged ({}); moved it to {} but could not clear {}; keeping "
                    "preferences in memory for this run",
                    path.string(), reason, target.string(), from.string());
                return false;
            }
        }
        Log::Error("Preferences file {} is damaged ({}); moved it to {} and starting with empty preferences",
                   path.string(), reason, target.string());
        return true;
    }

    bool Open(const std::filesystem::path& path) {
        Close();
        if (path.empty()) {
            Log::Error("Preferences: no file given; keeping preferences in memory for this run");
            return false;
        }
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            Log::Error(
                "Preferences: cannot create folder {} for {}: {}; keeping preferences in memory for this run",
                path.parent_path().string(), path.string(), ec.message());
            return false;
        }
        std::optional<OpenFailure> failure = TryOpen(path);
        if (failure && failure->damaged) {
            Close();
            if (!MoveAside(path, failure->reason)) return false;
            failure = TryOpen(path);
        }
        if (failure) {
            Close();
            Log::Error(
                "Preferences file {} cannot be opened ({}); keeping preferences in memory for this run",
                path.string(), failure->reason);
            return false;
        }
        file = path;
        return true;
    }

    // Runs a prepared write as its own transaction. On failure logs what was lost and where.
    template <typename... Args>
    bool Write(sqlite3_stmt* s, fmt::format_string<Args...> what, Args&&... args) {
        int rc = sqlite3_step(s);
        std::string error = rc == SQLITE_DONE ? std::string() : Error();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE) return true;
        Log::Error("Preferences file {}: could not {}: {}", file.string(),
                   fmt::format(what, std::forward<Args>(args)...), error);
        return false;
    }

    bool Set(std::string_view key, Value value) {
        std::lock_guard lock(mutex);
        if (db) {
            sqlite3_stmt* s = upsert.get();
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 2, static_cast<int>(value.index()) + 1);
            if (auto* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&value)) {
                sqlite3_bind_double(s, 3, *f);
            } else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
            if (!Write(s, "save {} \"{}\"", KindName(value.index()), key)) return false;
        }
        auto it = values.find(key);
        if (it != values.end()) {
            it->second = std::move(value);
        } else {
            values.emplace(std::string(key), std::move(value));
        }
        return true;
    }

    template <typename T>
    std::optional<T> Get(std::string_view key) const {
        std::lock_guard lock(mutex);
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return std::nullopt;
    }
};

PreferenceStore::PreferenceStore() : _impl(std::make_unique<Impl>()) {}

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : PreferenceStore() {
    Open(file);
}

PreferenceStore::~PreferenceStore() {
    std::lock_guard lock(_impl->mutex);
    _impl->Close();
}

bool PreferenceStore::Open(const std::filesystem::path& file) {
    std::lock_guard lock(_impl->mutex);
    return _impl->Open(file);
}

void PreferenceStore::OpenInMemory() {
    std::lock_guard lock(_impl->mutex);
    _impl->Close();
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
    return _impl->Get<int>(key).value_or(def);
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    return _impl->Get<float>(key).value_or(def);
}

std::string PreferenceStore::GetString(std::string_view key, std::string def) const {
    if (auto v = _impl->Get<std::string>(key)) return std::move(*v);
    return def;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return _impl->Set(key, value);
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    return _impl->Set(key, value);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return _impl->Set(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_impl->mutex);
    return _impl->values.find(key) != _impl->values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_impl->mutex);
    auto it = _impl->values.find(key);
    if (_impl->db) {
        sqlite3_stmt* s = _impl->eraseOne.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (!_impl->Write(s, "delete \"{}\"", key)) return;
    }
    if (it != _impl->values.end()) _impl->values.erase(it);
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(_impl->mutex);
    if (_impl->db && !_impl->Write(_impl->eraseAll.get(), "delete all keys")) return;
    _impl->values.clear();
}

bool PreferenceStore::Save() {
    std::lock_guard lock(_impl->mutex);
    if (!_impl->db) return true;
    // TRUNCATE: copy the log into the file, sync both and empty the log, so the file alone holds it all.
    int rc =
        sqlite3_wal_checkpoint_v2(_impl->db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("Preferences file {}: could not flush to disk: {}", _impl->file.string(), _impl->Error());
        return false;
    }
    return true;
}

bool PreferenceStore::IsPersistent() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->db != nullptr;
}

std::filesystem::path PreferenceStore::File() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->file;
}

}  // namespace engine
