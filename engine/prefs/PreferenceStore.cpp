#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/SqliteFile.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <variant>

namespace engine {

namespace {

// Compared verbatim with the stored schema, so keep this text stable once shipped.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (name TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, "
    "CHECK ((kind = 1 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) "
    "OR (kind = 2 AND typeof(value) IN ('real', 'null')) "
    "OR (kind = 3 AND typeof(value) = 'text'))) WITHOUT ROWID";

// Application id "RZLP" tells our file from any other SQLite file.
constexpr SqliteFile::Format kFormat{0x525A4C50, 1, "prefs", kCreateTable, "a preferences file"};

// Variant index + 1 is the stored kind. SQLite keeps NaN as NULL, so a NULL float reads as NaN.
using Value = std::variant<int, float, std::string>;

// The index counts from 0 while the stored kind counts from 1, so kind 2 is index 1, "float".
// There is no range check here: callers must pass 0 to 2.
const char* KindName(size_t index) {
    static const char* const names[] = {"int", "float", "string"};
    return names[index];
}

using Problem = SqliteFile::Problem;

}  // namespace

struct PreferenceStore::Impl {
    mutable std::mutex mutex;
    std::filesystem::path file;
    SqliteFile db;  // closed in memory
    SqliteStatement upsert;
    SqliteStatement eraseOne;
    SqliteStatement eraseAll;
    std::map<std::string, Value, std::less<>> values;  // mirrors the file; changed only after a commit
    // The file was read but cannot be written (a full or read-only disk, or a newer version's file):
    // the values live here for the run, and unless the file is newer each Save tries the disk again.
    bool readOnly = false;
    bool newer = false;
    bool unsaved = false;  // changes since the file was last written

    void Close() {
        CloseFile();
        file.clear();
        values.clear();
        readOnly = newer = unsaved = false;
    }

    void CloseFile() {
        upsert = {};
        eraseOne = {};
        eraseAll = {};
        db.Close();
    }

    // Reads the file without writing a byte of it, then lets it go. A newer version's file is read
    // as far as its rows are still ours.
    std::optional<Problem> ReadOnly(const std::filesystem::path& path, bool newerFile) {
        values.clear();
        bool fresh = false;
        std::optional<Problem> problem = db.OpenToRead(path, kFormat, fresh);
        if (problem && !(newerFile && problem->newer)) {
            CloseFile();
            return problem;
        }
        problem = Load(path);
        CloseFile();
        if (problem) values.clear();
        return problem;
    }

    // Switches to keeping values in memory over a file that was read; said once, in one line.
    void EnterReadOnly(const std::filesystem::path& path, const std::string& reason) {
        CloseFile();
        file = path;
        readOnly = true;
        if (newer) {
            Log::Warning(
                "Preferences file {} was written by a newer version ({}); reading it without changing it, "
                "new changes last only this run",
                path.string(), reason);
        } else {
            Log::Warning(
                "Preferences file {} cannot be written ({}); showing what it holds, keeping new changes in "
                "memory and trying the disk again at each save",
                path.string(), reason);
        }
    }

    // Back on a writable disk: the file takes every value of the run in one transaction.
    bool Retry() {
        auto kept = values;
        std::optional<Problem> problem = TryOpen(file);
        values = std::move(kept);
        if (problem) {
            CloseFile();
            return false;
        }
        if (unsaved && !WriteAll()) {
            CloseFile();
            return false;
        }
        readOnly = unsaved = false;
        Log::Info("Preferences file {} can be written again; saved this run's changes", file.string());
        return true;
    }

    bool WriteAll() {
        if (!db.Exec("BEGIN IMMEDIATE")) return false;
        bool ok = eraseAll.Run();
        for (auto it = values.begin(); ok && it != values.end(); ++it) {
            BindUpsert(it->first, it->second);
            ok = upsert.Run();
        }
        if (ok && db.Exec("COMMIT")) return true;
        db.Exec("ROLLBACK");
        return false;
    }

