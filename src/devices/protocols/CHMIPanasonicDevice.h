#pragma once
// Panasonic FP controller in its ASCII command language; reads only.
#include "devices/channels/CDevice.h"

class CHMIPanasonicDevice : public CDevice {
    DECLARE_SERIAL(CHMIPanasonicDevice)
public:
    CHMIPanasonicDevice();
};

char HexDigit(int v);
int HexValue(char c);
BYTE XorCheck(const BYTE* bytes, int count);
