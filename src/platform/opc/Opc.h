#pragma once
// OPC Data Access for the player: the server, group, item-management, synchronous-write,
// data-callback and shutdown operations the OPC client calls, as C++ interfaces of our own.
// Values are QVariants (the VARIANT of the original); an empty QVariant is VT_EMPTY, and a
// requested type of QMetaType::UnknownType asks for the server's canonical type. Objects are
// shared, so "releasing a reference" is dropping a shared pointer. Servers are made by class id
// through one registry, which stands for local and remote object creation.
//
// Notifications (data changes, shutdown requests) reach the client on the user-interface
// thread, as posted calls of the Qt event loop, whatever thread changed the server's data.
#include "platform/automation/Variant.h"  // HRESULT and the common result codes
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

bool operator==(const GUID& a, const GUID& b);

using OPCHANDLE = DWORD;

constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002);
constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154);
constexpr HRESULT CONNECT_E_NOCONNECTION = HRESULT(0x80040200);
constexpr HRESULT OPC_E_INVALIDHANDLE = HRESULT(0xC0040001);
constexpr HRESULT OPC_E_BADTYPE = HRESULT(0xC0040004);
constexpr HRESULT OPC_E_UNKNOWNITEMID = HRESULT(0xC0040007);
constexpr HRESULT OPC_S_UNSUPPORTEDRATE = HRESULT(0x0004000D);

constexpr DWORD OPC_STATUS_RUNNING = 1;
constexpr DWORD OPC_STATUS_FAILED = 2;
constexpr DWORD OPC_DS_CACHE = 1;

constexpr WORD OPC_QUALITY_BAD = 0x00;
constexpr WORD OPC_QUALITY_UNCERTAIN = 0x40;
constexpr WORD OPC_QUALITY_GOOD = 0xC0;

inline bool Failed(HRESULT hr) { return hr < 0; }

// FILETIME as 100-nanosecond units since 1601-01-01.
FILETIME FileTimeFromUnixMs(long long ms);
long long FileTimeToUnixMs(const FILETIME& ft);
// The local time of a UTC file time, by the time zone's offset at that moment.
FILETIME FileTimeToLocal(const FILETIME& utc);

struct OPCITEMDEF {
    CString szAccessPath;
    CString szItemID;
    BOOL bActive = TRUE;
    OPCHANDLE hClient = 0;
    int vtRequestedDataType = 0;  // QMetaType id; 0 asks for the canonical type
};

struct OPCITEMRESULT {
    OPCHANDLE hServer = 0;
    int vtCanonicalDataType = 0;  // QMetaType id
};

class IOPCDataCallback {
public:
    virtual ~IOPCDataCallback() = default;
    virtual HRESULT OnDataChange(DWORD transactionId, OPCHANDLE group, HRESULT masterQuality, HRESULT masterError,
                                 const std::vector<OPCHANDLE>& clientHandles, const std::vector<QVariant>& values,
                                 const std::vector<WORD>& qualities, const std::vector<FILETIME>& timeStamps,
                                 const std::vector<HRESULT>& errors) = 0;
    virtual HRESULT OnReadComplete(DWORD transactionId, OPCHANDLE group, HRESULT masterQuality, HRESULT masterError,
                                   const std::vector<OPCHANDLE>& clientHandles, const std::vector<QVariant>& values,
                                   const std::vector<WORD>& qualities, const std::vector<FILETIME>& timeStamps,
                                   const std::vector<HRESULT>& errors) = 0;
    virtual HRESULT OnWriteComplete(DWORD, OPCHANDLE, HRESULT, const std::vector<OPCHANDLE>&,
                                    const std::vector<HRESULT>&) { return S_OK; }
    virtual HRESULT OnCancelComplete(DWORD, OPCHANDLE) { return S_OK; }
};

class IOPCShutdown {
public:
    virtual ~IOPCShutdown() = default;
    virtual HRESULT ShutdownRequest(const CString& reason) = 0;
};

// A group: its state, item management, synchronous writes and the data-callback connection
// point. A group that lacks one of these answers E_NOINTERFACE for its operations, as a COM
// object answers QueryInterface.
class IOPCGroup {
public:
    virtual ~IOPCGroup() = default;
    virtual BOOL HasItemMgt() const = 0;
    virtual BOOL HasSyncIO() const = 0;
    virtual BOOL HasConnectionPoints() const = 0;
    virtual BOOL HasDataCallbackPoint() const = 0;
    virtual HRESULT AddItems(const std::vector<OPCITEMDEF>& items, std::vector<OPCITEMRESULT>& results,
                             std::vector<HRESULT>& errors) = 0;
    virtual HRESULT RemoveItems(const std::vector<OPCHANDLE>& serverHandles, std::vector<HRESULT>& errors) = 0;
    virtual HRESULT Write(const std::vector<OPCHANDLE>& serverHandles, const std::vector<QVariant>& values,
                          std::vector<HRESULT>& errors) = 0;
    virtual HRESULT AdviseDataCallback(std::shared_ptr<IOPCDataCallback> callback, DWORD& cookie) = 0;
    virtual HRESULT UnadviseDataCallback(DWORD cookie) = 0;
    // Asynchronous refresh: the values of all active items come through OnDataChange.
    virtual BOOL HasAsyncIO2() const = 0;
    virtual HRESULT Refresh2(DWORD source, DWORD transactionId) = 0;
};

class IOPCServer {
public:
    virtual ~IOPCServer() = default;
    virtual HRESULT AddGroup(const CString& name, BOOL active, DWORD requestedRate, OPCHANDLE clientGroup,
                             const float* percentDeadband, OPCHANDLE& serverGroup, DWORD& revisedRate,
                             std::shared_ptr<IOPCGroup>& group) = 0;
    virtual HRESULT RemoveGroup(OPCHANDLE serverGroup, BOOL force) = 0;
    virtual BOOL HasConnectionPoints() const = 0;
    virtual HRESULT AdviseShutdown(std::shared_ptr<IOPCShutdown> sink, DWORD& cookie) = 0;
    virtual HRESULT UnadviseShutdown(DWORD cookie) = 0;
    virtual HRESULT GetStatus(DWORD& serverState) = 0;
};

// Server creation by class id. computer is the node the server runs on; a local creation
// passes the empty text.
using OpcServerFactory = std::function<std::shared_ptr<IOPCServer>(const CString& computer)>;
void RegisterOpcServer(const GUID& clsid, OpcServerFactory factory);
void UnregisterOpcServer(const GUID& clsid);
HRESULT CreateOpcServer(const GUID& clsid, const CString& computer, std::shared_ptr<IOPCServer>& server);

// Runs call on the user-interface thread (the thread of the Qt application object) as a
// posted call; without an application object it runs at once.
void PostToUiThread(std::function<void()> call);