    void BindUpsert(std::string_view key, const Value& value) {
        SqliteStatement& s = upsert;
        s.BindText(1, key);
        s.BindInt(2, static_cast<int>(value.index()) + 1);
        if (auto* i = std::get_if<int>(&value)) {
            s.BindInt(3, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            s.BindDouble(3, *f);
        } else {
            s.BindText(3, std::get<std::string>(value));
        }
    }

    // An empty result means success, so callers read "if (auto f = ...)" as "if this failed".
    std::optional<Problem> Prepare(const char* sql, SqliteStatement& into) {
        into = db.Prepare(sql);
        if (into.Failed()) return SqliteFile::Failure(into, sql);
        return std::nullopt;
    }

    // A damaged file and its log are left byte for byte as they were (see OpenFormatted).
    std::optional<Problem> TryOpen(const std::filesystem::path& path) {
        // The callback runs as the last check of OpenFormatted, so a statement that won't prepare
        // or a table that won't load fails the whole opening.
        return db.OpenFormatted(path, kFormat, [&]() -> std::optional<Problem> {
            if (!db.UsesWriteAheadLog()) {
                Log::Warning("Preferences file {}: write-ahead log unavailable, using the rollback journal",
                             path.string());
            }
            // The name is the primary key, so setting a key again replaces its row, kind included.
            // That is how a key can change type.
            if (auto f =
                    Prepare("INSERT OR REPLACE INTO prefs (name, kind, value) VALUES (?1, ?2, ?3)", upsert))
                return f;
            if (auto f = Prepare("DELETE FROM prefs WHERE name = ?1", eraseOne)) return f;
            if (auto f = Prepare("DELETE FROM prefs", eraseAll)) return f;
            return Load(path);
        });
    }

    // A row breaking the value rules is reported and skipped, so one bad value does not cost the
    // player every other one.
    std::optional<Problem> Load(const std::filesystem::path& path) {
        SqliteStatement s = db.Prepare("SELECT name, kind, value FROM prefs");
        while (s.Next()) {
            std::string key = s.ColumnText(0);
            int64_t kind = s.ColumnInt(1);
            SqliteStatement::Type type = s.ColumnType(2);
            std::optional<Value> value;
            // The declared kind and the type SQLite really stored must agree. CheckFormat switches
            // the CHECK rules off for its integrity test, so a row that breaks them can get this
            // far.
            if (kind == 1 && type == SqliteStatement::Type::Integer) {
                int64_t v = s.ColumnInt(2);
                // The range is tested on 64 bits before narrowing: 2147483648 is a valid SQLite
                // integer but no int, so value stays empty and the row is skipped.
                if (v >= INT32_MIN && v <= INT32_MAX) value = static_cast<int>(v);
            } else if (kind == 2 && type == SqliteStatement::Type::Null) {
                value = std::nanf("");
            } else if (kind == 2 && type == SqliteStatement::Type::Float) {
                double v = s.ColumnDouble(2);
                // A finite double beyond FLT_MAX, such as 1e39, is refused because converting it
                // to float is undefined. Infinities pass and stay infinite.
                if (!std::isfinite(v) || std::fabs(v) <= FLT_MAX) value = static_cast<float>(v);
            } else if (kind == 3 && type == SqliteStatement::Type::Text) {
                value = s.ColumnText(2);
            }
            if (!value) {
                // The kind test guards the KindName lookup: kind 1 logs "int", while an unknown
                // kind such as 7 logs plain "value".
                Log::Error("Preferences file {}: key \"{}\" holds no valid {}; it reads as the default",
                           path.string(), key,
                           kind >= 1 && kind <= 3 ? KindName(static_cast<size_t>(kind - 1)) : "value");
                continue;
            }
            values.insert_or_assign(std::move(key), std::move(*value));
        }
        // The loop also ends on a read error, so this check keeps a partly read table from passing
        // as a complete one.
        if (s.Failed()) return SqliteFile::Failure(s, "read");
        return std::nullopt;
    }

    // Moves the damaged file and its journal files aside under one free name; logs the outcome.
    bool MoveAside(const std::filesystem::path& path, const std::string& reason) {
        SqliteFile::MovedAside moved = SqliteFile::MoveAside(path);
        if (!moved.error.empty()) {
            Log::Error(
                "Preferences file {} is damaged ({}) and could not be moved to {}: {}; keeping preferences "
                "in memory for this run",
                path.string(), reason, moved.target.string(), moved.error);
            return false;
        }
        // A log left under the old name would be replayed into a new file there, so false stops
        // Open from creating one.
        if (!moved.leftover.empty()) {
            Log::Error(
                "Preferences file {} is damaged ({}); moved it to {} but could not clear {}; keeping "
                "preferences in memory for this run",
                path.string(), reason, moved.target.string(), moved.leftover.string());
            return false;
        }
        Log::Error("Preferences file {} is damaged ({}); moved it to {} and starting with empty preferences",
                   path.string(), reason, moved.target.string());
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
        std::optional<Problem> failure = TryOpen(path);
        if (failure && failure->newer) {
            Close();
            newer = true;
            if (auto unreadable = ReadOnly(path, true)) {
                Log::Warning("Preferences file {} was written by a newer version and cannot be read ({}); "
                             "it is kept as it is, preferences stay in memory for this run",
                             path.string(), unreadable->reason);
                newer = false;
                return false;
            }
            EnterReadOnly(path, failure->reason);
            return false;
        }
        if (failure && !failure->damaged && std::filesystem::exists(path, ec)) {
            // A full or read-only disk: the progress in the file is still shown.
            Close();
            if (!ReadOnly(path, false)) {
                EnterReadOnly(path, failure->reason);
                return false;
            }
        }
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

    // Runs a prepared write as its own transaction. On failure logs what was lost and where; a disk
    // that takes no more writes switches the store to memory over the file (kept = true).
    template <typename... Args>
    bool Write(SqliteStatement& s, bool& kept, fmt::format_string<Args...> what, Args&&... args) {
        kept = false;
        if (s.Run()) return true;
        if (s.CannotWrite()) {
            std::string reason = s.Error();
            EnterReadOnly(file, reason);
            kept = unsaved = true;
            return false;
        }
        Log::Error("Preferences file {}: could not {}: {}", file.string(),
                   fmt::format(what, std::forward<Args>(args)...), s.Error());
        return false;
    }

    // False when the change did not reach the file; true when it is to be made in memory.
    template <typename... Args>
    bool Change(SqliteStatement& s, fmt::format_string<Args...> what, Args&&... args) {
        if (readOnly) {
            unsaved = true;
            return true;
        }
        if (!db.IsOpen()) return true;
        bool kept = false;
        return Write(s, kept, what, std::forward<Args>(args)...) || kept;
    }

    bool Set(std::string_view key, Value value) {
        std::lock_guard lock(mutex);
        bool written = !readOnly;
        if (!readOnly && db.IsOpen()) {
            BindUpsert(key, value);
            bool kept = false;
            written = Write(upsert, kept, "save {} \"{}\"", KindName(value.index()), key);
            if (!written && !kept) return false;
        }
        if (readOnly) unsaved = true;
        auto it = values.find(key);
        if (it != values.end()) {
            it->second = std::move(value);
        } else {
            values.emplace(std::string(key), std::move(value));
        }
        return written;
    }

    // Returns a copy made under the lock, so the result stays valid when another thread changes
    // the key. A missing key and a value of another type both give an empty result.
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

// Delegating first creates _impl, which Open needs. The result of Open is dropped, so callers
// learn the outcome from IsPersistent().
PreferenceStore::PreferenceStore(const std::filesystem::path& file) : PreferenceStore() {
    Open(file);
}

// The guard is released when this body ends, before _impl and the mutex inside it are destroyed.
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

// Looks at the name alone: a key holding a string counts here even though GetInt on it gives the
// default.
bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_impl->mutex);
    return _impl->values.find(key) != _impl->values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_impl->mutex);
    auto it = _impl->values.find(key);
    if (!_impl->readOnly && _impl->db.IsOpen()) _impl->eraseOne.BindText(1, key);
    if (!_impl->Change(_impl->eraseOne, "delete \"{}\"", key)) return;
    if (it != _impl->values.end()) _impl->values.erase(it);
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(_impl->mutex);
    if (!_impl->Change(_impl->eraseAll, "delete all keys")) return;
    _impl->values.clear();
}

bool PreferenceStore::Save() {
    std::lock_guard lock(_impl->mutex);
    // Said once when the store went read-only: a retry that fails again stays quiet.
    if (_impl->readOnly) return !_impl->newer && _impl->Retry() && _impl->db.Checkpoint();
    if (!_impl->db.IsOpen()) return true;
    // The file alone then holds everything: the log is folded in, synced and emptied.
    if (!_impl->db.Checkpoint()) {
        Log::Error("Preferences file {}: could not flush to disk: {}", _impl->file.string(),
                   _impl->db.Error());
        return false;
    }
    return true;
}

bool PreferenceStore::IsReadOnly() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->readOnly;
}

bool PreferenceStore::IsPersistent() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->db.IsOpen();
}

std::filesystem::path PreferenceStore::File() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->file;
}

}  // namespace engine
