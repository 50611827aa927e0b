/*
 * Puts a counting layer between SQLite and its default file system. The constructor copies the
 * real sqlite3_vfs, swaps in functions of its own and registers the copy as the default. From then
 * on xOpen sets a ShimFile in front of each real file, and calls on that file pass through
 * kMethods to the real one, with xSync adding to g_syncs on the way. The shim, the pointer to the
 * real layer and the count are globals, so only one SyncCounter may live at a time.
 */
#include "support/SyncCounter.h"

#include <atomic>
#include <cstring>
#include <sqlite3.h>

namespace testing {
namespace {

// Atomic because connections on different threads can sync at the same moment.
std::atomic<int> g_syncs{0};
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_shim;

// A shim file: our methods, then the real file's own storage right behind.
struct ShimFile {
    // Has to stay the first member: SQLite hands back a sqlite3_file pointer, and shim() casts it
    // straight to ShimFile.
    sqlite3_file base;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};
ShimFile *shim(sqlite3_file *file) { return reinterpret_cast<ShimFile *>(file); }
sqlite3_file *real(sqlite3_file *file) { return shim(file)->real(); }

int xClose(sqlite3_file *f)
{
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return rc;
}
int xRead(sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int xWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xWrite(real(f), b, n, o); }
int xTruncate(sqlite3_file *f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
int xSync(sqlite3_file *f, int flags)
{
    // Counted before the real call, so a sync that fails counts too.
    ++g_syncs;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file *f, int op, void *a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file *f, int i, int s, int e, void volatile **p) { return real(f)->pMethods->xShmMap(real(f), i, s, e, p); }
int xShmLock(sqlite3_file *f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void xShmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file *f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }
int xFetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int xUnfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

// Version 3 tells SQLite that the shared-memory and fetch methods are there to call. They forward
// without a check, so the real file's methods must be version 3 as well. The entries go by
// position and must keep the order of sqlite3_io_methods.
const sqlite3_io_methods kMethods = {3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock,
                                     xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics,
                                     xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch};

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    ShimFile *wrapped = shim(file);
    // SQLite need not hand over cleared memory. Zeroing the real part makes its pMethods null
    // unless the real open sets it, and the test below relies on that.
    std::memset(wrapped->real(), 0, size_t(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, wrapped->real(), flags, outFlags);
    // SQLite calls xClose only when pMethods is set; keep ours unset when the real open failed
    // and left none.
    wrapped->base.pMethods = wrapped->real()->pMethods ? &kMethods : nullptr;
    return rc;
}

} // namespace

SyncCounter::SyncCounter()
{
    sqlite3_initialize();
    // A null name asks for the current default. With another counter alive that would be g_shim
    // itself, and each forwarded call would then call itself without end.
    g_real = sqlite3_vfs_find(nullptr);
    g_shim = *g_real;
    g_shim.zName = "velmora-sync-counter";
    // SQLite allocates this many bytes for each file, so both parts must fit: with a ShimFile of 8
    // bytes and a real file of 120, it is 128.
    g_shim.szOsFile = int(sizeof(ShimFile)) + g_real->szOsFile;
    g_shim.xOpen = xOpen;
    g_shim.pAppData = nullptr;
    // Every vfs call but xOpen goes straight to the real layer, which needs its own self.
    g_shim.xDelete = [](sqlite3_vfs *, const char *n, int s) { return g_real->xDelete(g_real, n, s); };
    g_shim.xAccess = [](sqlite3_vfs *, const char *n, int f, int *r) { return g_real->xAccess(g_real, n, f, r); };
    g_shim.xFullPathname = [](sqlite3_vfs *, const char *n, int s, char *o) { return g_real->xFullPathname(g_real, n, s, o); };
    g_shim.xDlOpen = [](sqlite3_vfs *, const char *n) { return g_real->xDlOpen(g_real, n); };
    g_shim.xDlError = [](sqlite3_vfs *, int n, char *m) { g_real->xDlError(g_real, n, m); };
    g_shim.xDlSym = [](sqlite3_vfs *, void *h, const char *s) { return g_real->xDlSym(g_real, h, s); };
    g_shim.xDlClose = [](sqlite3_vfs *, void *h) { g_real->xDlClose(g_real, h); };
    g_shim.xRandomness = [](sqlite3_vfs *, int n, char *o) { return g_real->xRandomness(g_real, n, o); };
    g_shim.xSleep = [](sqlite3_vfs *, int m) { return g_real->xSleep(g_real, m); };
    g_shim.xCurrentTime = [](sqlite3_vfs *, double *t) { return g_real->xCurrentTime(g_real, t); };
    g_shim.xGetLastError = [](sqlite3_vfs *, int n, char *m) { return g_real->xGetLastError(g_real, n, m); };
    g_shim.xCurrentTimeInt64 = [](sqlite3_vfs *, sqlite3_int64 *t) { return g_real->xCurrentTimeInt64(g_real, t); };
    // SQLite looks at these three only from iVersion 3 on. Version 2, set below, lets them be null
    // and still covers xCurrentTimeInt64.
    g_shim.xSetSystemCall = nullptr;
    g_shim.xGetSystemCall = nullptr;
    g_shim.xNextSystemCall = nullptr;
    g_shim.iVersion = 2;
    // The 1 makes the shim the default. A connection keeps the file system it was opened with, so
    // those already open are not counted.
    sqlite3_vfs_register(&g_shim, 1);
    g_syncs = 0;
}

SyncCounter::~SyncCounter()
{
    sqlite3_vfs_unregister(&g_shim);
    // Registering the real layer again, though it is still on SQLite's list, makes it the default
    // once more.
    sqlite3_vfs_register(g_real, 1);
}

int SyncCounter::syncs() const { return g_syncs; }
void SyncCounter::reset() { g_syncs = 0; }

} // namespace testing
