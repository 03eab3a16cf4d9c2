/*
 * Wraps one SQLite statement so that errors are stored instead of thrown: the first failure is
 * recorded in Impl, and later binds and steps return early while it stands. Binding, then Next
 * with the column readers, serves queries; binding, then Run, serves statements without rows. Run
 * and Reset both rewind, but Run leaves its outcome readable until the next bind or step, which
 * clears it through Use.
 */
#include "engine/prefs/SqliteStatement.h"

#include "engine/prefs/SqliteFile.h"

#include <sqlite3.h>

namespace engine {

struct SqliteStatement::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    int code = SQLITE_OK;  // the failure's code, SQLITE_OK while none
    std::string error;
    bool done = false;     // stepped to its end: no further step until rewound
    bool rewound = false;  // Run's outcome is kept until the next use

    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Impl() { sqlite3_finalize(statement); }

    void Record(int rc) {
        code = rc;
        // The message is copied at once because the next call on the connection may replace it.
        error = SqliteFile::OneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }

    // Starts a new use after Run: the last outcome no longer applies.
    void Use() {
        if (!rewound) return;
        rewound = false;
        code = SQLITE_OK;
        error.clear();
    }

    // Use comes first, so a failure left by Run does not block the next round, while a failed bind
    // blocks the step after it.
    bool Usable() {
        Use();
        return statement && code == SQLITE_OK;
    }
};

namespace {

// Error returns a reference, so the text for an empty statement must outlive the call.
const std::string kNoStatement = "no statement";

}  // namespace

SqliteStatement::SqliteStatement() = default;

SqliteStatement::SqliteStatement(void* connection, std::string_view sql) : _impl(std::make_unique<Impl>()) {
    _impl->db = static_cast<sqlite3*>(connection);
    if (!_impl->db) {
        _impl->code = SQLITE_MISUSE;
        _impl->error = "no database";
        return;
    }
    // The length is passed, so the text needs no terminating zero. Only the first statement in it
    // is compiled.
    int rc =
        sqlite3_prepare_v2(_impl->db, sql.data(), static_cast<int>(sql.size()), &_impl->statement, nullptr);
    if (rc != SQLITE_OK) {
        _impl->Record(rc);
    } else if (!_impl->statement) {
        // SQLite reports success but gives no statement for text with only blanks or comments.
        _impl->code = SQLITE_MISUSE;
        _impl->error = "no statement in the text";
    }
}

SqliteStatement::~SqliteStatement() = default;
SqliteStatement::SqliteStatement(SqliteStatement&&) noexcept = default;
SqliteStatement& SqliteStatement::operator=(SqliteStatement&&) noexcept = default;

void SqliteStatement::BindInt(int index, int64_t value) {
    if (!_impl || !_impl->Usable()) return;
    if (int rc = sqlite3_bind_int64(_impl->statement, index, value); rc != SQLITE_OK) _impl->Record(rc);
}

void SqliteStatement::BindDouble(int index, double value) {
    if (!_impl || !_impl->Usable()) return;
    if (int rc = sqlite3_bind_double(_impl->statement, index, value); rc != SQLITE_OK) _impl->Record(rc);
}

void SqliteStatement::BindText(int index, std::string_view text) {
    if (!_impl || !_impl->Usable()) return;
    // SQLITE_TRANSIENT makes SQLite copy the text before returning, so the caller's view may die
    // before the step.
    int rc = sqlite3_bind_text(_impl->statement, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) _impl->Record(rc);
}

bool SqliteStatement::Next() {
    // Stepping past the end would make SQLite restart the query, so `done` holds Next at false.
    if (!_impl || !_impl->Usable() || _impl->done) return false;
    int rc = sqlite3_step(_impl->statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        _impl->done = true;
    } else {
        _impl->Record(rc);
    }
    return false;
}

bool SqliteStatement::Run() {
    if (!_impl) return false;
    // Read before the rewind: after a failed bind nothing is stepped, yet the statement is still
    // rewound and the bind's error kept.
    bool usable = _impl->Usable();
    if (usable && !_impl->done) {
        int rc = sqlite3_step(_impl->statement);
        if (rc == SQLITE_ROW) rc = SQLITE_MISUSE;  // a statement for Next, not Run
        if (rc != SQLITE_DONE) _impl->Record(rc);
    }
    if (_impl->statement) {
        // The result of the reset is ignored, as it only repeats the step's error recorded above.
        sqlite3_reset(_impl->statement);
        sqlite3_clear_bindings(_impl->statement);
    }
    _impl->done = false;
    _impl->rewound = true;
    return usable && _impl->code == SQLITE_OK;
}

void SqliteStatement::Reset() {
    if (!_impl || !_impl->statement) return;
    sqlite3_reset(_impl->statement);
    sqlite3_clear_bindings(_impl->statement);
    _impl->done = false;
    _impl->rewound = false;
    _impl->code = SQLITE_OK;
    _impl->error.clear();
}

SqliteStatement::Type SqliteStatement::ColumnType(int column) const {
    if (!_impl || !_impl->statement) return Type::Null;
    switch (sqlite3_column_type(_impl->statement, column)) {
        case SQLITE_INTEGER:
            return Type::Integer;
        case SQLITE_FLOAT:
            return Type::Float;
        case SQLITE_TEXT:
            return Type::Text;
        case SQLITE_BLOB:
            return Type::Blob;
        default:
            return Type::Null;
    }
}

int64_t SqliteStatement::ColumnInt(int column) const {
    return _impl && _impl->statement ? sqlite3_column_int64(_impl->statement, column) : 0;
}

double SqliteStatement::ColumnDouble(int column) const {
    return _impl && _impl->statement ? sqlite3_column_double(_impl->statement, column) : 0.0;
}

std::string SqliteStatement::ColumnText(int column) const {
    if (!_impl || !_impl->statement) return {};
    // The text is fetched before its size, since fetching may convert the value and the size must
    // be that of the converted form.
    const unsigned char* text = sqlite3_column_text(_impl->statement, column);
    int size = sqlite3_column_bytes(_impl->statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

bool SqliteStatement::Failed() const {
    // An empty statement counts as failed, though neither as damaged nor as unable to write.
    return !_impl || _impl->code != SQLITE_OK;
}

bool SqliteStatement::CannotWrite() const {
    return _impl && SqliteFile::IsNoWriteCode(_impl->code);
}

bool SqliteStatement::Damaged() const {
    return _impl && SqliteFile::IsDamageCode(_impl->code);
}

const std::string& SqliteStatement::Error() const {
    return _impl ? _impl->error : kNoStatement;
}

}  // namespace engine
