/*
 * Checks that preferences keep their values, types and keys, both in memory and over an SQLite
 * file, and that trouble with the file loses as little as possible. The fixture's tests run once
 * per mode and call Reopen between writing and reading, so that file mode reads what reached the
 * disk. The other tests use a database in a temporary folder; many spoil or block it with raw
 * bytes, raw SQL, a second connection or a failing disk, then check the values, the log and any
 * copies moved aside.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "support/FailingDisk.h"
#include "support/RawSqlite.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;
using test::RawSql;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string,
// not as an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so a store opened on the next line
// finds all the bytes in the file. Earlier content is replaced.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The standard fixes the sequence of mt19937, so the same seed gives the same bytes. A test can
// rebuild the expected content from the seed, and a failing run can be repeated exactly.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

std::vector<fs::path> DamagedCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    // Eight digits, a dash, six digits and perhaps a counter. The whole name has to match, so a
    // log moved along with its database, whose name ends in -wal, is not counted as a copy.
    static const std::regex name(R"(prefs\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
    for (auto& entry : fs::directory_iterator(folder)) {
        if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// Every behaviour of the store, in memory and over a file; Reopen shows what the file kept.
enum class Mode { Memory, File };

// The store is declared after the folder and so is destroyed first, which closes the file before
// the folder object goes.
class PreferenceStoreTest : public ::testing::TestWithParam<Mode> {
  protected:
    void SetUp() override { Reopen(); }

    PreferenceStore& Store() { return *_store; }

    // File mode: closes the store and opens the file again. Memory mode keeps the same store.
    PreferenceStore& Reopen() {
        if (GetParam() == Mode::Memory) {
            if (!_store) _store = std::make_unique<PreferenceStore>();
        } else {
            // The old store goes first, so that the new one finds the file closed, as after a
            // restart. In file mode a reference taken from Store or Reopen before this point is
            // left dangling.
            _store.reset();
            _store = std::make_unique<PreferenceStore>(_folder / "prefs.db");
            EXPECT_TRUE(_store->IsPersistent());
        }
        return *_store;
    }

  private:
    test::TempFolder _folder;
    std::unique_ptr<PreferenceStore> _store;
};

INSTANTIATE_TEST_SUITE_P(Modes, PreferenceStoreTest, ::testing::Values(Mode::Memory, Mode::File),
                         [](const auto& info) { return info.param == Mode::Memory ? "Memory" : "File"; });

TEST_P(PreferenceStoreTest, EachTypeRoundTrips) {
    const std::vector<int> ints = {0, 1, -1, 42, INT_MAX, INT_MIN};
    // 0.0f and -0.0f compare equal, so only the signbit check below tells them apart. 1e-38f lies
    // under FLT_MIN and is a denormal, which must not be flushed to zero.
    const std::vector<float> floats = {0.0f, -0.0f, 0.1f, -2.5f, 1e-38f, FLT_MAX, -FLT_MIN, INFINITY};
    // The 10 counts the null in the middle, 3 + 1 + 6; a store that handled values as C strings
    // would give back only the first three characters.
    const std::vector<std::string> strings = {"",
                                              "plain",
                                              "0,5",
                                              "ünïcødé 剣 🗡",
                                              std::string("nul\0inside", 10),
                                              "3|0|12",
                                              std::string(100000, 'x')};
    for (size_t i = 0; i < ints.size(); ++i) ASSERT_TRUE(Store().SetInt("i" + std::to_string(i), ints[i]));
    for (size_t i = 0; i < floats.size(); ++i)
        ASSERT_TRUE(Store().SetFloat("f" + std::to_string(i), floats[i]));
    for (size_t i = 0; i < strings.size(); ++i)
        ASSERT_TRUE(Store().SetString("s" + std::to_string(i), strings[i]));
    // Kept out of the list because NaN never equals itself and would fail EXPECT_EQ. SQLite also
    // turns a NaN double into NULL, so this value does not survive a plain REAL column.
    ASSERT_TRUE(Store().SetFloat("nan", NAN));

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as set" : "after reopening");
        PreferenceStore& s = pass == 0 ? Store() : Reopen();
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(s.GetInt("i" + std::to_string(i), 7), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) {
            float got = s.GetFloat("f" + std::to_string(i), 7.0f);
            EXPECT_EQ(got, floats[i]);
            EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << floats[i];
        }
        for (size_t i = 0; i < strings.size(); ++i)
            EXPECT_EQ(s.GetString("s" + std::to_string(i), "?"), strings[i]);
        EXPECT_TRUE(std::isnan(s.GetFloat("nan", 7.0f)));
    }
}

TEST_P(PreferenceStoreTest, LatestSetWinsAcrossTypes) {
    ASSERT_TRUE(Store().SetInt("k", 1));
    ASSERT_TRUE(Store().SetInt("k", 2));
    ASSERT_TRUE(Store().SetString("k", "text"));
    ASSERT_TRUE(Store().SetFloat("k", 0.75f));
    PreferenceStore& s = Reopen();
    // A key holds one value of one type. The float replaced the text and the ints, so a read as
    // int gives the default and not the 2 set earlier.
    EXPECT_EQ(s.GetFloat("k"), 0.75f);
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetString("k", "none"), "none");
}

TEST_P(PreferenceStoreTest, AbsentOrMismatchedKeyGivesTheDefault) {
    // All three hold a 12, so a conversion between types would show as 12 where the default is
    // expected.
    ASSERT_TRUE(Store().SetInt("int", 12));
    ASSERT_TRUE(Store().SetFloat("float", 12.0f));
    ASSERT_TRUE(Store().SetString("string", "12"));
    PreferenceStore& s = Reopen();
    // Stored as one type, read as each other type: never converted.
    struct Case {
        const char* key;
        bool intReads, floatReads, stringReads;
    };
    for (auto c : {Case{"int", true, false, false}, Case{"float", false, true, false},
                   Case{"string", false, false, true}, Case{"absent", false, false, false}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.GetInt(c.key, -5), c.intReads ? 12 : -5);
        EXPECT_EQ(s.GetFloat(c.key, -5.0f), c.floatReads ? 12.0f : -5.0f);
        EXPECT_EQ(s.GetString(c.key, "dflt"), c.stringReads ? "12" : "dflt");
    }
    EXPECT_EQ(s.GetInt("absent"), 0);
    EXPECT_EQ(s.GetFloat("absent"), 0.0f);
    EXPECT_EQ(s.GetString("absent"), "");
}

TEST_P(PreferenceStoreTest, HasKeyFollowsSetAndDelete) {
    for (const char* key : {"a", "b", "c"}) ASSERT_TRUE(Store().SetInt(key, 1));
    EXPECT_TRUE(Store().HasKey("a"));
    EXPECT_FALSE(Store().HasKey("d"));

    Store().DeleteKey("b");
    // Deleting a key that does not exist must leave the other keys as they are.
    Store().DeleteKey("never there");
    PreferenceStore& s = Reopen();
    EXPECT_TRUE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_EQ(s.GetInt("b", 9), 9);
    EXPECT_TRUE(s.HasKey("c"));

    s.DeleteAll();
    // In file mode this ends the store that s refers to, so only the new reference is used from
    // here on.
    PreferenceStore& emptied = Reopen();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(emptied.HasKey(key)) << key;
    ASSERT_TRUE(emptied.SetInt("a", 2));
    EXPECT_EQ(Reopen().GetInt("a"), 2);
}

TEST_P(PreferenceStoreTest, OddKeysAreStoredVerbatim) {
    // Several keys differ only by case, by an embedded null or by length, and others contain SQL
    // text or wildcards. Each gets its own number, so two keys folded into one would show as a
    // wrong value for the earlier one.
    const std::vector<std::string> keys = {
        "",
        "Coins",
        "coins",
        "with space",
        "it's",
        "\"quoted\"",
        "'; DROP TABLE prefs; --",
        "\"); DELETE FROM prefs; --",
        "?1",
        "%_*",
        "ünïcødé 剣 🗡",
        "line\nbreak",
        std::string("a\0b", 3),
        "a",
        std::string(5000, 'k'),
        "Enemy Spawner (3)",
    };
    // Adding 100 keeps the first value away from 0, which GetInt also gives for a missing key.
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(Store().SetInt(keys[i], static_cast<int>(i) + 100));
    PreferenceStore& s = Reopen();
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(s.GetInt(keys[i]), static_cast<int>(i) + 100) << keys[i];
    EXPECT_FALSE(s.HasKey("COINS"));
    // Two bytes long, between the stored "a" and the three-byte key that starts the same way:
    // neither cutting at the null nor matching a prefix may find it.
    EXPECT_FALSE(s.HasKey(std::string("a\0", 2)));
    EXPECT_FALSE(s.HasKey("prefs"));
}

TEST_P(PreferenceStoreTest, WorkerThreadsDoNotCorruptIt) {
    constexpr int kThreads = 4, kKeys = 50;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. Each thread writes keys
        // under its own number, so the threads share the store but no key, and the final values
        // are known however they interleave.
        workers.emplace_back([&, t] {
            for (int k = 0; k < kKeys; ++k) {
                std::string key = std::to_string(t) + "/" + std::to_string(k);
                Store().SetString(key, key);
                Store().GetString(key);
                Store().HasKey(key);
            }
        });
    }
    // All workers have to finish before Reopen, which in file mode destroys the store they use.
    for (auto& w : workers) w.join();
    PreferenceStore& s = Reopen();
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeys; ++k) {
            std::string key = std::to_string(t) + "/" + std::to_string(k);
            EXPECT_EQ(s.GetString(key), key);
        }
    }
}

TEST(PreferenceStoreFile, CreatesMissingFolders) {
    test::TempFolder folder;
    fs::path file = folder / "a" / "b" / "prefs.db";
    PreferenceStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.File(), file);
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST(PreferenceStoreFile, UnusablePathKeepsPlayingInMemory) {
    test::TempFolder folder;
    // A plain file in the folder's place makes the path unusable whatever rights the test runs
    // with; a permission change would not stop root.
    WriteBytes(folder / "blocker", "a file where a folder should be");
    LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Open(folder / "blocker" / "prefs.db"));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, (folder / "blocker").string()));
    EXPECT_TRUE(store.SetInt("Coins", 3));
    EXPECT_EQ(store.GetInt("Coins"), 3);
    EXPECT_EQ(ReadBytes(folder / "blocker"), "a file where a folder should be");
}

// The process dies by SIGKILL right after the setters return, with no Save and no close.
TEST(PreferenceStoreFile, SetsSurviveAKilledProcess) {
    test::TempFolder folder;
    fs::path file = folder / "prefs.db";
    {
        // The scope closes this store before the fork, as an open SQLite connection must not be
        // carried into a child process.
        PreferenceStore before(file);
        ASSERT_TRUE(before.SetInt("Level", 4));
        ASSERT_TRUE(before.SetString("Gone", "soon"));
    }

    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        PreferenceStore store(file);
        bool ok = store.SetInt("Coins", 1234) && store.SetFloat("Volume", 0.25f) &&
                  store.SetString("UnlockedSkins", "0|3") && store.SetInt("Level", 5);
        store.DeleteKey("Gone");
        // _exit leaves without running destructors or returning into the test runner. Code 3 means
        // a setter failed and 4 that the kill did not end the process, so the parent's message
        // tells which.
        if (!ok) _exit(3);
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    PreferenceStore after(file);
    EXPECT_EQ(after.GetInt("Coins"), 1234);
    EXPECT_EQ(after.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(after.GetString("UnlockedSkins"), "0|3");
    EXPECT_EQ(after.GetInt("Level"), 5);
    EXPECT_FALSE(after.HasKey("Gone"));
}

TEST(PreferenceStoreFile, SaveMovesEverythingIntoTheFileItself) {
    test::TempFolder folder;
    fs::path file = folder / "prefs.db";
    PreferenceStore store(file);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(store.SetInt("k" + std::to_string(i), i));
    // In WAL mode commits go to the log beside the database first. Seeing it filled here gives the
    // zero size after Save its meaning: the log was moved into the main file and truncated.
    ASSERT_GT(fs::file_size(folder / "prefs.db-wal"), 0u);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(fs::file_size(folder / "prefs.db-wal"), 0u);

    // A copy of the main file alone, as after a power cut that lost the log, holds every value.
    fs::copy_file(file, folder / "copy.db");
    // No log lies beside this copy, so each value read has to come from the main file.
    PreferenceStore copy(folder / "copy.db");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(copy.GetInt("k" + std::to_string(i), -1), i);
}

TEST(PreferenceStoreFile, DamagedFileIsMovedAsideAndPlayStartsFresh) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
        {"random bytes with a log beside",
         [](const fs::path& f) {
             WriteBytes(f, RandomBytes(8192, 2));
             WriteBytes(fs::path(f.string() + "-wal"), RandomBytes(5000, 3));
         }},
        {"another program's database",
         [](const fs::path& f) {
             RawSql(f, "CREATE TABLE scores (name TEXT, points INT); INSERT INTO scores VALUES ('a', 1)");
         }},
        {"another program's database with its log",
         [](const fs::path& f) {
             RawSql(f,
                    "PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT); INSERT INTO scores VALUES "
                    "('a')",
                    true);
         }},
        {"our id with a table of another shape",
         [](const fs::path& f) {
             // The id and the version are in order here, so only the columns of the table can give
             // this file away.
             RawSql(f,
                    "PRAGMA application_id = 1381649488; PRAGMA user_version = 1; "
                    "CREATE TABLE prefs (name TEXT, value TEXT); INSERT INTO prefs VALUES ('Coins', '5')");
         }},
        {"corrupt pages",
         [](const fs::path& f) {
             {
                 // The inner scope closes the store before the bytes are read; when the last
                 // connection closes, SQLite normally moves the log into the main file.
                 PreferenceStore store(f);
                 for (int i = 0; i < 300; ++i)
                     store.SetString("k" + std::to_string(i), std::string(100, 'v'));
             }
             std::string bytes = ReadBytes(f);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // The first 4096 bytes, with SQLite's header, stay intact, so the file still looks
             // like a database and the damage lies in the pages behind it. 300 values of 100
             // characters make 30000 bytes, well over the 12288 asked for above.
             std::string noise = RandomBytes(bytes.size() - 4096, 4);
             bytes.replace(4096, noise.size(), noise);
             WriteBytes(f, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        fs::path file = folder / "prefs.db";
        c.make(file);
        // An assertion inside a case's function returns only from that function, so its failure
        // has to be picked up here before the case goes on.
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // Read before the store is opened, because opening moves both files aside. They are the
        // reference for the copies below.
        const std::string original = ReadBytes(file);
        const bool hadLog = fs::exists(folder / "prefs.db-wal");
        const std::string originalLog = hadLog ? ReadBytes(folder / "prefs.db-wal") : "";

        LogCapture log;
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        // Some of the spoiled files did hold a Coins or a k0; neither may be carried over into the
        // fresh store.
        EXPECT_FALSE(store.HasKey("Coins"));
        EXPECT_FALSE(store.HasKey("k0"));
        EXPECT_TRUE(store.SetInt("Coins", 77));

        std::vector<fs::path> copies = DamagedCopies(folder.Path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), original);
        if (hadLog) {
            EXPECT_EQ(ReadBytes(copies[0].string() + "-wal"), originalLog);
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        auto lines = log.Lines();
        // The space after the file's name matters: the copy's path begins with the same text, so
        // without the space a line naming only the copy would pass for naming both.
        bool named = std::any_of(lines.begin(), lines.end(), [&](const LogCapture::Line& l) {
            return l.level == LogLevel::Error && l.text.find(file.string() + " ") != std::string::npos &&
                   l.text.find(copies[0].string()) != std::string::npos;
        });
        EXPECT_TRUE(named) << "no error line names both " << file << " and " << copies[0];

        // Opened while the first store still has the file open. The value must already be visible,
        // and the fresh file must not be taken for damaged in turn.
        PreferenceStore reopened(file);
        EXPECT_EQ(reopened.GetInt("Coins"), 77);
        EXPECT_EQ(DamagedCopies(folder.Path()).size(), 1u);
    }
}

TEST(PreferenceStoreFile, RepeatedDamageKeepsEveryCopy) {
    test::TempFolder folder;
    fs::path file = folder / "prefs.db";
    for (unsigned seed = 1; seed <= 3; ++seed) {
        // Each round overwrites the file the round before left behind, its store being closed at
        // the end of the loop body. Rounds can fall within the same second, so the time in a
        // copy's name may not be enough to keep the copies apart.
        WriteBytes(file, RandomBytes(4096, seed));
        PreferenceStore store(file);
        ASSERT_TRUE(store.IsPersistent());
    }
    std::vector<fs::path> copies = DamagedCopies(folder.Path());
    ASSERT_EQ(copies.size(), 3u);
    // Compared as a set, so the test does not depend on how the names sort. A copy overwritten by
    // a later one would leave its content missing.
    std::set<std::string> contents;
    for (auto& copy : copies) contents.insert(ReadBytes(copy));
    EXPECT_EQ(contents,
              (std::set<std::string>{RandomBytes(4096, 1), RandomBytes(4096, 2), RandomBytes(4096, 3)}));
}

TEST(PreferenceStoreFile, EmptyFileIsANewStore) {
    test::TempFolder folder;
    // SQLite takes a file of zero length for a new database, so this must be neither reported nor
    // moved aside.
    WriteBytes(folder / "prefs.db", "");
    LogCapture log;
    PreferenceStore store(folder / "prefs.db");
    EXPECT_TRUE(store.SetInt("Coins", 1));
    EXPECT_TRUE(DamagedCopies(folder.Path()).empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(PreferenceStoreFile, InvalidStoredValueIsReportedAndReadsAsDefault) {
    test::TempFolder folder;
    fs::path file = folder / "prefs.db";
    {
        PreferenceStore store(file);
        ASSERT_TRUE(store.SetInt("Coins", 5));
        ASSERT_TRUE(store.SetString("Name", "Kai"));
    }
    RawSql(file,
           "PRAGMA ignore_check_constraints = ON; UPDATE prefs SET value = 'lots' WHERE name = 'Coins'");

    LogCapture log;
    PreferenceStore store(file);
    // One bad row counts as absent for each getter and for HasKey, while its neighbour still reads
    // normally and the file stays where it is.
    EXPECT_EQ(store.GetInt("Coins", -1), -1);
    EXPECT_EQ(store.GetString("Coins", "-"), "-");
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetString("Name"), "Kai");
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Coins\""));
    EXPECT_TRUE(DamagedCopies(folder.Path()).empty());

    // A new value replaces the bad row, and a second store on the same file then reads it.
    ASSERT_TRUE(store.SetInt("Coins", 6));
    EXPECT_EQ(PreferenceStore(file).GetInt("Coins"), 6);
}

// Another process holds the write lock: every change fails loudly and nothing changes underneath.
TEST(PreferenceStoreFile, FailedWritesReturnFalseLogAndKeepTheOldValue) {
    test::TempFolder folder;
    fs::path file = folder / "prefs.db";
    PreferenceStore store(file);
    ASSERT_TRUE(store.SetInt("Coins", 10));
    ASSERT_TRUE(store.SetString("Name", "Kai"));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without writing anything. In WAL mode it does
    // not stop readers, so the store can still answer while its writes fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(store.SetInt("Coins", 20));
        EXPECT_FALSE(store.SetFloat("Coins", 2.0f));
        EXPECT_FALSE(store.SetString("Coins", "x"));
        store.DeleteKey("Name");
        store.DeleteAll();
        EXPECT_FALSE(store.Save());
        // One error for each call: three setters, DeleteKey, DeleteAll and Save. The log is the
        // only place where this test can see the two deletes fail.
        EXPECT_EQ(log.Count(LogLevel::Error), 6);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Coins\""));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Name\""));
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    }
    // Read while the lock is still held, so these values do not depend on a retry after the
    // rollback.
    EXPECT_EQ(store.GetInt("Coins"), 10);
    EXPECT_EQ(store.GetString("Name"), "Kai");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The same store writes again once the lock is gone; a failed write must not leave it
    // unusable.
    EXPECT_TRUE(store.SetInt("Coins", 30));
    EXPECT_TRUE(store.Save());
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Coins"), 30);
    EXPECT_EQ(reopened.GetString("Name"), "Kai");
}

TEST(PreferenceStoreFile, OpenInMemoryLeavesTheFileAlone) {
    test::TempFolder folder;
    fs::path file = folder / "prefs.db";
    PreferenceStore store(file);
    ASSERT_TRUE(store.SetInt("Coins", 1));
    // Switches a store that already has a file open. What follows stays in memory, so the file
    // must keep its 1 and not take the 2.
    store.OpenInMemory();
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_TRUE(store.SetInt("Coins", 2));
    EXPECT_EQ(PreferenceStore(file).GetInt("Coins"), 1);
}

}  // namespace

namespace {

// Adds both levels together, so a second notice would be caught even if it came at the other
// level.
int CountWarningsAndErrors(const LogCapture& log) {
    return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error);
}

// Space runs out during play, or the disk turns read-only before it: the progress already saved stays
// on screen, the run's changes are kept, said once, and reach the file as soon as it takes writes again.
TEST(PreferenceStoreFile, AnUnwritableDiskShowsTheFileKeepsChangesAndWritesThemLater) {
    struct Case {
        const char* name;
        test::FailingDisk::Mode mode;
        bool openAfterFailure;  // the store is opened after the disk stopped taking writes
    };
    const Case cases[] = {
        {"disk fills during play", test::FailingDisk::Mode::Full, false},
        {"disk full when the game starts", test::FailingDisk::Mode::Full, true},
        {"read-only disk when the game starts", test::FailingDisk::Mode::ReadOnly, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        fs::path file = folder / "prefs.db";
        {
            PreferenceStore store(file);
            ASSERT_TRUE(store.SetInt("Coins", 5));
            ASSERT_TRUE(store.SetString("Name", "Kai"));
            ASSERT_TRUE(store.SetInt("Level", 2));
            ASSERT_TRUE(store.Save());
        }
        test::FailingDisk disk;
        std::unique_ptr<PreferenceStore> store;
        // Only one of the two openings runs, this one while the disk still works or the one below
        // after it has stopped. The capture starts between them, so a notice given on opening a
        // failing disk is counted as well.
        if (!c.openAfterFailure) store = std::make_unique<PreferenceStore>(file);
        disk.Set(c.mode);
        LogCapture log;
        if (c.openAfterFailure) store = std::make_unique<PreferenceStore>(file);

        EXPECT_EQ(store->GetInt("Coins"), 5);
        EXPECT_EQ(store->GetString("Name"), "Kai");
        // The results are not checked here; what matters is that the reads below show the changes
        // although the file cannot take them.
        store->SetInt("Coins", 6);
        store->SetFloat("Volume", 0.5f);
        store->DeleteKey("Level");
        // In the first case the store was opened on a working disk and can learn of the trouble
        // only by writing, so this is asked after the changes.
        EXPECT_TRUE(store->IsReadOnly());
        EXPECT_EQ(store->File(), file);
        EXPECT_EQ(store->GetInt("Coins"), 6);
        EXPECT_FALSE(store->HasKey("Level"));
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(store->Save());
        // Three changes and two failed saves add up to one notice, so a player's log is not
        // flooded for as long as the disk stays full.
        EXPECT_EQ(CountWarningsAndErrors(log), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string()));
        EXPECT_TRUE(DamagedCopies(folder.Path()).empty());

        // Another reader meanwhile still sees the saved progress.
        EXPECT_EQ(PreferenceStore(file).GetInt("Coins"), 5);

        disk.Set(test::FailingDisk::Mode::Working);
        // Save writes the kept changes, the deletion of Level included, and with that the store
        // leaves its read-only state. Gems, set afterwards, shows that later changes go to the
        // file again.
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->IsReadOnly());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->SetInt("Gems", 1));
        // Closed before the file is opened again, so the values below come from disk and not from
        // the changes held in memory.
        store.reset();
        PreferenceStore reopened(file);
        EXPECT_EQ(reopened.GetInt("Coins"), 6);
        EXPECT_EQ(reopened.GetString("Name"), "Kai");
        EXPECT_EQ(reopened.GetFloat("Volume"), 0.5f);
        EXPECT_FALSE(reopened.HasKey("Level"));
        EXPECT_EQ(reopened.GetInt("Gems"), 1);
        EXPECT_TRUE(DamagedCopies(folder.Path()).empty());
    }
}

// Going back a version: the newer file's progress shows, the file is never changed nor moved aside.
TEST(PreferenceStoreFile, ANewerVersionsFileIsReadAndNeverWritten) {
    test::TempFolder folder;
    fs::path file = folder / "prefs.db";
    {
        PreferenceStore store(file);
        ASSERT_TRUE(store.SetInt("Coins", 40));
        ASSERT_TRUE(store.SetString("Name", "Kai"));
    }
    // One above the version that the damaged-file cases use, on an otherwise valid file: this must
    // lead to reading only, not to moving the file aside.
    RawSql(file, "PRAGMA user_version = 2");
    const std::string before = ReadBytes(file);

    LogCapture log;
    {
        // The scope closes the store before the bytes are compared, so a write made on closing
        // would be caught too.
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_EQ(store.GetInt("Coins"), 40);
        EXPECT_EQ(store.GetString("Name"), "Kai");
        store.SetInt("Coins", 41);
        // The change holds for this store only. The last check finds 40 again, as the 41 went with
        // the object.
        EXPECT_EQ(store.GetInt("Coins"), 41);
        EXPECT_FALSE(store.Save());
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "newer version"));
    EXPECT_TRUE(DamagedCopies(folder.Path()).empty());
    EXPECT_EQ(ReadBytes(file), before);
    // This opens the newer file once more and may log the warning anew, so it comes after the
    // counts.
    EXPECT_EQ(PreferenceStore(file).GetInt("Coins"), 40);
}

}  // namespace
