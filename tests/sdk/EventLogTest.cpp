/*
 * Runs the event log against real files in temporary folders, mostly by writing with one log
 * object and looking at the result through another log, raw sqlite3 calls, plain bytes or the
 * printed listing. Inner scopes destroy the first log before the file is opened again, so what is
 * checked came from disk. The fixture fixes the wall clock, which lets timestamps be compared as
 * literal text. A file the log cannot use is renamed with a ".damaged-" suffix and replaced, while
 * one from a newer version is left byte for byte as it was. Log captures are created before the
 * call under test, since opening a log is what emits the warnings.
 */
#include "sdk/EventLog.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

using sdk::EventParam;

class EventLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fields are local time: tm_mon counts from 0, so 4 is May, and tm_isdst = -1 lets
        // mktime work out daylight saving. The tests expect the local reading back as
        // 2024-05-17T09:30:00, so the result does not hang on the machine's time zone.
        engine::WallClock::SetSourceForTests([] {
            std::tm t{};
            t.tm_year = 2024 - 1900;
            t.tm_mon = 4;
            t.tm_mday = 17;
            t.tm_hour = 9;
            t.tm_min = 30;
            t.tm_isdst = -1;
            return std::chrono::system_clock::from_time_t(std::mktime(&t));
        });
    }
    // The source is set through a static call and outlives the fixture, so it is taken out again
    // before other tests run.
    void TearDown() override { engine::WallClock::SetSourceForTests(nullptr); }
    test::TempFolder folder;
};

TEST_F(EventLogTest, EventsKeepTheirParametersInOrderAndTypeAcrossReopening) {
    // One value of each stored kind: floating point, text and integer (3LL, to be a long long).
    // The last text holds both quote characters and SQL, which would break a statement pieced
    // together from raw strings.
    const std::vector<EventParam> params = {{"value", 0.011},
                                            {"currency", std::string("USD")},
                                            {"count", 3LL},
                                            {"quote", std::string("it's \"fine\"; DROP TABLE events;--")}};
    auto file = sdk::EventLog::FileIn(folder.Path());
    {
        sdk::EventLog log(file);
        ASSERT_TRUE(log.IsPersistent());
        EXPECT_TRUE(log.Append("app_analytics", "event", "ad_impression", params));
        EXPECT_TRUE(log.Append("progress_analytics", "design", "Skin_RV.1"));
    }
    sdk::EventLog reopened(file);
    auto events = reopened.Read();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].service, "app_analytics");
    EXPECT_EQ(events[0].kind, "event");
    EXPECT_EQ(events[0].name, "ad_impression");
    EXPECT_EQ(events[0].params, params);
    EXPECT_EQ(events[0].recordedAt, "2024-05-17T09:30:00");
    // Only the order of ids is checked, not their values: a later append has the larger id.
    EXPECT_LT(events[0].id, events[1].id);
    EXPECT_TRUE(events[1].params.empty());
    EXPECT_EQ(reopened.Count("progress_analytics"), 1);
    EXPECT_EQ(reopened.Read("progress_analytics")[0].name, "Skin_RV.1");
}

TEST_F(EventLogTest, AFileThatIsNotOursIsMovedAsideAndANewLogBegins) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The length 19 is given because the text holds NUL bytes; built from a plain pointer, the
    // string would stop after 15 characters. The 15 letters, NUL, 0x10, NUL and the literal's own
    // terminator make 19, far short of SQLite's 100-byte header, though the opening signature is
    // right.
    for (const Case& c : {Case{"text", "this is not a database at all, just some text padding it out......"},
                          Case{"truncated header", std::string("SQLite format 3\0\x10\0", 19)}}) {
        test::TempFolder here;
        auto file = here / "events.db";
        // The temporary stream is destroyed at the end of this statement, so the bytes are on disk
        // before the log opens the file.
        std::ofstream(file, std::ios::binary) << c.bytes;
        engine::LogCapture capture;
        sdk::EventLog log(file);
        EXPECT_TRUE(log.IsPersistent()) << c.what;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "moved it to")) << c.what;
        EXPECT_TRUE(log.Append("review", "request", "review"));
        // rfind(prefix, 0) == 0 means "starts with". The fresh events.db lacks the suffix and is
        // not counted, so exactly one renamed file must be found.
        int asides = 0;
        for (auto& entry : std::filesystem::directory_iterator(here.Path()))
            if (entry.path().filename().string().rfind("events.db.damaged-", 0) == 0) ++asides;
        EXPECT_EQ(asides, 1) << c.what;
    }
}

TEST_F(EventLogTest, AnotherProgramsDatabaseIsMovedAsideWhole) {
    auto file = folder / "events.db";
    // A healthy database with a foreign table: SQLite opens it without complaint, so the log has
    // to judge by the contents. The row is there to be found again later.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    engine::LogCapture capture;
    sdk::EventLog log(file);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "not an event log"));
    EXPECT_EQ(log.Count(), 0);
    EXPECT_TRUE(log.Append("review", "request", "review"));

    std::filesystem::path aside;
    for (auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename().string().rfind("events.db.damaged-", 0) == 0) aside = entry.path();
    // Stop if nothing matched: sqlite3_open with an empty name opens a temporary database, and the
    // failure would only show later as a missing table.
    ASSERT_FALSE(aside.empty());
    ASSERT_EQ(sqlite3_open(aside.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT text FROM notes", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // The text belongs to the statement and is valid only until it is stepped or finalized, so it
    // is compared first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "keep me");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// Reads the whole file in binary mode, so no line ending is converted. A file that cannot be
// opened gives an empty string.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int DamagedCopies(const std::filesystem::path& folder) {
    int asides = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) ++asides;
    return asides;
}

