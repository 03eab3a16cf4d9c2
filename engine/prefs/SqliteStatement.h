#pragma once
// One prepared SQL statement of a SqliteFile: bind, step, read columns. Made by SqliteFile::Prepare and
// valid while that file stays open. A failure (in preparing, binding or stepping) stops the statement
// until it is used again and keeps its reason, read with Failed(), Damaged() and Error().

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SqliteStatement {
  public:
    enum class Type { Integer, Float, Text, Blob, Null };

    // Empty: every call fails.
    SqliteStatement();
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&&) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1. Text is copied, embedded zero bytes included.
    void BindInt(int index, int64_t value);
    // SQLite keeps NaN as NULL.
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view text);

    // Steps once: true while rows come; false at the end or on a failure (see Failed).
    bool Next();
    // Steps a statement that yields no rows to its end and rewinds it, bindings cleared, ready to be
    // bound again; the outcome reads through Failed()/Error() until then. True when it completed.
    bool Run();
    // Rewinds to the first row with the bindings cleared and forgets any failure.
    void Reset();

    // Columns count from 0; valid after Next returned true.
    Type ColumnType(int column) const;
    int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    // The whole text, embedded zero bytes included; empty for NULL.
    std::string ColumnText(int column) const;

    bool Failed() const;
    // The failure says the file itself is not a readable database (to be moved aside).
    bool Damaged() const;
    // The failure says the disk is full, read-only or failing.
    bool CannotWrite() const;
    // The failure's reason on one line; empty when nothing failed.
    const std::string& Error() const;

  private:
    friend class SqliteFile;
    // `connection` is the file's open SQLite connection, passed opaquely to keep its type out of here.
    SqliteStatement(void* connection, std::string_view sql);

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
