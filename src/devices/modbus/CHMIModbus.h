#pragma once
// The request layer of a Modbus master, independent of its line: builds each request as the
// slave address and the protocol data unit (no checksum), lets the transport carry it, checks
// and decodes the reply, repeats failed attempts.
//
// Stored form (behind CObject's part, which is empty; little-endian, no schema):
//   wRetries (2 bytes), bThrowModbusException (4 bytes), dwDelay (4 bytes)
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

// Result codes of a transaction.
enum : WORD {
    MODBUS_OK = 0,
    MODBUS_TIMEOUT = 1,
    MODBUS_BAD_RESPONSE = 2,
    MODBUS_CRC_ERROR = 3,
    MODBUS_WRITE_ERROR = 8,
    MODBUS_READ_ERROR = 9,
    MODBUS_PORT_NOT_OPEN = 10,
    MODBUS_LOCK_TIMEOUT = 11,
    MODBUS_EXCEPTION = 0x8000,  // plus the device's exception code
};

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

class CHMIModbus : public CObject {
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

    WORD ReadCoilStatus(BYTE slave, WORD address, WORD count, std::vector<BYTE>& values);
    WORD ReadInputStatus(BYTE slave, WORD address, WORD count, std::vector<BYTE>& values);
    WORD ReadHoldingRegisters(BYTE slave, WORD address, WORD count, std::vector<WORD>& values);
    WORD ReadHoldingRegisters(BYTE slave, WORD address, WORD count, std::vector<SHORT>& values);
    WORD ReadInputRegisters(BYTE slave, WORD address, WORD count, std::vector<WORD>& values);
    WORD ReadInputRegisters(BYTE slave, WORD address, WORD count, std::vector<SHORT>& values);
    WORD ReadHoldingLongs(BYTE slave, WORD address, WORD count, std::vector<LONG>& values);
    WORD ReadHoldingFloats(BYTE slave, WORD address, WORD count, std::vector<float>& values, BOOL swap);
    WORD ReadInputFloats(BYTE slave, WORD address, WORD count, std::vector<float>& values, BOOL swap);
    WORD ReadHoldingDoubles(BYTE slave, WORD address, WORD count, std::vector<double>& values, BOOL swap);
    WORD ReadInputDoubles(BYTE slave, WORD address, WORD count, std::vector<double>& values, BOOL swap);
    WORD ForceSingleCoil(BYTE slave, WORD address, int state);
    WORD PresetSingleRegister(BYTE slave, WORD address, WORD value);
    WORD PresetSingleRegister(BYTE slave, WORD address, SHORT value);
    WORD LoopbackTest(BYTE slave);
    WORD ForceMultipleCoils(BYTE slave, WORD address, WORD count, const std::vector<BYTE>& states);
    WORD PresetMultipleRegisters(BYTE slave, WORD address, WORD count, const std::vector<WORD>& values);
    WORD PresetMultipleRegisters(BYTE slave, WORD address, WORD count, const std::vector<SHORT>& values);
    WORD PresetFloats(BYTE slave, WORD address, WORD count, const std::vector<float>& values, BOOL swap);
    WORD PresetDoubles(BYTE slave, WORD address, WORD count, const std::vector<double>& values, BOOL swap);
    WORD PresetFloat(BYTE slave, WORD address, float value, BOOL swap);
    WORD PresetDouble(BYTE slave, WORD address, double value, BOOL swap);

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
    // Runs the attempts of one request; check answers whether a transacted reply is right.
    template <typename Check>
    WORD Run(std::vector<BYTE>& request, std::vector<BYTE>& reply, WORD expected, Check check);
    WORD ReadBits(BYTE function, BYTE slave, WORD address, WORD count, std::vector<BYTE>& values);
    WORD ReadRegisters(BYTE function, BYTE slave, WORD address, WORD count, std::vector<WORD>& values);
    WORD WriteEcho(std::vector<BYTE>& request, WORD compare);

    int m_nLongByteOrder = 0;
};
