#pragma once
// The Modbus master base, independent of its line: the requests of ModbusRequests.h with
// their result codes, repeated attempts, the texts of the codes and their exception, the lock
// that serialises transactions and the stopwatch of the last one.
//
// Stored form (behind CObject's part, which is empty; little-endian, no schema):
//   wRetries (2 bytes), bThrowModbusException (4 bytes), dwDelay (4 bytes)
#include "devices/modbus/ModbusRequests.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Times the last transaction: from the request's write to the first reply byte.
class CHMIStopwatch {
public:
    CHMIStopwatch();
    void StartMark();
    void StopMark();
    LONGLONG ElapsedTicks() const { return m_stop - m_start; }
    float TicksToMs(LONGLONG ticks) const;
    LONGLONG MsToTicks(float ms) const;
    BOOL IsAvailable() const { return m_bAvailable; }

    BOOL m_bAvailable = FALSE;
    LONGLONG m_frequency = 0;
    LONGLONG m_stop = 0;
    LONGLONG m_start = 0;
};

class CHMIModbusException : public std::exception {
public:
    CHMIModbusException(const CString& message, int code);
    BOOL GetErrorMessage(char* buffer, unsigned bufferSize) const;
    const char* what() const noexcept override { return m_strWhat.GetString(); }

    int m_nCode;
    CString m_strMessage;
    CString m_strWhat;
};

// A re-entrant lock whose wait is bounded, as a critical section with a time-out would be.
class TimedCriticalSection {
public:
    bool Enter(std::chrono::milliseconds timeout);
    void Leave();

private:
    std::mutex m_mutex;
    std::condition_variable m_free;
    std::thread::id m_owner;
    int m_nDepth = 0;
};

class CHMIModbus : public CObject, public ModbusRequests<WORD> {
    DECLARE_DYNAMIC(CHMIModbus)
public:
    CHMIModbus();
    ~CHMIModbus() override;

    void Serialize(CArchive& ar) override;

    // request: slave, function, data; reply: the same without framing or checksum. An
    // expected length of 0 takes what arrives.
    virtual WORD Transact(std::vector<BYTE>& request, WORD requestLength, std::vector<BYTE>& reply,
                          WORD expectedLength, WORD* replyLength) = 0;
    virtual CString GetErrorText(WORD code) const;
    virtual BOOL IsPortOpen() const = 0;

    BOOL Lock();
    void Unlock();
    float GetLastTransactionTime();

    // The requests only the serial master makes.
    WORD ReadHoldingLongs(BYTE slave, WORD address, WORD count, std::vector<LONG>& values);
    WORD LoopbackTest(BYTE slave);
    WORD ForceMultipleCoils(BYTE slave, WORD address, WORD count, const std::vector<BYTE>& states);

    // 32-bit byte order of ReadHoldingLongs (the project's m_nModbusByteOrder).
    void SetLongByteOrder(int order) { m_nLongByteOrder = order; }

    CHMIStopwatch m_stopwatch;
    TimedCriticalSection m_lock;
    WORD wRetries = 1;
    DWORD m_dwLockTimeout = 1000;
    DWORD dwDelay = 0;
    BOOL bThrowModbusException = 0;

protected:
    virtual void OnAttempt(WORD code) {}
    void ThrowIfError(WORD code) const;
    // Transact, repeated up to wRetries times while it fails; a reply the check refuses is code 2.
    WORD Request(std::vector<BYTE>& request, WORD expectedReply, const ReplyCheck& check) override;
    bool KeepsValuesOnFailure() const override { return false; }

    int m_nLongByteOrder = 0;
};
