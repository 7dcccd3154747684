#pragma once
// Panasonic FP controller in its ASCII command language; reads only.
#include "devices/channels/CDevice.h"

class CHMIPanasonicDevice : public CDevice {
    DECLARE_SERIAL(CHMIPanasonicDevice)
public:
    CHMIPanasonicDevice();

    BOOL BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice) override;
    void ParseResponse(const BYTE* bytes, int count) override;
};

char HexDigit(int v);
int HexValue(char c);
BYTE XorCheck(const BYTE* bytes, int count);
// Decodes the hexadecimal character run from position start on, four characters to two bytes
// while position + 4 is below count, at most 254 bytes; answers the number of bytes.
int DecodeHexWords(const BYTE* bytes, int count, int start, BYTE* out);
