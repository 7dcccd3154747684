#pragma once
// Modbus slave polled in RTU framing over a channel (or ASCII, for the driver that says so).
// The frames are built and checked by the functions of devices/framing/ModbusFrame.h; this
// class holds the block choice and the write queue.
#include "devices/core/CDevice.h"
#include "devices/framing/FrameStatus.h"

class CHMIModbusRtuDevice : public CDevice {
    DECLARE_SERIAL(CHMIModbusRtuDevice)
public:
    CHMIModbusRtuDevice();

    BOOL NextBlock() override;
    BOOL BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice) override;
    ParsedReply ParseResponse(const BYTE* bytes, int count) override;
    // The request unit of the first queued write (taken off the queue) into unit (16 bytes);
    // its length, or 0.
    int BuildWrite(BYTE* unit);
    // What the bytes are as the reply to the last request; data points into them, or into
    // scratch (kMaxFrame / 2 bytes, needed for ASCII framing only) for an ASCII reply.
    ParsedReply CheckReply(const BYTE* bytes, int count, BYTE* scratch) const;
    // The driver names "Modbus_ASCII" speaks ASCII framing; every other name RTU.
    BOOL IsAsciiFraming() const;

    int m_nLastFunction = 0;
    int m_bAfterWrite = 0;
    CString m_strLastWriteBlock;
};

// Upper-cases the text, drops tab, CR, LF and backspace, and turns character pairs into bytes.
void HexTextToBytes(const CString& text, std::vector<BYTE>& bytes, int& count);
