// The Siemens PPI device: the three legs of an exchange, from hex tables.
#include "devices/drivers/CHMIPPIDevice.h"
#include "devices/framing/PpiFrame.h"

#include <gtest/gtest.h>

#include <sstream>
#include "DeviceTestSupport.h"

namespace {

using namespace device_test;

void Feed(CDevice& d, const std::vector<BYTE>& bytes)
{
    d.ParseResponse(bytes.data(), int(bytes.size()));
}

// A data frame carrying the bytes as a successful item.
// The frame of station 2 to the master: 68 L L 68, L bytes from the destination on, their
// sum, 16.
std::vector<BYTE> DataFrame(const std::vector<BYTE>& data, BYTE returnCode = 0xFF, BYTE source = 2)
{
    // Bytes 0 to 3 are the start, and 4 to 24 are the 21 bytes that L counts besides the data.
    // Four data bytes give L = 25 and a frame of 25 + 4 + 2 = 31 bytes.
    std::vector<BYTE> f(25, 0);
    f[0] = 0x68;
    f[1] = f[2] = BYTE(21 + data.size());
    f[3] = 0x68;
    f[5] = source;
    f[6] = 0x08;
    f[7] = 0x32;
    f[8] = 0x03;
    f[21] = returnCode;
    f[22] = 0x04;
    // The item's length counts bits, high byte first: 4 bytes go as 00 20.
    f[23] = BYTE((data.size() * 8) >> 8);
    f[24] = BYTE(data.size() * 8);
    f.insert(f.end(), data.begin(), data.end());
    BYTE fcs = 0;
    // The sum skips the four start bytes and wraps at 256; it must be taken before the check and
    // end bytes are added.
    for (size_t i = 4; i < f.size(); ++i)
        fcs = BYTE(fcs + f[i]);
    f.push_back(fcs);
    f.push_back(0x16);
    return f;
}

}  // namespace

TEST(PPIDevice, ReadAcknowledgeFetchData)
{
    CHMIPPIDevice d;
    d.m_nStation = 2;
    CHMIDataBlock* v = AddBlock(d, "VB", "V", 100, 4);
    // The address goes out in bits, as three bytes: byte 100 is bit 800, 00 03 20.
    EXPECT_EQ(Request(d), Hex("68 1B 1B 68 02 00 6C 32 01 00 00 00 02 00 0E 00 00 04 01 12 0A 10 02 00 04 00 01 84 00 "
                              "03 20 90 16"));
    Feed(d, {0xE5});
    // The acknowledgement E5 carries no data; the device must now ask for it with the short fetch
    // frame, whose check is 02 + 00 + 5C = 5E.
    EXPECT_EQ(Request(d), Hex("10 02 00 5C 5E 16"));
    Feed(d, DataFrame({1, 2, 3, 4}));
    ASSERT_TRUE(v->IsValid());
    EXPECT_EQ(v->m_data[3], 4);
    EXPECT_EQ(d.m_nState, 4);

    // No acknowledgement: the exchange starts over with a new read.
    Request(d);
    Feed(d, {0x00});
    EXPECT_EQ(d.m_nState, 0);
    EXPECT_EQ(Request(d)[6], 0x6C);
}

