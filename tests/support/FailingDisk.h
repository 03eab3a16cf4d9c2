/*
 * Puts a thin layer over SQLite's default VFS and makes it the default while the object lives.
 * Open places the real layer's file behind its own handle, and the method table passes calls on to
 * it, failing writes and truncates when the mode says so. A connection picks its VFS when it
 * opens, so open it after constructing this and close it before destruction.
 */
#pragma once
// A disk that stops taking writes, for tests of what a store does when space runs out or the medium
// turns read-only. While one lives it is SQLite's default file layer, in front of the real one:
//   Full      every write and truncate fails with "database or disk is full", as on a full disk;
//   ReadOnly  files open read-only whatever was asked, as on a read-only mount.

#include <sqlite3.h>

#include <atomic>

namespace test {

class FailingDisk {
  public:
    enum class Mode { Working, Full, ReadOnly };

    FailingDisk() {
        // A null name asks for the default VFS, so this must run before the new layer is
        // registered.
        _real = sqlite3_vfs_find(nullptr);
        // Copying keeps the real functions for whatever is not replaced below, such as deleting
        // files or resolving paths.
        _vfs = *_real;
        _vfs.zName = "failing-disk";
        // SQLite allocates this many bytes per open file: room for File and the real layer's file
        // after it.
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.pAppData = this;
        _vfs.xOpen = &Open;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~FailingDisk() {
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(_real, 1);
    }
    // SQLite holds the address of _vfs while it is registered, so the object must stay where it
    // is.
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // Full also hits files already open, at their next write; ReadOnly acts when a file is opened.
    void Set(Mode mode) { Current() = mode; }

  private:
    // The base must come first, since SQLite's sqlite3_file pointer is cast to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the real layer's file, right behind this one
    };

    // Static because the I/O methods receive just a file pointer and have no way to the object.
    static std::atomic<Mode>& Current() {
        static std::atomic<Mode> mode{Mode::Working};
        return mode;
    }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FailingDisk*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // SQLite calls xClose when pMethods is set, even after a failed open, so it stays null
        // until the real layer has set its own.
        f->base.pMethods = nullptr;
        if (Current() == Mode::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
            // CREATE goes too, as it is not valid with READONLY; a missing file then fails to
            // open.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        // Passes _real and not vfs, whose pAppData has been replaced.
        int rc = self->_real->xOpen(self->_real, name, f->real, flags, outFlags);
        if (f->real->pMethods) f->base.pMethods = &Methods();
        return rc;
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
            [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); },
            [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
                // Returns before the real layer is reached, so what is on disk stays unchanged and
                // readable.
                if (Current() == Mode::Full) return SQLITE_FULL;
                return Real(f)->pMethods->xWrite(Real(f), p, n, at);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                if (Current() == Mode::Full) return SQLITE_FULL;
                return Real(f)->pMethods->xTruncate(Real(f), size);
            },
            [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
            [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
            [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); },
            [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                return Real(f)->pMethods->xFetch(Real(f), at, n, out);
            },
            [](sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); },
        };
        return methods;
    }

    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs{};
};

}  // namespace test
