/*
 * Puts a thin layer over SQLite's default VFS that can make writes and syncs fail with SQLITE_FULL
 * on demand. The constructor copies the real VFS, swaps in its own open function and registers the
 * copy as the default, so databases opened afterwards by default go through shimOpen. That
 * function opens the real file in the space behind the shim's header and installs a method table
 * whose functions find the real file again and forward to it. One process-wide flag, changed
 * through setFull, decides whether writes and syncs are forwarded.
 */
#include "tests/net/FullDiskVfs.h"

#include <atomic>

namespace {

// Lives outside the class because the file methods receive only a sqlite3_file pointer. It is
// atomic so that a test can switch it while another thread is writing.
std::atomic<bool> diskFull{false};

// Our file, with the real one right behind it in the same allocation.
struct ShimFile {
    // Must stay the first member: SQLite hands back a sqlite3_file pointer, and realOf casts it
    // straight to ShimFile.
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file)->real();
}

int shimClose(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}
int shimRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
}
int shimWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Returns before forwarding, so nothing of the failed write reaches the real file, while reads
    // and locks go on working.
    if (diskFull) return SQLITE_FULL;
    return realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
    if (diskFull) return SQLITE_FULL;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int shimLock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int shimUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int shimCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int shimDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int shimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* pointer) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, pointer);
}

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 tells
// SQLite that the shared memory and fetch entries are there to be called.
const sqlite3_io_methods kShimMethods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // The real VFS gets its own pointer, because the copy's pAppData has been overwritten and no
    // longer holds what the real open function may expect there.
    const int code = real->xOpen(real, name, shim->real(), flags, outFlags);
    // SQLite calls xClose only on files whose methods are set.
    shim->base.pMethods = shim->real()->pMethods ? &kShimMethods : nullptr;
    return code;
}

} // namespace

FullDiskVfs::FullDiskVfs() : real_(sqlite3_vfs_find(nullptr)) {
    vfs_ = *real_;
    vfs_.zName = "corvane-full-disk";
    // SQLite allocates this many bytes per file, so both parts must fit: an 8-byte header and a
    // real file of 120 bytes would need 128.
    vfs_.szOsFile = static_cast<int>(sizeof(ShimFile)) + real_->szOsFile;
    vfs_.pAppData = real_;
    vfs_.xOpen = shimOpen;
    vfs_.pNext = nullptr;
    sqlite3_vfs_register(&vfs_, 1);
}

// The flag outlives the object, so it is cleared for the next user. Connections opened through
// vfs_ must be closed first, since the struct goes away with this object.
FullDiskVfs::~FullDiskVfs() {
    diskFull = false;
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
}

void FullDiskVfs::setFull(bool full) {
    diskFull = full;
}
