#include "devices/protocols/CHMIPanasonicDevice.h"

IMPLEMENT_SERIAL(CHMIPanasonicDevice, CDevice, 0)

CHMIPanasonicDevice::CHMIPanasonicDevice()
{
    m_areas = {"X", "Y", "R", "D"};
}

char HexDigit(int v)
{
    const unsigned low = unsigned(v) & 0xFF;
    return low < 16 ? "0123456789ABCDEF"[low] : '0';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

BYTE XorCheck(const BYTE* bytes, int count)
{
    BYTE x = 0;
    for (int i = 0; i < count; ++i)
        x ^= bytes[i];
    return x;
}
