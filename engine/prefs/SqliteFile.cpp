/*
 * Opens a SQLite file, decides whether it has the expected format, and makes it ready for writing.
 * OpenToRead and OpenFormatted both open, then run CheckFormat; OpenFormatted goes on to the
 * journal mode, the schema and the caller's verify, which keeps writes behind the checks. Failures
 * of calls made on the connection are recorded by Fail and stay until Close or a later failure
 * replaces them. Prepared statements carry their own error, which becomes a Problem through the
 * static Failure.
 */
#include "engine/prefs/SqliteFile.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <ctime>
#include <system_error>
#include <variant>

namespace engine {

namespace {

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

SqliteFile::Problem MakeProblem(bool damaged, std::string_view what, const std::string& error) {
    if (damaged) return {true, SqliteFile::OneLine(error)};
    return {false, SqliteFile::OneLine(fmt::format("{}: {}", what, error))};
}

// One integer or text cell; empty text when there is no row.
std::optional<SqliteFile::Problem> QueryOne(SqliteFile& file, std::string_view sql,
                                            std::variant<int64_t, std::string>& out) {
    SqliteStatement s = file.Prepare(sql);
    if (!s.Next()) {
        out = std::string();
    } else if (s.ColumnType(0) == SqliteStatement::Type::Integer) {
        out = s.ColumnInt(0);
    } else {
        out = s.ColumnText(0);
    }
    // Next gives false both when there is no row and on an error, so the empty text set above
    // counts only once Failed has ruled the error out.
    if (s.Failed()) return SqliteFile::Failure(s, sql);
    return std::nullopt;
}

}  // namespace

struct SqliteFile::Impl {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;  // the last failure's code
    std::string error;     // and its reason
    bool wal = false;
};

SqliteFile::SqliteFile() : _impl(std::make_unique<Impl>()) {}

SqliteFile::~SqliteFile() {
    Close();
}

bool SqliteFile::Open(const std::filesystem::path& file, bool readOnly) {
    return OpenWith(file.string(), readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool SqliteFile::OpenImmutable(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        // In a URI '%' starts an escape, '?' the parameters and '#' the fragment, so a name
        // holding them would be cut or misread: a#1.db becomes file:a%231.db?immutable=1.
        if (c == '%' || c == '?' || c == '#') {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            uri += c;
        }
    }
    return OpenWith(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

bool SqliteFile::OpenWith(const std::string& name, int flags) {
    Close();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually returns a handle even when opening fails. Fail reads the message from it, so
    // it is stored first and closed only afterwards.
    _impl->db = raw;
    if (rc != SQLITE_OK) {
        Fail(rc);
        sqlite3_close_v2(raw);
        _impl->db = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Checks and sorts need scratch space; on a full disk it must not be a file.
    sqlite3_exec(raw, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    return true;
}

bool SqliteFile::OpenInMemory() {
    return Open(":memory:");
}

std::optional<SqliteFile::Problem> SqliteFile::OpenToRead(const std::filesystem::path& file, const Format& format,
                                                          bool& fresh) {
    std::optional<Problem> problem;
    if (!Open(file, true))
        problem = Problem{false, "open read-only: " + Error()};
    else
        problem = CheckFormat(format, fresh);
    // A newer file also counts as damaged, so it keeps its verdict here; only failures to open or
    // read get the second try without locks.
    if (problem && !problem->damaged) {
        if (!OpenImmutable(file)) return Problem{false, "open read-only: " + Error()};
        problem = CheckFormat(format, fresh);
    }
    return problem;
}

std::optional<SqliteFile::Problem> SqliteFile::OpenFormatted(
    const std::filesystem::path& file, const Format& format,
    const std::function<std::optional<Problem>()>& verify) {
    if (!Open(file)) return Failure("open");
    sqlite3* db = _impl->db;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing would otherwise fold the log into the file, changing a file we refuse and keep.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool fresh = false;
    if (auto problem = CheckFormat(format, fresh)) return problem;

    std::variant<int64_t, std::string> mode;
    // SQLite answers with the mode now in force, and may keep the old one without an error, so the
    // text decides whether the log is used.
    if (auto problem = QueryOne(*this, "PRAGMA journal_mode = WAL", mode)) return problem;
    auto* text = std::get_if<std::string>(&mode);
    _impl->wal = text && *text == "wal";
    // With the log in use, commits at this level are not synced one by one: they survive a crash
    // of the process, while Checkpoint makes them durable against power loss.
    if (!Exec("PRAGMA synchronous = NORMAL")) return Failure("synchronous");
    if (fresh) {
        // One transaction, so the table and both marks appear together. A table left without its
        // application id would be refused by CheckFormat at the next open.
        std::string create =
            fmt::format("BEGIN; {}; PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT",
                        format.createTable, format.applicationId, format.schemaVersion);
        if (!Exec(create)) {
            // Taken before the rollback, which records its own failure when BEGIN never succeeded
            // and would hide the real reason.
            Problem problem = Failure("create");
            Exec("ROLLBACK");
            return problem;
        }
    }
    if (verify) {
        if (auto problem = verify()) return problem;
    }
    // Each earlier return leaves the setting on, so closing a refused file still does not fold its
    // log; an accepted one folds it on close again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
}

void SqliteFile::Close() {
    if (_impl->db) sqlite3_close_v2(_impl->db);
    _impl->db = nullptr;
    _impl->code = SQLITE_OK;
    _impl->error.clear();
    _impl->wal = false;
}

bool SqliteFile::IsOpen() const {
    return _impl->db != nullptr;
}

std::optional<SqliteFile::Problem> SqliteFile::CheckFormat(const Format& format, bool& fresh) {
    fresh = false;
    std::variant<int64_t, std::string> cell;
    // Integrity of the structure only: a row breaking a CHECK rule is the caller's to report.
    if (!Exec("PRAGMA ignore_check_constraints = ON")) return Failure("check");
    // Faults come back as rows of text rather than as a failed statement, so anything but "ok" is
    // damage; the 1 stops at the first fault.
    if (auto problem = QueryOne(*this, "PRAGMA quick_check(1)", cell)) return problem;
    if (auto* text = std::get_if<std::string>(&cell); !text || *text != "ok") {
        return Problem{true, "integrity check failed: " + OneLine(text ? *text : std::string("?"))};
    }
    if (!Exec("PRAGMA ignore_check_constraints = OFF")) return Failure("check");

    if (auto problem = QueryOne(*this, "SELECT count(*) FROM sqlite_schema", cell)) return problem;
    auto* count = std::get_if<int64_t>(&cell);
    // No schema entries means a new or empty file. It passes before the marks are compared, since
    // nothing has set them yet.
    fresh = count && *count == 0;
    if (fresh) return std::nullopt;

    if (auto problem = QueryOne(*this, "PRAGMA application_id", cell)) return problem;
    if (auto* id = std::get_if<int64_t>(&cell); !id || *id != format.applicationId) {
        return Problem{true, fmt::format("not {}", format.kind)};
    }
    if (auto problem = QueryOne(*this, "PRAGMA user_version", cell)) return problem;
    auto* version = std::get_if<int64_t>(&cell);
    if (!version || *version != format.schemaVersion) {
        return Problem{true, fmt::format("unknown schema version {}", version ? *version : -1),
                       version && *version > format.schemaVersion};
    }
    SqliteStatement table = Prepare("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    table.BindText(1, format.table);
    std::string created = table.Next() ? table.ColumnText(0) : std::string();
    // Tested before the comparison: a failed read also leaves the text empty and would otherwise
    // be reported as a damaged table.
    if (table.Failed()) return Failure(table, "schema");
    if (created != format.createTable) {
        return Problem{true, fmt::format("table {} is missing or has unexpected columns", format.table)};
    }
    return std::nullopt;
}

bool SqliteFile::UsesWriteAheadLog() const {
    return _impl->wal;
}

bool SqliteFile::Exec(std::string_view sql) {
    if (!_impl->db) {
        Fail(SQLITE_MISUSE);
        return false;
    }
    std::string text(sql);
    int rc = sqlite3_exec(_impl->db, text.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc);
        return false;
    }
    return true;
}

SqliteStatement SqliteFile::Prepare(std::string_view sql) {
    return SqliteStatement(_impl->db, sql);
}

bool SqliteFile::Checkpoint() {
    if (!_impl->db) {
        Fail(SQLITE_MISUSE);
        return false;
    }
    // Waits for other connections up to the busy timeout, if one is set, then fails with a busy
    // code.
    int rc = sqlite3_wal_checkpoint_v2(_impl->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc);
        return false;
    }
    return true;
}

std::string SqliteFile::Error() const {
    if (_impl->code != SQLITE_OK) return _impl->error;
    return _impl->db ? OneLine(sqlite3_errmsg(_impl->db)) : std::string("no database");
}

SqliteFile::Problem SqliteFile::Failure(std::string_view what) const {
    return MakeProblem(IsDamageCode(_impl->code), what, Error());
}

SqliteFile::Problem SqliteFile::Failure(const SqliteStatement& statement, std::string_view what) {
    return MakeProblem(statement.Damaged(), what, statement.Error());
}

SqliteFile::MovedAside SqliteFile::MoveAside(const std::filesystem::path& file) {
    MovedAside moved;
    std::string base = file.string() + ".damaged-" + LocalStamp();
    moved.target = base;
    std::error_code ec;
    // A rename can silently replace an existing file, so a taken name is skipped, also when only
    // its log remains: the second file within one second gets "-2".
    for (int n = 2; std::filesystem::exists(moved.target, ec) ||
                    std::filesystem::exists(WithSuffix(moved.target, "-wal"), ec);
         ++n) {
        moved.target = base + "-" + std::to_string(n);
    }
    // The main file goes first: if it cannot move, its log has not been touched and the two still
    // belong together.
    std::filesystem::rename(file, moved.target, ec);
    if (ec) {
        moved.error = ec.message();
        return moved;
    }
    // A stale log left beside a fresh file would be replayed into it, so it must go too.
    for (std::string_view suffix : {"-wal", "-shm"}) {
        std::filesystem::path from = WithSuffix(file, suffix);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(moved.target, suffix), ec);
        if (ec && !std::filesystem::remove(from, ec)) {
            moved.leftover = from;
            return moved;
        }
    }
    return moved;
}

std::string SqliteFile::OneLine(std::string text) {
    constexpr size_t kMax = 200;
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

bool SqliteFile::IsNoWriteCode(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff gives 10, SQLITE_IOERR.
    int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
           primary == SQLITE_CANTOPEN;
}

bool SqliteFile::CannotWrite() const {
    return IsNoWriteCode(_impl->code);
}

bool SqliteFile::IsDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Call it right after the failure and before closing, since the next call on the connection can
// replace SQLite's message.
void SqliteFile::Fail(int code) {
    _impl->code = code;
    if (_impl->db) {
        _impl->error = OneLine(sqlite3_errmsg(_impl->db));
    } else {
        _impl->error = code == SQLITE_MISUSE ? "no database" : sqlite3_errstr(code);
    }
}

}  // namespace engine
