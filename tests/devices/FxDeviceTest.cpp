// The Mitsubishi FX device: frames and reply checks from hex tables.
#include "devices/drivers/CHMIFXDevice.h"
#include "devices/framing/FxFrame.h"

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
    const std::vector<BYTE> good = Hex("02 33 34 31 32 37 38 35 36 03 41 37");
    auto with = [&](size_t at, BYTE b) {
        std::vector<BYTE> v = good;
        v[at] = b;
        return v;
    };
    std::vector<BYTE> longer = good;
    longer.push_back('0');
    struct Case {
        const char* what;
        std::vector<BYTE> reply;
        FrameStatus status;  // only a Complete reply is stored
    } cases[] = {
        {"good", good, FrameStatus::Complete},
        {"bad sum", with(11, '8'), FrameStatus::BadCheck},
        {"cut off", std::vector<BYTE>(good.begin(), good.begin() + 8), FrameStatus::NeedMore},
        {"bytes behind it", longer, FrameStatus::BadLength},
        {"no STX", with(0, 0x05), FrameStatus::NotAFrame},
        {"no ETX", with(9, 0x04), FrameStatus::NotAFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHMIFXDevice d;
        CHMIDataBlock* b = AddBlock(d, "B", "D", 0, 4);
        Request(d);
        BYTE out[fx::kMaxCount + 1];
        EXPECT_STREQ(FrameStatusName(fx::ParseReadReply(c.reply.data(), int(c.reply.size()), 2, out).status),
                     FrameStatusName(c.status));
        d.ParseResponse(c.reply.data(), int(c.reply.size()));
        EXPECT_EQ(b->IsValid(), c.status == FrameStatus::Complete ? TRUE : FALSE);
        if (c.status == FrameStatus::Complete) {
            EXPECT_EQ(std::vector<BYTE>(b->m_data, b->m_data + 4), Hex("34 12 78 56"));
        }
    }

    // After a write the answer is not examined, even with a right sum; the read of the written
    // block that follows is.
    CHMIFXDevice d;
    CHMIDataBlock* b = AddBlock(d, "B", "D", 0, 4);
    QueueWrite(d, 1, 0, 1, 0, "B");
    Request(d);
    d.ParseResponse(good.data(), int(good.size()));
    EXPECT_FALSE(b->IsValid());
    Request(d);
    d.ParseResponse(good.data(), int(good.size()));
    EXPECT_TRUE(b->IsValid());

    // A stored length no request can carry takes no reply, however long.
    CHMIFXDevice big;
    CHMIDataBlock* huge = AddBlock(big, "H", "D", 0, 4000);
    big.m_pCurBlock = huge;
    std::vector<BYTE> flood(8095, '0');
    big.ParseResponse(flood.data(), int(flood.size()));
    EXPECT_FALSE(huge->IsValid());
}
