#include "devices/framing/AsciiHex.h"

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

int HexNibble(BYTE c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

BYTE XorCheck(const BYTE* bytes, int count)
{
    BYTE x = 0;
    for (int i = 0; i < count; ++i)
        x ^= bytes[i];
    return x;
}

BOOL IsHexPair(const BYTE* two, int high, int low)
{
    return two[0] == BYTE(HexDigit(high)) && two[1] == BYTE(HexDigit(low));
}

int PutHex(BYTE* out, int at, unsigned value, int digits)
{
    for (int d = digits - 1; d >= 0; --d)
        out[at++] = BYTE(HexDigit(int((value >> (4 * d)) & 15)));
    return at;
}

int DecodeHexWords(const BYTE* bytes, int count, int start, BYTE* out)
{
    int n = 0;
    for (int p = start; p + 4 < count && n + 2 <= 254; p += 4) {
        out[n++] = BYTE(HexValue(char(bytes[p])) * 16 + HexValue(char(bytes[p + 1])));
        out[n++] = BYTE(HexValue(char(bytes[p + 2])) * 16 + HexValue(char(bytes[p + 3])));
    }
    return n;
}