TEST(PPIDevice, DataItemsThatAreNotTheBlocks)
{
    // The change comes after the frame check is computed, so it is not covered by it. Rows built
    // by DataFrame's arguments alone keep a matching check and fail for their content.
    auto changed = [](auto change) {
        auto f = DataFrame({1, 2, 3, 4});
        change(f);
        return f;
    };
    struct Case {
        const char* what;
        std::vector<BYTE> frame;
        FrameStatus status;  // only a Complete data frame is stored
    } cases[] = {
        {"the block's data", DataFrame({1, 2, 3, 4}), FrameStatus::Complete},
        {"error answer", DataFrame({1, 2, 3, 4}, 0x0A), FrameStatus::Exception},
        {"short run", DataFrame({1, 2}), FrameStatus::BadLength},
        {"beyond the bytes", changed([](auto& f) { f.resize(27); }), FrameStatus::NeedMore},
        {"write answer", std::vector<BYTE>(24, 0), FrameStatus::NeedMore},
        {"bad frame check", changed([](auto& f) { f[f.size() - 2] ^= 0x01; }), FrameStatus::BadCheck},
        {"no end delimiter", changed([](auto& f) { f.back() = 0x00; }), FrameStatus::NotAFrame},
        {"not a data frame", changed([](auto& f) { f[3] = 0x10; }), FrameStatus::NotAFrame},
        {"another station", DataFrame({1, 2, 3, 4}, 0xFF, 3), FrameStatus::ForeignStation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHMIPPIDevice d;
        d.m_nStation = 2;
        CHMIDataBlock* v = AddBlock(d, "VB", "V", 0, 4);
        Request(d);
        Feed(d, {0xE5});
        Request(d);
        const ParsedReply reply = ppi::ParseDataReply(c.frame.data(), int(c.frame.size()), 2, 4);
        EXPECT_STREQ(FrameStatusName(reply.status), FrameStatusName(c.status));
        if (c.status == FrameStatus::Exception) {
            EXPECT_EQ(reply.exceptionCode, 0x0A);
        }
        Feed(d, c.frame);
        EXPECT_EQ(v->IsValid(), c.status == FrameStatus::Complete ? TRUE : FALSE);
        // State 4 follows a bad or incomplete frame too: the exchange is over and the device does
        // not wait for the rest.
        EXPECT_EQ(d.m_nState, 4);
    }
}

TEST(PPIDevice, WriteFrames)
{
    // Kind 1 writes a number at a byte address: 100 becomes bit 800, 00 03 20. Kind 0 writes a
    // single bit; its address is a bit address already, so 3 goes out as 00 00 03, and the bit
    // field is the value to set.
    struct Case {
        int kind, address, word;
        BYTE bit;
        const char* block;
        const char* type;
        const char* frame;
    } cases[] = {
        {1, 100, 0x1234, 0, "VB", "2bit_int",
         "68 21 21 68 02 00 7C 32 01 00 00 00 00 00 0E 00 06 05 01 12 0A 10 04 00 01 00 01 84 00 03 20 00 04 00 10 12 "
         "34 FE 16"},
        {0, 3, 0, 1, "QB", "",
         "68 21 21 68 02 00 7C 32 01 00 00 00 00 00 0E 00 06 05 01 12 0A 10 01 00 01 00 00 82 00 00 03 00 03 00 01 01 "
         "00 83 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        CHMIPPIDevice d;
        d.m_nStation = 2;
        AddBlock(d, "VB", "V", 0, 4);
        AddBlock(d, "QB", "Q", 0, 1);
        QueueWrite(d, c.kind, c.address, c.word, c.bit, c.block, c.type);
        EXPECT_EQ(Request(d), Hex(c.frame));
        // The write leaves the queue when its frame is built, before any acknowledgement.
        EXPECT_TRUE(d.m_writeQueue.empty());
    }
    CHMIPPIDevice d;
    AddBlock(d, "VB", "V", 0, 4);
    QueueWrite(d, 1, 0, 0x01020304, 0, "VB", "4bit_int");
    const std::vector<BYTE> four = Request(d);
    // There are 35 bytes up to the value, 4 of value, then the check and end bytes; L is 41 - 6 =
    // 0x23.
    ASSERT_EQ(four.size(), 41u);
    EXPECT_EQ(four[1], 0x23);
    EXPECT_EQ(std::vector<BYTE>(four.begin() + 35, four.begin() + 39), Hex("01 02 03 04"));
    // A write to a block the device does not have gives no frame and is dropped, so it cannot hold
    // up the queue.
    QueueWrite(d, 1, 0, 1, 0, "Elsewhere", "");
    EXPECT_TRUE(Request(d).empty());
    EXPECT_TRUE(d.m_writeQueue.empty());
}

TEST(PPIDevice, AnalogOutputBlocksAreNeverRead)
{
    CHMIPPIDevice only;
    AddBlock(only, "A", "AQ", 0, 2);
    AddBlock(only, "B", "AQ", 0, 2);
    EXPECT_TRUE(Request(only).empty());
    CHMIPPIDevice mixed;
    AddBlock(mixed, "A", "AQ", 0, 2);
    AddBlock(mixed, "B", "V", 0, 2);
    // State 0 makes each turn choose a block anew. Three turns are more than the two blocks, so
    // the choice has to come round to A's place and pass over it.
    for (int i = 0; i < 3; ++i) {
        mixed.m_nState = 0;
        ASSERT_FALSE(Request(mixed).empty());
        EXPECT_EQ(mixed.m_pCurBlock->m_strName, "B");
    }
    // Going offline resets the exchange and keeps the data.
    mixed.m_pCurBlock->m_bValid = 1;
    mixed.SetOffline();
    EXPECT_EQ(mixed.m_nState, 0);
    EXPECT_TRUE(mixed.m_pCurBlock->IsValid());
}
