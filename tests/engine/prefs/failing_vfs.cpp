/*
 * Puts a layer in front of SQLite's default VFS that can make opens, reads, writes and
 * shared-memory mapping fail for files under one folder. The constructor copies the system's VFS,
 * replaces its callbacks and registers the copy as the default; the destructor puts the system's
 * back. Opening a file ties it to its FailingVfs if the path is covered, and the file methods then
 * ask for the current faults on each call before forwarding to the system's file. Open files point
 * back to the FailingVfs, so it must outlive every connection made through it.
 */
#include "engine/prefs/failing_vfs.h"

#include <cstring>
#include <utility>

namespace test {
namespace {

// An open file: the system's file lives in the same allocation, right after this.
struct File {
    // This must stay the first member: SQLite only knows the sqlite3_file at the start of the
    // allocation, and Of casts that pointer back to File.
    sqlite3_file base;
    sqlite3_file* real;
    const FailingVfs* owner;  // null for files outside the folder
};

File* Of(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

// A null result means that no faults apply to this file. Otherwise the pointer leads to the
// owner's settings, which are looked up again on each call and not fixed when the file was opened.
const FailingVfs::Faults* FaultsOf(sqlite3_file* f) {
    return Of(f)->owner ? &Of(f)->owner->Current() : nullptr;
}

// Only the system's file is closed. The memory of both structures belongs to SQLite, so nothing is
// freed here.
int Close(sqlite3_file* f) {
    return Of(f)->real->pMethods->xClose(Of(f)->real);
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    const auto* faults = FaultsOf(f);
    if (faults && faults->read != SQLITE_OK) return faults->read;
    return Of(f)->real->pMethods->xRead(Of(f)->real, out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    const auto* faults = FaultsOf(f);
    if (faults && faults->write != SQLITE_OK) return faults->write;
    return Of(f)->real->pMethods->xWrite(Of(f)->real, data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    const auto* faults = FaultsOf(f);
    // Truncating changes the file, so it fails with the same code as a write.
    if (faults && faults->write != SQLITE_OK) return faults->write;
    return Of(f)->real->pMethods->xTruncate(Of(f)->real, size);
}
int Sync(sqlite3_file* f, int flags) {
    return Of(f)->real->pMethods->xSync(Of(f)->real, flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Of(f)->real->pMethods->xFileSize(Of(f)->real, size);
}
int Lock(sqlite3_file* f, int level) {
    return Of(f)->real->pMethods->xLock(Of(f)->real, level);
}
int Unlock(sqlite3_file* f, int level) {
    return Of(f)->real->pMethods->xUnlock(Of(f)->real, level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->real->pMethods->xCheckReservedLock(Of(f)->real, out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Of(f)->real->pMethods->xFileControl(Of(f)->real, op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Of(f)->real->pMethods->xSectorSize(Of(f)->real);
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->real->pMethods->xDeviceCharacteristics(Of(f)->real);
}
// SQLite maps shared memory for the index of a write-ahead log, so this fault hits databases in
// WAL mode. The output is cleared so that no stale region pointer is left with the error.
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    const auto* faults = FaultsOf(f);
    if (faults && faults->shmMap != SQLITE_OK) {
        *out = nullptr;
        return faults->shmMap;
    }
    return Of(f)->real->pMethods->xShmMap(Of(f)->real, page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->real->pMethods->xShmLock(Of(f)->real, offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Of(f)->real->pMethods->xShmBarrier(Of(f)->real);
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Of(f)->real->pMethods->xShmUnmap(Of(f)->real, deleteFlag);
}
// Memory-mapped reads would bypass Read: with a read fault, SQLite is told to read instead.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    const auto* faults = FaultsOf(f);
    if (faults && faults->read != SQLITE_OK) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return Of(f)->real->pMethods->xFetch(Of(f)->real, offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return Of(f)->real->pMethods->xUnfetch(Of(f)->real, offset, p);
}

// The entries are positional and must keep the order of sqlite3_io_methods. Version 3 is what
// makes SQLite consider the last two, Fetch and Unfetch.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// The system's VFS behind ours, for the calls that are passed through unchanged: they must be
// given their own VFS object (the unix VFS keeps its state in it).
sqlite3_vfs* SystemVfs(sqlite3_vfs* vfs) {
    return static_cast<FailingVfs*>(vfs->pAppData)->Real();
}

}  // namespace

// This compares text only. The slash at the end of folder_ keeps a sibling out: with "/a/prefs/",
// the path "/a/prefs2/x" is not covered. SQLite passes a null name for some temporary files, and
// those are not covered either.
bool FailingVfs::Covers(const char* path) const {
    return path && std::strncmp(path, folder_.c_str(), folder_.size()) == 0;
}

FailingVfs::FailingVfs(std::filesystem::path folder)
    : folder_(std::filesystem::weakly_canonical(folder).string() + "/") {
    // A null name asks for the default VFS, so this has to come before ours is registered as the
    // default.
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "hs-failing";
    // The callbacks are plain function pointers and cannot capture anything, so this is their only
    // way back to the object. The object must therefore stay at the same address while registered.
    vfs_.pAppData = this;
    // SQLite allocates this many bytes per open file, which leaves room for the system's own
    // structure behind File.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pNext = nullptr;
    // This and the following callbacks up to xCurrentTimeInt64 look at no faults, so deleting or
    // checking a file works as usual even in the covered folder.
    vfs_.xDelete = [](sqlite3_vfs* vfs, const char* name, int syncDir) {
        return SystemVfs(vfs)->xDelete(SystemVfs(vfs), name, syncDir);
    };
    vfs_.xAccess = [](sqlite3_vfs* vfs, const char* name, int flags, int* out) {
        return SystemVfs(vfs)->xAccess(SystemVfs(vfs), name, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* vfs, const char* name, int size, char* out) {
        return SystemVfs(vfs)->xFullPathname(SystemVfs(vfs), name, size, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs* vfs, const char* name) {
        return SystemVfs(vfs)->xDlOpen(SystemVfs(vfs), name);
    };
    vfs_.xDlError = [](sqlite3_vfs* vfs, int size, char* out) {
        SystemVfs(vfs)->xDlError(SystemVfs(vfs), size, out);
    };
    vfs_.xDlSym = [](sqlite3_vfs* vfs, void* handle, const char* symbol) {
        return SystemVfs(vfs)->xDlSym(SystemVfs(vfs), handle, symbol);
    };
    vfs_.xDlClose = [](sqlite3_vfs* vfs, void* handle) {
        SystemVfs(vfs)->xDlClose(SystemVfs(vfs), handle);
    };
    vfs_.xRandomness = [](sqlite3_vfs* vfs, int size, char* out) {
        return SystemVfs(vfs)->xRandomness(SystemVfs(vfs), size, out);
    };
    vfs_.xSleep = [](sqlite3_vfs* vfs, int micros) {
        return SystemVfs(vfs)->xSleep(SystemVfs(vfs), micros);
    };
    vfs_.xCurrentTime = [](sqlite3_vfs* vfs, double* out) {
        return SystemVfs(vfs)->xCurrentTime(SystemVfs(vfs), out);
    };
    vfs_.xGetLastError = [](sqlite3_vfs* vfs, int size, char* out) {
        return SystemVfs(vfs)->xGetLastError(SystemVfs(vfs), size, out);
    };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* vfs, sqlite3_int64* out) {
        return SystemVfs(vfs)->xCurrentTimeInt64(SystemVfs(vfs), out);
    };
    // No system calls are swapped in tests.
    vfs_.iVersion = 2;
    // Version 2 of the structure ends with xCurrentTimeInt64, so SQLite does not look at these
    // three; clearing them drops the copied pointers.
    vfs_.xSetSystemCall = nullptr;
    vfs_.xGetSystemCall = nullptr;
    vfs_.xNextSystemCall = nullptr;
    vfs_.xOpen = [](sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags,
                    int* outFlags) -> int {
        auto* self = static_cast<FailingVfs*>(vfs->pAppData);
        File* file = Of(f);
        // Cleared first, so that the early returns below leave SQLite with nothing to close.
        file->base.pMethods = nullptr;
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->owner = self->Covers(name) ? self : nullptr;
        if (file->owner && self->faults_.open != SQLITE_OK) return self->faults_.open;
        if (file->owner && self->faults_.readOnly && (flags & SQLITE_OPEN_READWRITE)) {
            // The unix VFS opens an existing file read-only when it may not write it, and cannot
            // create one at all.
            if (flags & SQLITE_OPEN_CREATE) {
                // The question goes straight to the system's VFS. If the call fails without an
                // answer, exists stays 0 and the file counts as missing.
                sqlite3_vfs* real = self->real_;
                int exists = 0;
                real->xAccess(real, name, SQLITE_ACCESS_EXISTS, &exists);
                if (!exists) return SQLITE_CANTOPEN;
            }
            // Both writing flags go and the others stay, so a request to read, write and create
            // becomes a read-only one. The system's open then reports the mode it really used
            // through outFlags.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = self->real_->xOpen(self->real_, name, file->real, flags, outFlags);
        // SQLite closes a file whose methods are set, even after a failed open.
        if (file->real->pMethods) file->base.pMethods = &kMethods;
        return rc;
    };
    // As the default, it also serves code that opens a database without naming a VFS.
    sqlite3_vfs_register(&vfs_, /*makeDflt=*/1);
}

FailingVfs::~FailingVfs() {
    // The structure is part of this object, so SQLite must let go of it before the memory
    // disappears. Registering the system's VFS again makes it the default once more.
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, /*makeDflt=*/1);
}

}  // namespace test
