// Device-side variables reading from the configuration's blocks.
#include "devices/core/CHMIChannelManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Holds a manager with one channel, one device and one 65536-byte block, "DB1". Ownership passes
// down into the manager, so the raw device and block pointers are good only as long as the fixture
// lives.
struct Fixture {
    CHMIChannelManager manager;
    CDevice* device = nullptr;
    CHMIDataBlock* block = nullptr;

    Fixture()
    {
        auto channel = std::make_unique<CChannel>();
        auto d = std::make_unique<CDevice>();
        auto b = std::make_unique<CHMIDataBlock>();
        b->m_strName = "DB1";
        b->m_nLength = 65536;
        block = d->AddBlock(std::move(b));
        // The pointer has to be taken before the move in the next line, which leaves d null.
        device = d.get();
        channel->m_devices.push_back(std::move(d));
        manager.AddChannel(std::move(channel));
    }
};

}  // namespace

TEST(DeviceVariables, AnalogDecodesScalesAndKeepsOnFailure)
{
    Fixture f;
    CAnalog* a = f.device->AddAnalog("A", "DB1[2]", "2bit_int", "", 0.5f);
    a->Bind(&f.manager);
    EXPECT_EQ(a->m_fHigh, 1000.0f);
    f.block->m_data[2] = 0x00;
    // High byte first, 00 64 is 100; the factor 0.5 makes it 50.
    f.block->m_data[3] = 0x64;
    a->Update(0);
    EXPECT_EQ(a->m_bValid, 0);  // the block holds no fresh data yet
    EXPECT_EQ(a->m_dValue, 0.0);
    f.block->m_bValid = 1;
    a->Update(0);
    EXPECT_EQ(a->m_bValid, 1);
    EXPECT_EQ(a->m_dValue, 50.0);
    EXPECT_EQ(a->m_raw[1], 0x64);
    // Not a number keeps the previous value.
    a->m_strDataType = "4bit_double4321";
    // A float that starts with 7F C0 has all exponent bits and a mantissa bit set, so it is NaN
    // whatever the next two bytes hold.
    f.block->m_data[2] = 0x7F;
    f.block->m_data[3] = 0xC0;
    a->Update(0);
    EXPECT_EQ(a->m_dValue, 50.0);
    // A forced variable is left alone.
    a->m_bForced = 1;
    a->m_strDataType = "1bit";
    a->Update(0);
    EXPECT_EQ(a->m_dValue, 50.0);
}

TEST(DeviceVariables, AnalogAtTheEndOfTheImageReadsNoFurther)
{
    Fixture f;
    f.block->m_bValid = 1;
    f.block->m_data[65535] = 0x3F;
    CAnalog* a = f.device->AddAnalog("A", "DB1[65535]", "4bit_double4321", "", 1.0f);
    a->Bind(&f.manager);
    a->m_dValue = 7;
    a->Update(0);
    EXPECT_EQ(a->m_dValue, 7.0);  // one byte left: a four-byte format cannot be read
    // The raw byte is still copied, although decoding fails and the value stays 7.
    EXPECT_EQ(a->m_raw[0], 0x3F);
}

TEST(DeviceVariables, MinMaxIgnoresValuesNearZero)
{
    CAnalog a;
    struct Step {
        double value;
        float max, min;
    } steps[] = {{5, 5, 5}, {0.00001, 5, 5}, {3, 5, 3}, {9, 9, 3}, {-2, 9, -2}};
    // One object runs through all steps, so each row builds on the last: 0.00001 is skipped and
    // leaves the minimum at 5, while -2 counts and lowers it from 3.
    for (const Step& s : steps) {
        a.m_dValue = s.value;
        a.TrackMinMax();
        EXPECT_EQ(a.m_fMax, s.max);
        EXPECT_EQ(a.m_fMin, s.min);
    }
    a.m_dValue = 4;
    a.ShiftHistory();
    EXPECT_EQ(a.m_history.back(), 4.0f);
    EXPECT_EQ(a.m_history[598], 0.0f);
}

TEST(DeviceVariables, DigitalReadsItsBit)
{
    Fixture f;
    CDigital* d = f.device->AddDigital("D", "DB1[0]", 2, "");
    d->Bind(&f.manager);
    // 0x04 has only bit 2 set, the bit this variable reads.
    f.block->m_data[0] = 0x04;
    d->UpdateDigital();
    EXPECT_EQ(d->m_bValid, 0);
    f.block->m_bValid = 1;
    d->UpdateDigital();
    EXPECT_EQ(d->m_bValid, 1);
    EXPECT_EQ(d->m_nValue, 1);
    d->CountOn();
    EXPECT_EQ(d->m_nOnCount, 1);
    d->ForceValue(0);
    // The block's bit is still 1, so the 0 after the update shows that the forced value holds.
    d->UpdateDigital();
    EXPECT_EQ(d->m_nValue, 0);
    EXPECT_EQ(f.device->AddContext("C", "DB1[0]", 8, "")->m_nLength, 8);
}
