/*
 * Checks the SQLite wrapper below the preference store: opening a file only if it has the expected
 * format, binding and reading values, reporting failures, and moving a file aside with its logs.
 * OpenFormatted turns a missing or empty file into a formatted one and answers a foreign one with
 * a Problem. Several tests compare bytes before and after, because a refused file has to stay as
 * it was. Files are prepared, and some results read, through plain SQLite connections, so the
 * wrapper is not checked against itself.
 */
#include "engine/prefs/SqliteFile.h"

#include "support/RawSqlite.h"
#include "support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <regex>

namespace {

namespace fs = std::filesystem;
using test::RawSql;
using engine::SqliteFile;
using engine::SqliteStatement;

constexpr const char* kNotesTable = "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT NOT NULL)";
// The format that the tests expect: application id, schema version 3, table name, the SQL that
// creates the table, and the words used in "not a notes file".
constexpr SqliteFile::Format kNotes{0x4E4F5445, 3, "notes", kNotesTable, "a notes file"};

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// One integer or text cell read through a plain connection.
std::string RawCell(const fs::path& file, const char* sql) {
    // Opened read-only, so looking at a file can't change it. The marker "<no row>" is returned
    // when the query yields nothing.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    std::string cell = "<no row>";
    if (sqlite3_step(s) == SQLITE_ROW) cell = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return cell;
}

TEST(SqliteFile, RefusesAFileThatIsNotOneOfOursAndLeavesItAsItWas) {
    // Puts the right id and version in front of a case's table, so that only the table can be the
    // reason for refusal.
    const std::string ours =
        fmt::format("PRAGMA application_id = {}; PRAGMA user_version = 3; ", kNotes.applicationId);
    struct Case {
        const char* name;
        std::string sql;  // makes the file, unless bytes is set
        std::string bytes;
        const char* reason;
    };
    // Each case breaks one thing, and the expected reason shows which check caught it. The
    // differently spelt table has the same columns and just one more space before NOT NULL, so the
    // CREATE statement has to match as text.
    const std::vector<Case> cases = {
        {"another program's database", "CREATE TABLE scores (name TEXT)", "", "not a notes file"},
        {"another application id",
         fmt::format("PRAGMA application_id = {}; PRAGMA user_version = 3; {}", kNotes.applicationId + 1,
                     kNotesTable),
         "", "not a notes file"},
        {"a newer schema version",
         fmt::format("PRAGMA application_id = {}; PRAGMA user_version = 4; {}", kNotes.applicationId,
                     kNotesTable),
         "", "unknown schema version 4"},
        {"a column of another kind", ours + "CREATE TABLE notes (id INTEGER PRIMARY KEY, body BLOB NOT NULL)",
         "", "table notes is missing or has unexpected columns"},
        {"the same table spelt differently",
         ours + "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT  NOT NULL)", "",
         "table notes is missing or has unexpected columns"},
        {"our id without our table", ours + "CREATE TABLE other (x)", "",
         "table notes is missing or has unexpected columns"},
        {"not a database", "", std::string(4096, 'x'), "file is not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        fs::path file = folder / "notes.db";
        // Empty bytes mean that the case is built from its SQL.
        if (c.bytes.empty()) {
            RawSql(file, c.sql);
        } else {
            WriteBytes(file, c.bytes);
        }
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const std::string before = ReadBytes(file);

        SqliteFile db;
        auto problem = db.OpenFormatted(file, kNotes);
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->damaged);
        EXPECT_EQ(problem->reason, c.reason);
        // Closed before comparing, because SQLite may still write to a file while closing it.
        db.Close();
        EXPECT_EQ(ReadBytes(file), before);

        // The read-only check that a printer runs says the same.
        ASSERT_TRUE(db.Open(file, true));
        // Starts as true so that CheckFormat has to clear it: a file with foreign content is not a
        // fresh one.
        bool fresh = true;
        auto again = db.CheckFormat(kNotes, fresh);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->reason, c.reason);
        EXPECT_FALSE(fresh);
    }
}

TEST(SqliteFile, AMissingOrEmptyFileBecomesOursAndOpensAgain) {
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty file" : "missing file");
        test::TempFolder folder;
        fs::path file = folder / "notes.db";
        // Otherwise the file does not exist at all. Both states must lead to the same result.
        if (empty) WriteBytes(file, "");
        {
            SqliteFile db;
            ASSERT_FALSE(db.OpenFormatted(file, kNotes).has_value());
            EXPECT_TRUE(db.UsesWriteAheadLog());
            // The inserted row shows that the table exists, and reading it after the second open
            // shows that the file was not created anew.
            ASSERT_TRUE(db.Exec("INSERT INTO notes (body) VALUES ('kept')"));
        }
        EXPECT_EQ(RawCell(file, "PRAGMA application_id"), std::to_string(kNotes.applicationId));
        EXPECT_EQ(RawCell(file, "PRAGMA user_version"), "3");
        // SQLite keeps the CREATE statement as it was written, which is what a comparison of the
        // text relies on.
        EXPECT_EQ(RawCell(file, "SELECT sql FROM sqlite_schema WHERE name = 'notes'"), kNotesTable);

        SqliteFile db;
        ASSERT_FALSE(db.OpenFormatted(file, kNotes).has_value());
        SqliteStatement s = db.Prepare("SELECT body FROM notes");
        ASSERT_TRUE(s.Next());
        EXPECT_EQ(s.ColumnText(0), "kept");
    }
}

