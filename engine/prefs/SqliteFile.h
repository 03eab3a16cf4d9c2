#pragma once
// One SQLite database of ours: a file marked with our application id and schema version holding one
// known table, or a scratch database in memory. Owns what every such file needs: the checks that tell
// our file from a foreign or damaged one, creating the schema in an empty file, the write-ahead log,
// a bounded wait for another process's lock, moving a damaged file aside. Not thread-safe: callers
// serialise their calls.

#include "engine/prefs/SqliteStatement.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SqliteFile {
  public:
    // What a file of ours holds: one table, created by this exact text.
    struct Format {
        int applicationId = 0;
        int schemaVersion = 0;
        std::string_view table;
        // Compared verbatim with the stored schema, so a format keeps it stable once shipped.
        std::string_view createTable;
        // Names the file in reasons: "not <kind>" ("a preferences file").
        std::string_view kind;
    };

    // Why a file cannot be used; a damaged one is to be moved aside and replaced.
    struct Problem {
        bool damaged = false;
        std::string reason;  // one line
        // A later version of the program wrote it (its schema version is above ours): damaged for us,
        // but a caller may keep it and read what it can.
        bool newer = false;
    };

    // Where MoveAside put a damaged file, or why it could not.
    struct MovedAside {
        std::filesystem::path target;    // the copy's name, chosen even when the move failed
        std::string error;               // set when the file itself stayed where it was
        std::filesystem::path leftover;  // set when a log beside it could be neither moved nor removed
        bool Ok() const { return error.empty() && leftover.empty(); }
    };

    // Another process holding the file: a write waits this long, then fails instead of hanging.
    static constexpr int kBusyTimeoutMs = 200;

    SqliteFile();
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Closes any open database, then opens the file (creating it, or read-only) without checking it.
    // False with the reason in Error().
    bool Open(const std::filesystem::path& file, bool readOnly = false);
    // Read-only, for media where not even the log's index can be made (a read-only mount): the file is
    // read as it stands, without locks and without a log left beside it.
    bool OpenImmutable(const std::filesystem::path& file);
    // Closes, then opens the file read-only and checks it (CheckFormat) without writing a byte; where
    // not even the log's index can be made, the file is read as it stands (OpenImmutable). On a problem
    // the database may stay open: a newer version's file can still be read.
    std::optional<Problem> OpenToRead(const std::filesystem::path& file, const Format& format, bool& fresh);
    // Closes any open database and starts an empty one in memory.
    bool OpenInMemory();
    // Closes, then opens the file as one of ours: checks it (CheckFormat), switches to the write-ahead
    // log, creates the schema when the file is empty, then runs `verify` (a caller's own reading).
    // Nothing is written before the checks pass and no log is folded into the file before `verify`
    // passes, so a refused file and its log stay byte for byte as they were. On a problem the
    // database stays open for Error(); Close() it before moving the file.
    std::optional<Problem> OpenFormatted(const std::filesystem::path& file, const Format& format,
                                         const std::function<std::optional<Problem>()>& verify = {});
    // Statements made by Prepare should be gone first; the file is released once the last one is.
    void Close();
    bool IsOpen() const;

    // Structure, integrity, application id, schema version and table text. Empty files pass with
    // `fresh` set. Row values are not checked against the table's rules: a caller reports bad rows
    // one by one instead of losing the whole file.
    std::optional<Problem> CheckFormat(const Format& format, bool& fresh);
    // After OpenFormatted: false when the file system could not take the write-ahead log and the
    // rollback journal is used instead.
    bool UsesWriteAheadLog() const;

    // Runs one or more statements with no parameters. False with the reason in Error().
    bool Exec(std::string_view sql);
    // Check the result's Failed() before use.
    SqliteStatement Prepare(std::string_view sql);
    // Folds the write-ahead log into the file, syncs it and empties the log.
    bool Checkpoint();

    // The last failure's reason on one line ("no database" when none is open).
    std::string Error() const;
    // A statement's failure as a problem: damage gives the bare reason, anything else "<what>: <reason>".
    static Problem Failure(const SqliteStatement& statement, std::string_view what);

    // Renames the file to "<file>.damaged-<YYYYmmdd-HHMMSS>" (local time; "-2", "-3"... when taken),
    // with its "-wal" and "-shm" files beside, so a stale log is never replayed into a fresh file.
    static MovedAside MoveAside(const std::filesystem::path& file);
    // Line breaks become spaces and long texts are cut, so a reason fits one log line.
    static std::string OneLine(std::string text);
    // The last failure says the disk is full, read-only or failing: the file may still be read.
    bool CannotWrite() const;

  private:
    friend class SqliteStatement;
    static bool IsDamageCode(int code);
    static bool IsNoWriteCode(int code);
    // `flags` are SQLite's open flags.
    bool OpenWith(const std::string& name, int flags);
    void Fail(int code);
    // The last failure, as Failure(statement, what) makes it.
    Problem Failure(std::string_view what) const;

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
