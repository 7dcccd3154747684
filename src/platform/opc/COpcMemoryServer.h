#pragma once
// An in-process OPC server holding named items in memory, for tests and demonstrations (no
// OPC Data Access server exists on Linux). Any thread may change an item; every active group
// that holds it is told through its data callback on the user-interface thread. Switches
// take away the parts a real server may lack (connection points, the data callback point,
// synchronous writes), and every call is counted.
#include "platform/opc/Opc.h"

#include <map>
#include <mutex>

class COpcMemoryServer : public IOPCServer, public std::enable_shared_from_this<COpcMemoryServer> {
public:
    struct Item {
        QVariant value;
        WORD quality = OPC_QUALITY_GOOD;
        FILETIME timeStamp;
        BOOL writable = TRUE;
    };

    // Defines or changes an item and notifies the groups that hold it.
    void SetItem(const CString& id, const QVariant& value, WORD quality = OPC_QUALITY_GOOD,
                 HRESULT error = S_OK, const FILETIME* timeStamp = nullptr);
    void SetWritable(const CString& id, BOOL writable);
    Item GetItem(const CString& id) const;
    BOOL HasItem(const CString& id) const;
    // Asks every client that advised a shutdown sink to disconnect.
    void RequestShutdown(const CString& reason);

    int GroupCount() const;
    int ItemCount() const;  // items held by all groups
    int Writes() const { return m_writes; }

    BOOL m_bConnectionPoints = TRUE;
    BOOL m_bDataCallbackPoint = TRUE;
    BOOL m_bSyncIO = TRUE;
    BOOL m_bFailAddGroup = FALSE;
    BOOL m_bAsyncIO2 = TRUE;
    HRESULT m_hrAddGroup = S_OK;  // a success code AddGroup answers (OPC_S_UNSUPPORTEDRATE, ...)
    DWORD m_dwState = OPC_STATUS_RUNNING;
    CString m_strCreatedOn;  // the computer the client asked for

    HRESULT AddGroup(const CString& name, BOOL active, DWORD requestedRate, OPCHANDLE clientGroup,
                     const float* percentDeadband, OPCHANDLE& serverGroup, DWORD& revisedRate,
                     std::shared_ptr<IOPCGroup>& group) override;
    HRESULT RemoveGroup(OPCHANDLE serverGroup, BOOL force) override;
    BOOL HasConnectionPoints() const override { return m_bConnectionPoints; }
    HRESULT AdviseShutdown(std::shared_ptr<IOPCShutdown> sink, DWORD& cookie) override;
    HRESULT UnadviseShutdown(DWORD cookie) override;
    HRESULT GetStatus(DWORD& serverState) override
    {
        serverState = m_dwState;
        return S_OK;
    }

private:
    class Group;
    friend class Group;
    mutable std::recursive_mutex m_lock;
    std::map<CString, Item> m_items;
    std::map<OPCHANDLE, std::shared_ptr<Group>> m_groups;
    std::map<DWORD, std::shared_ptr<IOPCShutdown>> m_shutdownSinks;
    OPCHANDLE m_nextGroup = 1;
    DWORD m_nextCookie = 1;
    int m_writes = 0;
};
