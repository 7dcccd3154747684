#pragma once
// The channel kind that talks over a serial port. Reading never waits: a step takes what the
// port has queued, and a reply is complete when a step finds nothing more.
//
// Record, behind the channel record (no schema of its own): m_strPort (archive string), then
// m_nBaudIndex, m_nBitsIndex, m_nParity, m_nStopBits, one byte each.
#include "devices/core/CChannel.h"

#include <memory>

class SerialPort;

class CHMISerial : public CChannel {
    DECLARE_SERIAL(CHMISerial)
public:
    CHMISerial();
    ~CHMISerial() override;

    void Serialize(CArchive& ar) override;
    CChannel* Clone() const override;

    void Open() override;
    void Close() override;
    void Send(const BYTE* bytes, int& length) override;
    void Receive(BYTE* bytes, int& length) override;

    // Baud rate of an index, or 0 for an index outside the table (the port keeps its rate).
    static DWORD BaudFromIndex(int index);
    // The device path a stored port name opens (ResolveSerialPortName).
    static CString DevicePathOf(const CString& port);

    CString m_strPort = "COM1";
    BYTE m_nBaudIndex = 3;
    BYTE m_nBitsIndex = 2;
    BYTE m_nParity = 0;
    BYTE m_nStopBits = 0;
    std::unique_ptr<SerialPort> m_hPort;
    int m_bPortFailed = 0;
};