// A caller's own reading refuses the file: neither it nor the log left by a crash may change, as
// both go aside for a later look.
TEST(SqliteFile, RefusedByTheCallerTheFileAndItsLogStayUntouched) {
    test::TempFolder folder;
    fs::path file = folder / "notes.db";
    {
        // Creates a valid, empty notes file and closes it, so the format check passes later and
        // the refusal can only come from the caller.
        SqliteFile db;
        ASSERT_FALSE(db.OpenFormatted(file, kNotes).has_value());
    }
    RawSql(file, "PRAGMA journal_mode = WAL; INSERT INTO notes (body) VALUES ('in the log only')", true);
    const fs::path log = folder / "notes.db-wal";
    // Without a log that has content, the comparison at the end would prove nothing.
    ASSERT_GT(fs::file_size(log), 0u);
    const std::string fileBefore = ReadBytes(file);
    const std::string logBefore = ReadBytes(log);

    SqliteFile db;
    bool verified = false;
    // The callback is the caller's own check. Returning a Problem refuses the file, and the flag
    // proves that it was asked at all.
    auto problem = db.OpenFormatted(file, kNotes, [&]() -> std::optional<SqliteFile::Problem> {
        verified = true;
        return SqliteFile::Problem{true, "a bad row"};
    });
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(verified);
    EXPECT_EQ(problem->reason, "a bad row");
    // Closing the last connection normally copies the log into the main file and deletes it. After
    // a refusal that must not happen, or both files would differ from what was found.
    db.Close();
    EXPECT_EQ(ReadBytes(file), fileBefore);
    EXPECT_EQ(ReadBytes(log), logBefore);
}

TEST(SqliteFile, ValuesRoundTripExactly) {
    SqliteFile db;
    ASSERT_TRUE(db.OpenInMemory());
    // The column has no declared type, so SQLite stores each value as it was bound and does not
    // convert it.
    ASSERT_TRUE(db.Exec("CREATE TABLE t (v)"));
    using Type = SqliteStatement::Type;
    struct Case {
        const char* name;
        std::function<void(SqliteStatement&)> bind;
        Type type;
        std::function<void(const SqliteStatement&)> check;
    };
    // The length is given because a plain C string would end at the first zero byte. The last
    // character lies behind three of them, so cutting at any one is noticed.
    const std::string withZeros("a\0b\0\0c", 6);
    // NaN is the one value that does not come back: SQLite stores it as NULL, which reads as empty
    // text.
    const std::vector<Case> cases = {
        {"text with zero bytes", [&](SqliteStatement& s) { s.BindText(1, withZeros); }, Type::Text,
         [&](const SqliteStatement& s) { EXPECT_EQ(s.ColumnText(0), withZeros); }},
        {"empty text", [](SqliteStatement& s) { s.BindText(1, ""); }, Type::Text,
         [](const SqliteStatement& s) { EXPECT_EQ(s.ColumnText(0), ""); }},
        {"largest integer", [](SqliteStatement& s) { s.BindInt(1, INT64_MAX); }, Type::Integer,
         [](const SqliteStatement& s) { EXPECT_EQ(s.ColumnInt(0), INT64_MAX); }},
        {"smallest integer", [](SqliteStatement& s) { s.BindInt(1, INT64_MIN); }, Type::Integer,
         [](const SqliteStatement& s) { EXPECT_EQ(s.ColumnInt(0), INT64_MIN); }},
        {"fraction", [](SqliteStatement& s) { s.BindDouble(1, -0.1); }, Type::Float,
         [](const SqliteStatement& s) { EXPECT_EQ(s.ColumnDouble(0), -0.1); }},
        {"negative zero", [](SqliteStatement& s) { s.BindDouble(1, -0.0); }, Type::Float,
         [](const SqliteStatement& s) { EXPECT_TRUE(std::signbit(s.ColumnDouble(0))); }},
        {"NaN", [](SqliteStatement& s) { s.BindDouble(1, std::nan("")); }, Type::Null,
         [](const SqliteStatement& s) { EXPECT_EQ(s.ColumnText(0), ""); }},
    };
    // One statement serves all the cases, so each Run must leave it ready for new bindings.
    SqliteStatement insert = db.Prepare("INSERT INTO t (v) VALUES (?1)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves just the row of this case, so the second Next below has to find the end.
        ASSERT_TRUE(db.Exec("DELETE FROM t"));
        c.bind(insert);
        ASSERT_TRUE(insert.Run()) << insert.Error();
        SqliteStatement read = db.Prepare("SELECT v FROM t");
        ASSERT_TRUE(read.Next()) << read.Error();
        EXPECT_EQ(read.ColumnType(0), c.type);
        c.check(read);
        EXPECT_FALSE(read.Next());
        // Next is false both at the end and on an error; Failed tells the two apart.
        EXPECT_FALSE(read.Failed());
    }
}

