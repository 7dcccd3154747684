#pragma once
// Modbus slave polled in RTU framing over a channel. The frames are built and checked by the
// plain functions of ModbusFrame.h; this class holds the block choice and the write queue.
#include "devices/core/CDevice.h"

class CHMIModbusRtuDevice : public CDevice {
    DECLARE_SERIAL(CHMIModbusRtuDevice)
public:
    CHMIModbusRtuDevice();

    BOOL NextBlock() override;
    BOOL BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice) override;
    void ParseResponse(const BYTE* bytes, int count) override;
    void BuildWrite(BYTE* txBuffer, int& txLength);
    // The driver names "Modbus_ASCII" speaks ASCII framing; every other name RTU.
    BOOL IsAsciiFraming() const;

    int m_nLastFunction = 0;
    int m_bAfterWrite = 0;
    CString m_strLastWriteBlock;

private:
    BOOL BuildRtuRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice);
};

// Upper-cases the text, drops tab, CR, LF and backspace, and turns character pairs into bytes.
void HexTextToBytes(const CString& text, std::vector<BYTE>& bytes, int& count);
