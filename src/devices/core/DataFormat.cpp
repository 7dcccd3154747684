/*
 * Turns bytes of a block image into numbers and numbers back into bytes, by a format's position in
 * one name table. The name-taking functions look up that position and most pass it to an
 * index-taking twin, so a reader that keeps the index skips the string search. Decoding runs from
 * bounds check to raw number to scaled value, and each failure leaves the caller's result
 * untouched. Encoding mirrors the byte orders of decoding, so the two switches and the float order
 * table must change together.
 */
#include "devices/core/DataFormat.h"

#include <charconv>

#include <cmath>
#include <cstdint>
#include <cstring>

// The position is the format number that the switches and range tests below rely on, so reordering
// or inserting a name changes how existing formats decode.
const char* const kDataFormatNames[kDataFormatCount] = {
    "1bit",          "1bit_high",     "1bit_int",    "2bit_unsigned",   "2bit_high",       "2bit_int",
    "2bit_low",      "4bit_unsigned", "4bit_word",   "4bit_int",        "4bit_high",       "4bit_double",
    "4bit_double4321", "4bit_double1234", "4bit_double3412", "BCD"};

int DataFormatIndex(const CString& name)
{
    for (int i = 0; i < kDataFormatCount; ++i)
        if (name == kDataFormatNames[i])
            return i;
    return -1;
}

BOOL IsFloatFormat(const CString& name)
{
    const int i = DataFormatIndex(name);
    return i >= 11 && i <= 14;
}

int GetDataWidth(const CString& name)
{
    // An unknown name gives index -1, which falls through to a width of 4; DataFormatBytes tells
    // that case apart by returning 0.
    return DataFormatWidthAt(DataFormatIndex(name));
}

int DataFormatWidthAt(int i)
{
    if (i == 0 || i == 1 || i == 2 || i == 15)
        return 1;
    if (i >= 3 && i <= 6)
        return 2;
    return 4;
}

int DataFormatBytes(const CString& name)
{
    return DataFormatIndex(name) < 0 ? 0 : GetDataWidth(name);
}

