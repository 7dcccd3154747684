#pragma once
// Panasonic FP controller in its ASCII command language; reads only.
#include "devices/core/CDevice.h"

class CHMIPanasonicDevice : public CDevice {
    DECLARE_SERIAL(CHMIPanasonicDevice)
public:
    CHMIPanasonicDevice();

    BOOL BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice) override;
    ParsedReply ParseResponse(const BYTE* bytes, int count) override;
};
