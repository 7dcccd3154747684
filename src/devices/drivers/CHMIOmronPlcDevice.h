#pragma once
// Omron controller in Host Link ASCII commands; reads DM and IR only.
#include "devices/core/CDevice.h"

class CHMIOmronPlcDevice : public CDevice {
    DECLARE_SERIAL(CHMIOmronPlcDevice)
public:
    CHMIOmronPlcDevice();

    BOOL BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice) override;
    ParsedReply ParseResponse(const BYTE* bytes, int count) override;
};