namespace {

std::uint32_t Be32(BYTE a, BYTE b, BYTE c, BYTE d)
{
    // Each byte is widened to unsigned before the shift, since a BYTE promotes to int and a set
    // top bit shifted by 24 would reach the sign.
    return std::uint32_t(a) << 24 | std::uint32_t(b) << 16 | std::uint32_t(c) << 8 | std::uint32_t(d);
}

float FloatOf(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

}  // namespace

BOOL DecodeRaw(const BYTE* p, int available, const CString& format, double& raw)
{
    return DecodeRawAt(p, available, DataFormatIndex(format), raw);
}

BOOL DecodeRawAt(const BYTE* p, int available, int index, double& raw)
{
    // The index is tested before the width, because the width lookup answers 4 even for an index
    // outside the table.
    if (index < 0 || index >= kDataFormatCount || !p || available < DataFormatWidthAt(index))
        return FALSE;
    switch (index) {
    case 0:
    case 2: raw = p[0]; break;
    case 1: raw = (p[0] & 0x80) ? -double(p[0] & 0x7F) : double(p[0]); break;
    case 3: raw = p[0] * 256 + p[1]; break;
    case 4: {
        const int w = p[0] * 256 + p[1];
        // Sign and magnitude, not two's complement: 80 05 gives -5.
        raw = (p[0] & 0x80) ? -double(w & 0x7FFF) : double(w);
        break;
    }
    // The cast through 16 bits makes the sign: FF FE gives -2.
    case 5: raw = std::int16_t(std::uint16_t(p[0] << 8 | p[1])); break;
    case 6: raw = std::int16_t(std::uint16_t(p[1] << 8 | p[0])); break;
    case 7:
    case 10: raw = Be32(p[0], p[1], p[2], p[3]); break;
    case 8: {
        const std::uint32_t u = Be32(p[0], p[1], p[2], p[3]);
        raw = (p[0] & 0x80) ? double(u & 0x7FFFFFFFu) : double(u);
        break;
    }
    // The low word comes first, each word high byte first: 00 01 00 00 gives 1.
    case 9: raw = std::int32_t(Be32(p[2], p[3], p[0], p[1])); break;
    case 11: raw = FloatOf(Be32(p[2], p[3], p[0], p[1])); break;
    case 12: raw = FloatOf(Be32(p[0], p[1], p[2], p[3])); break;
    case 13: raw = FloatOf(Be32(p[3], p[2], p[1], p[0])); break;
    case 14: raw = FloatOf(Be32(p[1], p[0], p[3], p[2])); break;
    case 15: raw = (p[0] & 15) + (p[0] >> 4) * 10; break;
    default: return FALSE;
    }
    return TRUE;
}

BOOL DecodeScaled(const BYTE* p, int available, const CString& format, float scale, float offset, double& value)
{
    return DecodeScaledAt(p, available, DataFormatIndex(format), WidenSingle(scale), WidenSingle(offset), value);
}

BOOL DecodeScaledAt(const BYTE* p, int available, int index, double scale, double offset, double& value)
{
    double raw = 0;
    if (!DecodeRawAt(p, available, index, raw))
        return FALSE;
    const double result = raw * scale + offset;
    // Catches a float format whose bytes hold NaN or infinity, as well as a scale or offset that
    // isn't finite.
    if (!std::isfinite(result))
        return FALSE;
    value = result;
    return TRUE;
}

double WidenSingle(float f)
{
    if (!std::isfinite(f))
        return double(f);
    char text[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same single;
    // parsing that text as a double drops the single's rounding error.
    const auto r = std::to_chars(text, text + sizeof text - 1, f);
    *r.ptr = 0;
    double d = 0;
    std::from_chars(text, r.ptr, d);
    return d;
}

namespace {

// B3 is the most significant byte of the single, B0 the least.
void FloatBytes(float f, int floatIndex, BYTE out[4])
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    const BYTE b3 = BYTE(u >> 24), b2 = BYTE(u >> 16), b1 = BYTE(u >> 8), b0 = BYTE(u);
    // Row k belongs to format 11 + k and undoes that format's decode case. 1.0f is 3F800000, so
    // row 0 stores 00 00 3F 80.
    const BYTE orders[4][4] = {{b1, b0, b3, b2}, {b3, b2, b1, b0}, {b0, b1, b2, b3}, {b2, b3, b0, b1}};
    std::memcpy(out, orders[floatIndex], 4);
}

}  // namespace

void EncodeFloat(float value, const CString& format, BYTE out[4])
{
    const int index = DataFormatIndex(format);
    FloatBytes(value, index >= 11 && index <= 14 ? index - 11 : 0, out);
}

BOOL EncodeRaw(double raw, const CString& format, BYTE out[4], int& width)
{
    const int index = DataFormatIndex(format);
    if (index < 0)
        return FALSE;
    width = GetDataWidth(format);
    std::memset(out, 0, 4);
    if (index >= 11 && index <= 14) {
        FloatBytes(float(raw), index - 11, out);
        return TRUE;
    }
    const double r = std::isfinite(raw) ? std::round(raw) : 0.0;
    // Values beyond the limit become 0 before the cast, which would be undefined out of range; the
    // limit also keeps the negation in the next line from overflowing.
    const long long n = r > 9.2e18 ? 0 : r < -9.2e18 ? 0 : (long long)r;
    const long long mag = n < 0 ? -n : n;
    switch (index) {
    case 0:
    case 2: out[0] = BYTE(n); break;
    // The magnitude is cut to 7 bits and the sign set apart: -5 gives 85.
    case 1: out[0] = BYTE((mag & 0x7F) | (n < 0 ? 0x80 : 0)); break;
    case 3:
    case 5: out[0] = BYTE(n >> 8); out[1] = BYTE(n); break;
    case 4: {
        const unsigned w = unsigned(mag & 0x7FFF) | (n < 0 ? 0x8000u : 0u);
        out[0] = BYTE(w >> 8);
        out[1] = BYTE(w);
        break;
    }
    case 6: out[0] = BYTE(n); out[1] = BYTE(n >> 8); break;
    case 7:
    case 8:
    case 10: out[0] = BYTE(n >> 24); out[1] = BYTE(n >> 16); out[2] = BYTE(n >> 8); out[3] = BYTE(n); break;
    // 0x12345678 is stored as 56 78 12 34.
    case 9: out[0] = BYTE(n >> 8); out[1] = BYTE(n); out[2] = BYTE(n >> 24); out[3] = BYTE(n >> 16); break;
    // Only the last two decimal digits of the magnitude are kept: 147 gives 47 hex.
    case 15: out[0] = BYTE(((mag / 10) % 10) << 4 | (mag % 10)); break;
    default: return FALSE;
    }
    return TRUE;
}
