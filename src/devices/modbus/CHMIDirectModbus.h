#pragma once
// The main frame's direct path to Modbus devices, beside the channel manager: two polling
// threads that read the project's Modbus-bound variables one by one, through the project's
// serial master and through one Modbus TCP client per device address, and the writes that
// send a variable's value at once. The main frame forwards its StartSerialPolling,
// StopSerialPolling, StartTcpPolling, StopTcpPolling, WriteSerialVarValue and WriteTcpVarValue
// here; the player starts the threads only when the direct-path flag is set.
//
// Every read and write holds one device I/O lock for its whole duration, so the two threads
// and the user-interface thread never put two requests on one line. A stop sets the stop
// flag, wakes the thread from its pause and waits for it to end, so no thread outlives the
// links or the master it uses. The stop flag is never cleared: a start after a stop ends its
// thread at once.
#include "devices/modbus/CHMIModbus.h"
#include "devices/modbus/CHMIModbusTcpClient.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CHMILocalModbus;

// What the direct path reads of a project variable; fixed while the project runs.
struct DirectVarBinding {
    CString TagName;
    int m_varType = 100;  // 100: a device variable
    CString DataType;     // "long", "short", "float" or "double", any case
    WORD RegAddr = 0;
    BYTE VarType = 0;  // 1 coils, 2 discrete inputs, 3 holding registers, 4 input registers
    BYTE DevAddr = 0;
    BOOL RTU = 0;
    BOOL TCP = 0;
    CString Ip;
    DWORD Port = 502;
    BYTE Crc = 0;
    CString TimeOut;  // receive time-out in milliseconds, as decimal text
};

// The project's device variables bound to a serial or a TCP device, as the application
// supplies them; called from the polling threads as well as the user-interface thread. The
// calls come inside the device I/O lock, so the application takes its variable lock inside
// them and must not call the direct path's operations while it holds that lock.
class IDirectVariables {
public:
    virtual ~IDirectVariables() = default;
    virtual int GetCount() const = 0;
    virtual DirectVarBinding GetBinding(int index) const = 0;
    // A value read from the device: under the application's variable lock the typed value
    // takes the type code (2 int, 4 double) and the value, the previous value the current
    // one, and the current value the new one.
    virtual void StoreRead(int index, int typeCode, double value) = 0;
    // The alarm check that follows every read, successful or not, unless alarm checking is off.
    virtual BOOL AlarmsEnabled() const = 0;
    virtual void CheckAlarms(int index) = 0;
    virtual double GetCurrentValue(int index) const = 0;
    virtual double GetLastWriteValue(int index) const = 0;
};

class CHMIDirectModbus {
public:
    explicit CHMIDirectModbus(IDirectVariables& variables);
    ~CHMIDirectModbus();
    CHMIDirectModbus(const CHMIDirectModbus&) = delete;
    CHMIDirectModbus& operator=(const CHMIDirectModbus&) = delete;

    BOOL StartSerialPolling(CHMILocalModbus& master);
    void StopSerialPolling();
    BOOL StartTcpPolling();
    void StopTcpPolling();

    void ReadSerialVar(int index, CHMIModbus& master);
    void ReadTcpVar(int index, CHMIModbusTcpClient& client);
    // The Modbus result code (0 success).
    WORD WriteSerialVar(WORD longValue, SHORT shortValue, float floatValue, double doubleValue, int index,
                        CHMIModbus& master);
    // 1 success, 0 failure.
    int WriteTcpVar(WORD longValue, SHORT shortValue, float floatValue, double doubleValue, int index,
                    CHMIModbusTcpClient& client);
    BOOL WriteSerialVarValue(int index);
    BOOL WriteTcpVarValue(int index);

    // Finished passes of each thread over its variables (for waiting in tests and monitors).
    long SerialPasses() const { return m_serialPasses; }
    long TcpPasses() const { return m_tcpPasses; }
    int LinkCount() const;
    BOOL IsSerialPolling() const { return m_serialThread.joinable(); }
    BOOL IsTcpPolling() const { return m_tcpThread.joinable(); }

    // One device address and its client; the link owns the client.
    struct Link {
        CString address;
        std::unique_ptr<CHMIModbusTcpClient> client;
    };

private:
    void SerialPollingThread();
    void TcpPollingThread();
    // Waits ms or until a stop; false when stopped.
    bool Pause(int ms);
    void Stop(std::thread& thread);

    IDirectVariables& m_vars;
    mutable std::recursive_mutex m_deviceIo;
    std::atomic<bool> m_bStopPolling{false};
    std::mutex m_pauseLock;
    std::condition_variable m_pauseWake;
    CHMILocalModbus* m_pSerialModbus = nullptr;
    std::vector<std::unique_ptr<Link>> m_listTcpLinks;
    std::thread m_serialThread;
    std::thread m_tcpThread;
    std::atomic<long> m_serialPasses{0};
    std::atomic<long> m_tcpPasses{0};
};
