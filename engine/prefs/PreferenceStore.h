#pragma once
// The player's saved key-value state: 32-bit ints, floats and strings in one SQLite file, or in memory.
//
// Every set is written through at once in its own committed transaction, so a crash of the process
// loses nothing a setter has confirmed; Save() makes the file durable against power loss too. A key
// holds one typed value: reading it as another type gives the caller's default. A file that is not a
// readable store of ours is moved aside ("<name>.damaged-<YYYYmmdd-HHMMSS>") and play starts fresh.
// A file that can be read but not written (a full or read-only disk) is shown as it is and new changes
// stay in memory, written out at the first Save that finds the disk writable again; a file of a newer
// version is read the same way but never written. Both are said once in the log, never moved aside.
// All calls are serialised by one mutex, so a stray worker thread cannot corrupt the store.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
  public:
    // In memory: same behaviour, nothing kept past the object.
    PreferenceStore();
    // Opens (or creates, with its folders) the file; see Open.
    explicit PreferenceStore(const std::filesystem::path& file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Closes the current store and opens the file. Returns false when the file cannot be used even
    // after moving a damaged one aside; the store then keeps working in memory for this run (logged).
    bool Open(const std::filesystem::path& file);
    // Closes the current store (its file stays as it is) and continues empty, in memory.
    void OpenInMemory();

    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string def = "") const;

    // False, with an error in the log, when the write did not reach the file; the old value stays.
    // While read-only (IsReadOnly) a change is made in memory and returns false.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // A failed delete is logged and leaves the key in place.
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Flushes everything written so far to the file itself and syncs it. True in memory. While
    // read-only, tries to write this run's changes; false while the disk still refuses.
    bool Save();

    // True when values go to a file (false in memory, also after a failed Open).
    bool IsPersistent() const;
    // True when the file was read but changes stay in memory (see above). File() still names it.
    bool IsReadOnly() const;
    // The file in use; empty in memory.
    std::filesystem::path File() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
