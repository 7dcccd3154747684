#pragma once
// Modbus server reached over TCP: the application header in front of each request, file
// records, two vendor register areas, and a clock frame every ten minutes.
#include "devices/core/CDevice.h"
#include "devices/framing/FrameStatus.h"

class CHMIModbusTCPDevice : public CDevice {
    DECLARE_SERIAL(CHMIModbusTCPDevice)
public:
    // m_nLastFunction of the clock frame: its answer is never stored.
    static constexpr int kClockFunction = 255;

    CHMIModbusTCPDevice();

    BOOL NextBlock() override;
    BOOL BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice) override;
    ParsedReply ParseResponse(const BYTE* bytes, int count) override;
    void BuildWrite(BYTE* txBuffer, int& txLength);
    // What the bytes are as the reply to the last request.
    ParsedReply CheckReply(const BYTE* bytes, int count) const;
    void BuildClockFrame(BYTE* txBuffer, int& txLength, const std::tm& now);
    static BYTE ToBcd(int value);
    // The reply to a request of this function carries data for the current block.
    static BOOL ReadsBlock(int function);

    int m_nLastFunction = 0;
    int m_bAfterWrite = 0;
    CString m_strLastWriteBlock;
    int m_nLastClockMinute = -1;
};