TEST(SqliteFile, AFailedStatementSaysWhyAndCanBeUsedAgain) {
    SqliteFile db;
    ASSERT_TRUE(db.OpenInMemory());
    ASSERT_TRUE(db.Exec("CREATE TABLE t (v TEXT UNIQUE)"));
    // Gives -1 if the count can't be read, so a failed query is not mistaken for an empty table.
    auto count = [&] {
        SqliteStatement s = db.Prepare("SELECT count(*) FROM t");
        return s.Next() ? s.ColumnInt(0) : -1;
    };

    SqliteStatement insert = db.Prepare("INSERT INTO t (v) VALUES (?1)");
    insert.BindText(1, "a");
    ASSERT_TRUE(insert.Run());
    insert.BindText(1, "a");
    EXPECT_FALSE(insert.Run());
    EXPECT_TRUE(insert.Failed());
    // A broken UNIQUE rule is an ordinary failure and says nothing against the file, so it must
    // not count as damage.
    EXPECT_FALSE(insert.Damaged());
    EXPECT_NE(insert.Error().find("UNIQUE"), std::string::npos) << insert.Error();

    // A bad binding stops the statement before it runs.
    insert.BindText(2, "no such parameter");
    // The statement has only parameter 1, so binding 2 fails and Run must report that. The count
    // of 1 shows that no row was added.
    EXPECT_FALSE(insert.Run());
    EXPECT_EQ(count(), 1);

    // A good binding after the bad one clears the error, and the row goes in as the second.
    insert.BindText(1, "b");
    EXPECT_TRUE(insert.Run()) << insert.Error();
    EXPECT_FALSE(insert.Failed());
    EXPECT_EQ(count(), 2);

    // Prepare returns a statement even for invalid SQL. The error stays in it and shows through
    // Failed, Next and Error.
    SqliteStatement broken = db.Prepare("SELEC v FROM t");
    EXPECT_TRUE(broken.Failed());
    EXPECT_FALSE(broken.Next());
    EXPECT_NE(broken.Error().find("syntax"), std::string::npos) << broken.Error();
    SqliteFile::Problem problem = SqliteFile::Failure(broken, "read");
    EXPECT_FALSE(problem.damaged);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(problem.reason.rfind("read: ", 0), 0u) << problem.reason;
}

TEST(SqliteFile, MoveAsideTakesTheLogsAlongUnderAFreeName) {
    test::TempFolder folder;
    fs::path file = folder / "notes.db";
    static const std::regex name(R"(notes\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> targets;
    // Both rounds may run within one second, so the second needs the counter in its name to find a
    // free one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::string tag = std::to_string(round);
        WriteBytes(file, "main " + tag);
        WriteBytes(folder / "notes.db-wal", "log " + tag);
        WriteBytes(folder / "notes.db-shm", "index " + tag);
        SqliteFile::MovedAside moved = SqliteFile::MoveAside(file);
        ASSERT_TRUE(moved.Ok()) << moved.error;
        EXPECT_TRUE(std::regex_match(moved.target.filename().string(), name)) << moved.target;
        EXPECT_EQ(ReadBytes(moved.target), "main " + tag);
        // SQLite finds a log by the database's name plus a suffix, so the moved files must keep
        // that relation for the copy to be readable.
        EXPECT_EQ(ReadBytes(moved.target.string() + "-wal"), "log " + tag);
        EXPECT_EQ(ReadBytes(moved.target.string() + "-shm"), "index " + tag);
        for (const char* gone : {"notes.db", "notes.db-wal", "notes.db-shm"})
            EXPECT_FALSE(fs::exists(folder / gone)) << gone;
        targets.push_back(moved.target);
    }
    EXPECT_NE(targets[0], targets[1]);

    // With nothing to move, the failure comes back in the result with a text.
    SqliteFile::MovedAside missing = SqliteFile::MoveAside(folder / "absent.db");
    EXPECT_FALSE(missing.Ok());
    EXPECT_FALSE(missing.error.empty());
}

}  // namespace
