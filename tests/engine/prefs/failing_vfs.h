#pragma once
// Makes SQLite fail the way a broken disk does, for the files in one folder: a full disk, a
// read-only folder, a read-only file, a disk that cannot be read. Tests run as root, where
// permissions stop nothing, and no test may fill the real disk, so the failures are injected at
// SQLite's file layer instead: while a FailingVfs exists it is SQLite's default VFS, wrapping the
// system's, so code that opens databases without naming a VFS (the PrefStore) goes through it.
//
//   test::FailingVfs vfs(dir);
//   vfs.Set(test::FailingVfs::DiskFull());
//   engine::PrefStore store(dir / "prefs.db");   // cannot write, reads what it can
//   vfs.Set({});                                  // the space is back
//
// Each preset fails the calls that the real failure fails, with the codes SQLite's own unix VFS
// gives for it (seen on a full and on a read-only tmpfs).

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace test {

class FailingVfs {
public:
    struct Faults {
        // A database opened for writing opens read-only, as the unix VFS does when the file or
        // its folder cannot be written; one that does not exist yet cannot be created.
        bool readOnly = false;
        // The result of opening any file at all (SQLITE_CANTOPEN: no permission to read either).
        int open = SQLITE_OK;
        // Results of setting up the shared-memory index beside the database (the -shm file),
        // of writing, and of reading. SQLITE_OK lets the call through.
        int shmMap = SQLITE_OK;
        int write = SQLITE_OK;
        int read = SQLITE_OK;
    };
    // The -shm cannot grow (SQLITE_IOERR_SHMSIZE) and no write finds room (SQLITE_FULL).
    static Faults DiskFull() { return {.shmMap = SQLITE_IOERR_SHMSIZE, .write = SQLITE_FULL}; }
    // Nothing can be created or written: the -shm cannot be made either.
    static Faults ReadOnlyFolder() { return {.readOnly = true, .shmMap = SQLITE_CANTOPEN}; }
    // The file is read-only in a folder that is not: SQLite reads it, with its -shm beside it.
    static Faults ReadOnlyFile() { return {.readOnly = true}; }
    // The file may be neither read nor written by this user (mode 000 for a player who is not
    // root): not even opening it works.
    static Faults NoPermission() { return {.open = SQLITE_CANTOPEN}; }
    // Every read of a database fails.
    static Faults UnreadableDisk() { return {.read = SQLITE_IOERR_READ}; }

    explicit FailingVfs(std::filesystem::path folder);
    ~FailingVfs();
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    // Takes effect for every call from now on, on files already open too.
    void Set(const Faults& faults) { faults_ = faults; }
    const Faults& Current() const { return faults_; }
    bool Covers(const char* path) const;
    sqlite3_vfs* Real() const { return real_; }

private:
    std::string folder_;
    Faults faults_;
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
};

}  // namespace test
