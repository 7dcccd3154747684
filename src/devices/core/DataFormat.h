#pragma once
// The 16 data formats by which a variable reads the bytes of a block image. "bit" in the
// names stands for a byte. p0..p3 are the image bytes from the referenced index on.
//
//   #  name               width  raw number
//   0  1bit                 1    p0
//   1  1bit_high            1    sign and magnitude of p0 (bit 7 the sign)
//   2  1bit_int             1    p0
//   3  2bit_unsigned        2    p0 p1, most significant first
//   4  2bit_high            2    sign and magnitude of p0 p1 (bit 15 the sign)
//   5  2bit_int             2    p0 p1 as a signed 16-bit number
//   6  2bit_low             2    p1 p0 as a signed 16-bit number
//   7  4bit_unsigned        4    p0 p1 p2 p3, unsigned
//   8  4bit_word            4    p0 p1 p2 p3 with bit 31 cleared (not negated)
//   9  4bit_int             4    p2 p3 p0 p1 as a signed 32-bit number
//  10  4bit_high            4    p0 p1 p2 p3, unsigned
//  11  4bit_double          4    IEEE single from p2 p3 p0 p1
//  12  4bit_double4321      4    IEEE single from p0 p1 p2 p3
//  13  4bit_double1234      4    IEEE single from p3 p2 p1 p0
//  14  4bit_double3412      4    IEEE single from p1 p0 p3 p2
//  15  BCD                  1    (p0 & 15) + (p0 >> 4) * 10
// Names compare exactly, letter case included.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

constexpr int kDataFormatCount = 16;
extern const char* const kDataFormatNames[kDataFormatCount];

// Position of a name in the table, or -1.
int DataFormatIndex(const CString& name);
// TRUE for the four IEEE single formats (11 to 14).
BOOL IsFloatFormat(const CString& name);
// 1, 2 or 4 bytes; 4 for any name outside the table.
int GetDataWidth(const CString& name);
// Bytes a format reads (its width), or 0 for a name outside the table.
int DataFormatBytes(const CString& name);

// The raw number of the bytes at p, of which available may be read. FALSE, and raw left
// alone, for a name outside the table or fewer bytes than the format reads.
BOOL DecodeRaw(const BYTE* p, int available, const CString& format, double& raw);
// raw x scale + offset in double precision (a 32-bit count above 2^24 keeps its low bits);
// scale and offset are stored as singles and widen by their shortest decimal form, so a scale
// of 0.1 multiplies by 0.1 and not by 0.100000001. FALSE when the value stays as it was: a
// name outside the table, too few bytes, or a result that is not a finite number.
BOOL DecodeScaled(const BYTE* p, int available, const CString& format, float scale, float offset, double& value);
// A stored single as the double of its shortest decimal form (0.1f gives 0.1).
double WidenSingle(float f);
// The same three by the format's number in the table (DataFormatIndex), with scale and offset
// widened already, for a reader that matched the name once.
int DataFormatWidthAt(int index);
BOOL DecodeRawAt(const BYTE* p, int available, int index, double& raw);
BOOL DecodeScaledAt(const BYTE* p, int available, int index, double scale, double offset, double& value);
// The bytes a raw number is stored as (the inverse of DecodeRaw; integers are rounded to the
// nearest and cut to the format's width). FALSE for a name outside the table.
BOOL EncodeRaw(double raw, const CString& format, BYTE out[4], int& width);
// The four bytes of a single in the order a float format stores it. Any other name takes the
// "4bit_double" order (a write command may carry a name that only contains "double").
void EncodeFloat(float value, const CString& format, BYTE out[4]);
