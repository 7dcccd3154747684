// The 16 data formats: decoding, the single-precision scaling, bounds, and encoding back.
#include "devices/core/DataFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One row of the decode table. The raw number is the value before scale and offset; a double holds
// each 32-bit integer exactly, so rows can be compared without a tolerance.
struct DecodeCase {
    std::vector<BYTE> bytes;
    const char* format;
    double raw;
    bool roundTrip = true;  // FALSE where several byte forms give one number
};

}  // namespace

TEST(DataFormat, NamesInOrder)
{
    EXPECT_EQ(DataFormatIndex("1bit"), 0);
    EXPECT_EQ(DataFormatIndex("4bit_double3412"), 14);
    EXPECT_EQ(DataFormatIndex("BCD"), 15);
    EXPECT_EQ(DataFormatIndex("bcd"), -1);
    EXPECT_EQ(GetDataWidth("BCD"), 1);
    EXPECT_EQ(GetDataWidth("2bit_low"), 2);
    // "float" is not a format name. GetDataWidth still answers 4 for it while DataFormatBytes
    // answers 0, so only the latter tells an unknown name apart.
    EXPECT_EQ(GetDataWidth("float"), 4);
    EXPECT_EQ(DataFormatBytes("float"), 0);
}

TEST(DataFormat, DecodeTable)
{
    // Worked rows: 0x12 0x34 is 0x1234 = 4660, or 0x3412 = 13330 with the low byte first. In the
    // signed "high" forms the top bit is a sign and the rest a magnitude: 0xFFFE gives -32766 and
    // 0x85 gives -5. BCD 0x4A gives 4 * 10 + 10 = 50, which encodes back as 0x50. The last four
    // rows are 1.0 (0x3F800000) in four byte orders.
    const DecodeCase cases[] = {
        {{0x12, 0x34}, "2bit_unsigned", 4660},
        {{0x12, 0x34}, "2bit_low", 13330},
        {{0x12, 0x34}, "2bit_int", 4660},
        {{0x12, 0x34}, "2bit_high", 4660},
        {{0xFF, 0xFE}, "2bit_int", -2},
        {{0xFF, 0xFE}, "2bit_low", -257},
        {{0xFF, 0xFE}, "2bit_high", -32766},
        {{0xFF, 0xFE}, "2bit_unsigned", 65534},
        {{0x85}, "1bit", 133},
        {{0x85}, "1bit_high", -5},
        {{0x85}, "1bit_int", 133},
        {{0x85}, "BCD", 85},
        {{0x4A}, "BCD", 50, false},
        {{0x80, 0x00, 0x00, 0x01}, "4bit_word", 1, false},
        {{0x80, 0x00, 0x00, 0x01}, "4bit_unsigned", 2147483649.0},
        {{0x80, 0x00, 0x00, 0x01}, "4bit_high", 2147483649.0},
        {{0x00, 0x01, 0x00, 0x00}, "4bit_int", 1},
        {{0x00, 0x00, 0x3F, 0x80}, "4bit_double", 1.0},
        {{0x3F, 0x80, 0x00, 0x00}, "4bit_double4321", 1.0},
        {{0x00, 0x00, 0x80, 0x3F}, "4bit_double1234", 1.0},
        {{0x80, 0x3F, 0x00, 0x00}, "4bit_double3412", 1.0},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.format);
        double raw = -999;
        ASSERT_TRUE(DecodeRaw(c.bytes.data(), int(c.bytes.size()), c.format, raw));
        EXPECT_EQ(raw, c.raw);

        // Encoding the raw number gives the same bytes back.
        BYTE out[4];
        int width = 0;
        ASSERT_TRUE(EncodeRaw(c.raw, c.format, out, width));
        ASSERT_EQ(width, int(c.bytes.size()));
        // Rows marked false still have to encode with the right width; only their bytes may
        // differ.
        if (c.roundTrip) {
            EXPECT_EQ(std::vector<BYTE>(out, out + width), c.bytes);
        }
    }
}

TEST(DataFormat, ScaledValueAndWhatLeavesItAlone)
{
    // Scaling is raw * scale + offset: 100 * 0.1 - 5 = 5.
    const BYTE hundred[1] = {100};
    double v = 7;
    ASSERT_TRUE(DecodeScaled(hundred, 1, "1bit", 0.1f, -5.0f, v));
    EXPECT_NEAR(v, 5.0, 1e-6);

    // Double precision: 2^24 + 1 keeps its low bit, and a scale of 0.1 is 0.1.
    const BYTE big[4] = {0x01, 0x00, 0x00, 0x01};
    ASSERT_TRUE(DecodeScaled(big, 4, "4bit_unsigned", 1.0f, 0.0f, v));
    EXPECT_EQ(v, 16777217.0);
    const BYTE count[4] = {0x7F, 0xFF, 0xFF, 0xFF};
    // The scale arrives as 0.1f, which widened as it is would be about 0.1000000015 and put this
    // result off by roughly 3. The exact match requires it to be taken as the decimal 0.1.
    ASSERT_TRUE(DecodeScaled(count, 4, "4bit_unsigned", 0.1f, 0.0f, v));
    EXPECT_EQ(v, 2147483647.0 * 0.1);
    ASSERT_TRUE(DecodeScaled(hundred, 1, "1bit", 0.1f, 0.0f, v));
    EXPECT_EQ(v, 10.0);

    // Inputs that must be refused. The last two have enough bytes, so it is the name that fails;
    // "bcd" differs from "BCD" only in case.
    struct Keep {
        std::vector<BYTE> bytes;
        const char* format;
    } keeps[] = {
        {{0x7F, 0xC0, 0x00, 0x00}, "4bit_double4321"},  // not a number
        {{0x7F, 0x80, 0x00, 0x00}, "4bit_double4321"},  // infinite
        {{1, 2, 3, 4}, "float"},
        {{1}, "bcd"},
    };
    for (const Keep& k : keeps) {
        SCOPED_TRACE(k.format);
        // The caller's number must survive a failed decode, so it starts at a value that no row
        // would produce.
        double value = 3.5;
        EXPECT_FALSE(DecodeScaled(k.bytes.data(), int(k.bytes.size()), k.format, 1.0f, 0.0f, value));
        EXPECT_EQ(value, 3.5);
    }
}

// A decoder given the last bytes of an image reads only what is there.
TEST(DataFormat, NeverReadsPastTheImage)
{
    std::vector<BYTE> tail = {0x3F, 0x80, 0x00};
    for (int i = 0; i < kDataFormatCount; ++i) {
        SCOPED_TRACE(kDataFormatNames[i]);
        for (int available = 0; available <= 3; ++available) {
            // A buffer of exactly `available` bytes: ASan would see a read beyond it.
            std::vector<BYTE> exact(tail.begin(), tail.begin() + available);
            double raw = -1;
            const BOOL ok = DecodeRaw(exact.empty() ? nullptr : exact.data(), available, kDataFormatNames[i], raw);
            // One-byte formats succeed from 1 byte on and two-byte formats from 2, while four-byte
            // formats fail throughout, as at most 3 bytes are offered. Surplus bytes are no error.
            EXPECT_EQ(ok, available >= GetDataWidth(kDataFormatNames[i]) ? TRUE : FALSE);
            if (!ok) {
                EXPECT_EQ(raw, -1);
            }
        }
    }
}
