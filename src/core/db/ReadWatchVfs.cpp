/*
 * Wraps SQLite's default file layer so that reads of a main database file can be counted and
 * stopped. remember() gives a watch a number, which travels in the file's URI; xOpen turns it back
 * into the watch and keeps it with the open file. From then on xRead asks the watch before each
 * read and reports to it afterwards. The other calls mostly pass straight to the engine's own
 * layer. name() must have run before a file is opened, since it sets the base layer that the calls
 * here use.
 */
#include "ReadWatchVfs.h"

#include "core/db/ReadWatch.h"

#include <sqlite3.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

namespace db::read_watch_vfs {

namespace {

constexpr char kName[] = "vesk_lecturas";
constexpr char kParameter[] = "vesk_lecturas";

// Numbers for watches, shared by all connections and guarded by the mutex. The pointers are weak,
// so an entry does not keep a watch alive.
struct Registro {
    std::mutex mutex;
    quint64 next = 1;
    std::unordered_map<quint64, std::weak_ptr<ReadWatch>> watches;
};

Registro& registro()
{
    // Never destroyed: a file may close after static destructors ran.
    static auto* r = new Registro;
    return *r;
}

std::shared_ptr<ReadWatch> lookUp(const char* value)
{
    if (!value)
        return nullptr;
    // Text that is not a number reads as 0, which matches nothing because numbers start at 1.
    const quint64 id = std::strtoull(value, nullptr, 10);
    std::lock_guard<std::mutex> l(registro().mutex);
    const auto it = registro().watches.find(id);
    return it == registro().watches.end() ? nullptr : it->second.lock();
}

sqlite3_vfs* g_base = nullptr;

// The engine's file, and the watch its reads count into (none for a log or
// a journal). The engine's own file follows it in the same block.
struct File {
    // Must come first: the engine sees only this part, and of() casts its pointer back to File.
    sqlite3_file base;
    sqlite3_file* inner;
    std::shared_ptr<ReadWatch> watch;
};

File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* inner(sqlite3_file* f) { return of(f)->inner; }

int xClose(sqlite3_file* f)
{
    File* w = of(f);
    // The engine's own file is closed before the wrapper around it is destroyed; null methods mean
    // it was never opened.
    const int rc = w->inner->pMethods ? w->inner->pMethods->xClose(w->inner) : SQLITE_OK;
    // The engine owns the memory, so only the destructor runs here; it releases the watch.
    w->~File();
    return rc;
}

int xRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off)
{
    File* w = of(f);
    // Checked before the read, so a stop lets a read already under way finish and fails the next
    // one.
    if (w->watch && w->watch->stopped())
        return SQLITE_IOERR_READ;
    const int rc = w->inner->pMethods->xRead(w->inner, buf, amt, off);
    // A short read, as at the end of the file, also counts, and with the full amount asked for:
    // 4096 asked adds 4096 even if fewer bytes were there.
    if (w->watch && (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ))
        w->watch->counted(amt);
    return rc;
}

int xWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off)
{
    return inner(f)->pMethods->xWrite(inner(f), buf, amt, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return inner(f)->pMethods->xTruncate(inner(f), size); }
int xSync(sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); }
int xLock(sqlite3_file* f, int lock) { return inner(f)->pMethods->xLock(inner(f), lock); }
int xUnlock(sqlite3_file* f, int lock) { return inner(f)->pMethods->xUnlock(inner(f), lock); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return inner(f)->pMethods->xFileControl(inner(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    // The method table below declares version 3 whatever the wrapped file offers, so the
    // shared-memory calls must check the wrapped file's version themselves; version 1 has no such
    // methods.
    return inner(f)->pMethods->iVersion >= 2 ? inner(f)->pMethods->xShmMap(inner(f), region, size, extend, p)
                                             : SQLITE_IOERR_SHMMAP;
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return inner(f)->pMethods->iVersion >= 2 ? inner(f)->pMethods->xShmLock(inner(f), offset, n, flags)
                                             : SQLITE_IOERR_SHMLOCK;
}
void xShmBarrier(sqlite3_file* f)
{
    if (inner(f)->pMethods->iVersion >= 2)
        inner(f)->pMethods->xShmBarrier(inner(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return inner(f)->pMethods->iVersion >= 2 ? inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag) : SQLITE_OK;
}
// Pages are never mapped: every read goes through xRead and counts.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** p)
{
    *p = nullptr;
    // Success with a null pointer tells the engine that no mapping is available and that it should
    // use xRead instead.
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kMethods = {
    3,         xClose,      xRead,       xWrite,       xTruncate, xSync,     xFileSize,
    xLock,     xUnlock,     xCheckReservedLock,        xFileControl,         xSectorSize,
    xDeviceCharacteristics, xShmMap,     xShmLock,     xShmBarrier,          xShmUnmap,
    xFetch,    xUnfetch,
};

// The engine hands over szOsFile bytes of raw memory. The wrapper is constructed at its start and
// the wrapped file is placed right behind it.
int xOpen(sqlite3_vfs*, const char* zName, sqlite3_file* f, int flags, int* outFlags)
{
    File* w = new (f) File{};
    w->inner = reinterpret_cast<sqlite3_file*>(w + 1);
    // Nulled before the call, so the failure path can tell whether the base layer left something
    // to close.
    w->inner->pMethods = nullptr;
    const int rc = g_base->xOpen(g_base, zName, w->inner, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (w->inner->pMethods)
            w->inner->pMethods->xClose(w->inner);
        w->~File();
        // With null methods the engine does not call xClose on a wrapper that has already been
        // destroyed.
        f->pMethods = nullptr;
        return rc;
    }
    // Logs, journals and temporary files get no watch, so their reads pass uncounted and are not
    // stopped.
    if (zName && (flags & SQLITE_OPEN_MAIN_DB))
        w->watch = lookUp(sqlite3_uri_parameter(zName, kParameter));
    w->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return g_base->xDelete(g_base, name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return g_base->xFullPathname(g_base, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void xDlError(sqlite3_vfs*, int n, char* msg) { g_base->xDlError(g_base, n, msg); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_base->xDlSym(g_base, h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int xSleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); }
int xGetLastError(sqlite3_vfs*, int n, char* msg) { return g_base->xGetLastError(g_base, n, msg); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t)
{
    if (g_base->iVersion >= 2 && g_base->xCurrentTimeInt64)
        return g_base->xCurrentTimeInt64(g_base, t);
    // An older layer gives only Julian days, turned here into milliseconds: day 2440587.5, the
    // Unix epoch, becomes 210866760000000.
    double d = 0;
    const int rc = g_base->xCurrentTime(g_base, &d);
    *t = sqlite3_int64(d * 86400000.0);
    return rc;
}

sqlite3_vfs g_vfs;

}  // namespace

const char* name()
{
    static std::once_flag registrada;
    std::call_once(registrada, [] {
        g_base = sqlite3_vfs_find(nullptr);
        g_vfs = sqlite3_vfs{};
        g_vfs.iVersion = 2;
        // Room for both files in one block; xOpen relies on this sum when it places the second
        // behind the first.
        g_vfs.szOsFile = int(sizeof(File)) + g_base->szOsFile;
        g_vfs.mxPathname = g_base->mxPathname;
        g_vfs.zName = kName;
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_vfs.xAccess = xAccess;
        g_vfs.xFullPathname = xFullPathname;
        g_vfs.xDlOpen = xDlOpen;
        g_vfs.xDlError = xDlError;
        g_vfs.xDlSym = xDlSym;
        g_vfs.xDlClose = xDlClose;
        g_vfs.xRandomness = xRandomness;
        g_vfs.xSleep = xSleep;
        g_vfs.xCurrentTime = xCurrentTime;
        g_vfs.xGetLastError = xGetLastError;
        g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // The 0 keeps the engine's default layer as it was; only connections that ask for this
        // name go through here.
        sqlite3_vfs_register(&g_vfs, 0);
    });
    return kName;
}

const char* parameter()
{
    return kParameter;
}

quint64 remember(const std::shared_ptr<ReadWatch>& watch)
{
    std::lock_guard<std::mutex> l(registro().mutex);
    const quint64 id = registro().next++;
    // Only a weak reference is stored, so the caller must keep the watch alive until the file is
    // open.
    registro().watches[id] = watch;
    return id;
}

void forget(quint64 id)
{
    std::lock_guard<std::mutex> l(registro().mutex);
    // A file already open holds its own reference and goes on counting; only later opens no longer
    // find the watch.
    registro().watches.erase(id);
}

}  // namespace db::read_watch_vfs
