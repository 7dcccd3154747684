#pragma once
// Siemens S7-200 on the PPI bus: request, 0xE5 acknowledgement, fetch, data frame.
#include "devices/core/CDevice.h"

class CHMIPPIDevice : public CDevice {
    DECLARE_SERIAL(CHMIPPIDevice)
public:
    CHMIPPIDevice();

    BOOL NextBlock() override;
    BOOL BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice) override;
    ParsedReply ParseResponse(const BYTE* bytes, int count) override;
    void SetOffline() override;
    void BuildRead(BYTE* txBuffer, int& txLength);
    void BuildWrite(BYTE* txBuffer, int& txLength);
    static BYTE AreaCode(const CString& area);

    int m_nState = 0;
    int m_nPduRef = 1;
};
