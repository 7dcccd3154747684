// The Mitsubishi FX device: frames and reply checks from hex tables.
#include "devices/drivers/CHMIFXDevice.h"

#include <gtest/gtest.h>

#include <sstream>
#include "DeviceTestSupport.h"

namespace {

using namespace device_test;

}  // namespace

TEST(FXDevice, ReadFramesAndAddresses)
{
    CHMIFXDevice d;
    AddBlock(d, "B", "D", 100, 20);
    EXPECT_EQ(Request(d), Hex("02 30 31 30 43 38 31 34 03 37 34"));
    EXPECT_EQ(CHMIFXDevice::ByteAddress(2, "X"), 0x0084);
    EXPECT_EQ(CHMIFXDevice::BitAddress(10, "M"), 0x080A);
    EXPECT_EQ(CHMIFXDevice::BitAddress(10, "D"), 10);
    CHMIFXDevice tooLong;
    AddBlock(tooLong, "B", "D", 0, 256);
    EXPECT_TRUE(Request(tooLong).empty());
}

TEST(FXDevice, WritesAndForces)
{
    CHMIFXDevice d;
    AddBlock(d, "DB", "D", 0, 4);
    AddBlock(d, "MB", "M", 0, 2);
    QueueWrite(d, 1, 100, 0x1234, 0, "DB");
    EXPECT_EQ(Request(d), Hex("02 31 31 30 43 38 30 32 33 34 31 32 03 33 43"));
    QueueWrite(d, 0, 10, 0, 1, "MB");
    EXPECT_EQ(Request(d), Hex("02 37 30 41 30 38 03 31 33"));
    QueueWrite(d, 0, 10, 0, 0, "MB");
    const std::vector<BYTE> off = Request(d);
    EXPECT_EQ(off[1], '8');
    EXPECT_EQ(off.size(), 9u);
}

TEST(FXDevice, Replies)
{
    CHMIFXDevice d;
    CHMIDataBlock* b = AddBlock(d, "B", "D", 0, 4);
    const std::vector<BYTE> good = Hex("02 33 34 31 32 37 38 35 36 03 41 37");
    // After a write the answer is not examined, even with a right sum.
    QueueWrite(d, 1, 0, 1, 0, "B");
    Request(d);
    d.ParseResponse(good.data(), int(good.size()));
    EXPECT_FALSE(b->IsValid());
    Request(d);  // the read of the written block
    d.ParseResponse(good.data(), int(good.size()));
    ASSERT_TRUE(b->IsValid());
    EXPECT_EQ(std::vector<BYTE>(b->m_data, b->m_data + 4), Hex("34 12 78 56"));

    b->m_bValid = 0;
    std::vector<BYTE> badSum = good;
    badSum[11] = '8';
    d.ParseResponse(badSum.data(), int(badSum.size()));
    EXPECT_FALSE(b->IsValid());
    d.ParseResponse(good.data(), 8);  // cut off
    EXPECT_FALSE(b->IsValid());

    // A stored length no request can carry takes no reply, however long.
    CHMIFXDevice big;
    CHMIDataBlock* huge = AddBlock(big, "H", "D", 0, 4000);
    big.m_pCurBlock = huge;
    std::vector<BYTE> flood(8095, '0');
    big.ParseResponse(flood.data(), int(flood.size()));
    EXPECT_FALSE(huge->IsValid());
}