// Going back a version: the newer version's log is read as far as it can be, this run's events stay in
// memory, and the file is neither changed nor moved aside.
TEST_F(EventLogTest, ANewerVersionsLogIsReadAndNeverChanged) {
    struct Case {
        const char* what;
        const char* change;  // what the newer version did to the file
        int readable;        // of its two events
        const char* warning;
    };
    // The first change only raises user_version and leaves the table, so both events can be read.
    // The second also renames the table, so none can.
    for (const Case& c : {Case{"the same table", "PRAGMA user_version = 2", 2, "reading it without changing it"},
                          Case{"a table of its own", "ALTER TABLE events RENAME TO events_v2; PRAGMA user_version = 2",
                               0, "cannot be read"}}) {
        SCOPED_TRACE(c.what);
        test::TempFolder here;
        auto file = here / "events.db";
        {
            sdk::EventLog log(file);
            ASSERT_TRUE(log.Append("game_analytics", "progression", "Level_001", {{"status", std::string("Start")}}));
            ASSERT_TRUE(log.Append("review", "request", "review"));
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.change, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // Taken after sqlite3 has closed the file, so the snapshot includes the simulated upgrade
        // and any later difference comes from the log.
        const std::string before = Bytes(file);

        engine::LogCapture capture;
        {
            sdk::EventLog log(file);
            EXPECT_FALSE(log.IsPersistent());
            auto events = log.Read();
            ASSERT_EQ(static_cast<int>(events.size()), c.readable);
            if (c.readable > 0) {
                EXPECT_EQ(events[0].name, "Level_001");
                EXPECT_EQ(events[0].params, (std::vector<EventParam>{{"status", std::string("Start")}}));
            }
            EXPECT_TRUE(log.Append("review", "request", "review"));
            EXPECT_EQ(log.Count(), c.readable + 1);
            // One of the two stored events is a "review", so a readable file gives 2 / 2 + 1 = 2
            // and an unreadable one 0 / 2 + 1 = 1, the added one being this run's event.
            EXPECT_EQ(log.Count("review"), c.readable / 2 + 1);
        }
        // With exactly one warning allowed, both texts looked for below must stand in the same
        // message.
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "newer version"));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, c.warning));
        EXPECT_EQ(DamagedCopies(here.Path()), 0);
        EXPECT_EQ(Bytes(file), before);
    }
}

TEST_F(EventLogTest, PrintingANewerVersionsLogListsItWithAWarning) {
    auto file = folder / "events.db";
    {
        sdk::EventLog log(file);
        log.Append("review", "request", "review");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string before = Bytes(file);
    engine::LogCapture capture;
    std::ostringstream out;
    EXPECT_TRUE(sdk::PrintEventLog(out, file));
    // The summary uses the singular for one event; two give "2 events in".
    EXPECT_NE(out.str().find("1 event in "), std::string::npos) << out.str();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "newer version"));
    EXPECT_EQ(Bytes(file), before);
}

TEST_F(EventLogTest, ManyThreadsMayAppendAtOnce) {
    sdk::EventLog log(folder / "events.db");
    std::vector<std::thread> threads;
    // The log is shared by reference but t is copied, as the loop changes it while threads run.
    // Six threads of 50 appends make 300, so one lost append shows in the count, which is read
    // after every join.
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 50; ++i) log.Append("app_analytics", "event", "e" + std::to_string(t));
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(log.Count(), 300);
}

TEST_F(EventLogTest, PrintingListsEveryEventOnItsOwnLine) {
    auto file = folder / "events.db";
    {
        sdk::EventLog log(file);
        log.Append("progress_analytics", "progression", "Level_007", {{"status", std::string("Start")}});
        log.Append("app_analytics", "event", "ad_impression", {{"value", 0.5}, {"n", 2LL}});
    }
    std::ostringstream out;
    ASSERT_TRUE(sdk::PrintEventLog(out, file));
    std::istringstream lines(out.str());
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    // Two events and the closing summary line.
    ASSERT_EQ(all.size(), 3u);
    // Columns are padded: the id is right-aligned to 6, the service fills 18 and the kind 14, each
    // of these two followed by a space. Text parameters are quoted and numbers are bare.
    EXPECT_EQ(all[0],
              "     1  2024-05-17T09:30:00  progress_analytics progression    Level_007 status=\"Start\"");
    EXPECT_EQ(all[1],
              "     2  2024-05-17T09:30:00  app_analytics      event          ad_impression value=0.5 n=2");
    EXPECT_EQ(all[2], "2 events in " + file.string());
}

TEST_F(EventLogTest, PrintingWithoutALogSaysSoAndChangesNothing) {
    std::ostringstream out;
    // No file at all counts as success, and asking must not create one.
    EXPECT_TRUE(sdk::PrintEventLog(out, folder / "events.db"));
    EXPECT_EQ(out.str(), "No events recorded yet (" + (folder / "events.db").string() + ")\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "events.db"));

    // The same sort of file that opening a log would move aside. Printing reports an error,
    // returns false and leaves it in place.
    std::ofstream(folder / "junk.db") << "not a database, and long enough to have a header.............";
    engine::LogCapture capture;
    std::ostringstream junk;
    EXPECT_FALSE(sdk::PrintEventLog(junk, folder / "junk.db"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "junk.db"));
    EXPECT_TRUE(std::filesystem::exists(folder / "junk.db")) << "printing never moves a file";
}

}  // namespace
