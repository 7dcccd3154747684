/*
 * Supplies what OPC clients and servers share: file-time conversion, a registry of server
 * factories by class id, and the posting of calls to the user-interface thread. A factory must be
 * registered before CreateOpcServer can find it, and the registry is used only under its lock.
 */
#include "platform/opc/Opc.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

namespace {

constexpr long long kEpochDifference100ns = 116444736000000000LL;  // 1601 to 1970

struct GuidLess {
    // The order follows the bytes in memory; the map needs it only to be consistent.
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

std::mutex& RegistryLock()
{
    // Built on first use, so that static initialisers elsewhere can already register servers.
    static std::mutex lock;
    return lock;
}

std::map<GUID, OpcServerFactory, GuidLess>& Registry()
{
    static std::map<GUID, OpcServerFactory, GuidLess> registry;
    return registry;
}

}  // namespace

FILETIME FileTimeFromUnixMs(long long ms)
{
    // Milliseconds become 100 ns units: 0 gives 0x019DB1DED53E8000, split into 0x019DB1DE and
    // 0xD53E8000.
    const unsigned long long t = (unsigned long long)(ms * 10000 + kEpochDifference100ns);
    FILETIME ft;
    ft.dwLowDateTime = DWORD(t);
    ft.dwHighDateTime = DWORD(t >> 32);
    return ft;
}

long long FileTimeToUnixMs(const FILETIME& ft)
{
    const long long t = (long long)((unsigned long long)ft.dwHighDateTime << 32 | ft.dwLowDateTime);
    return (t - kEpochDifference100ns) / 10000;
}

FILETIME FileTimeToLocal(const FILETIME& utc)
{
    const long long ms = FileTimeToUnixMs(utc);
    const std::time_t seconds = std::time_t(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return FileTimeFromUnixMs(ms + (long long)local.tm_gmtoff * 1000);
}

void RegisterOpcServer(const GUID& clsid, OpcServerFactory factory)
{
    std::lock_guard<std::mutex> g(RegistryLock());
    Registry()[clsid] = std::move(factory);
}

void UnregisterOpcServer(const GUID& clsid)
{
    std::lock_guard<std::mutex> g(RegistryLock());
    Registry().erase(clsid);
}

HRESULT CreateOpcServer(const GUID& clsid, const CString& computer, std::shared_ptr<IOPCServer>& server)
{
    server.reset();
    OpcServerFactory factory;
    {
        std::lock_guard<std::mutex> g(RegistryLock());
        auto it = Registry().find(clsid);
        if (it == Registry().end())
            return REGDB_E_CLASSNOTREG;
        // The factory is copied and called after the lock is released, since one that used the
        // registry itself would otherwise deadlock.
        factory = it->second;
    }
    server = factory(computer);
    return server ? S_OK : E_FAIL;
}

void PostToUiThread(std::function<void()> call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        call();
        return;
    }
    // Queued even when the caller is on that thread, so the call runs only after control returns
    // to the event loop.
    QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}
