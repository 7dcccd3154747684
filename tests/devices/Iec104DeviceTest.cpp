// The IEC 60870-5-104 controlling station: link start, acknowledgements, the periodic
// commands and the storing of monitored information, from hex tables.
#include "devices/drivers/CHMIIec104Device.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <sstream>
#include "DeviceTestSupport.h"

namespace {

using namespace device_test;

std::vector<BYTE> Next(CHMIIec104Device& d)
{
    BYTE tx[CDevice::kMaxFrame];
    int length = 0;
    BOOL expect = TRUE, keep = FALSE;
    if (!d.BuildRequest(tx, length, expect, keep))
        return {};
    return std::vector<BYTE>(tx, tx + length);
}

void Feed(CHMIIec104Device& d, const std::string& hex)
{
    const std::vector<BYTE> bytes = Hex(hex);
    d.ParseResponse(bytes.data(), int(bytes.size()));
}

CHMIDataBlock* AddBlock(CDevice& d, const char* area, int length)
{
    auto b = std::make_unique<CHMIDataBlock>();
    b->m_strName = area;
    b->m_strArea = area;
    b->m_nLength = length;
    return d.AddBlock(std::move(b));
}

std::time_t LocalTime(int year, int mon, int day, int h, int m, int s)
{
    std::tm t = LocalTm(year, mon, day, h, m, s);
    return std::mktime(&t);
}

}  // namespace

TEST(Iec104Device, StartThenInterrogations)
{
    ManualClock clock(std::chrono::system_clock::from_time_t(LocalTime(2024, 3, 5, 14, 30, 7)));
    ScopedClock use(clock);
    CHMIIec104Device d;
    d.m_tLastRx = std::chrono::system_clock::to_time_t(clock.WallNow());
    EXPECT_EQ(Next(d), Hex("68 04 07 00 00 00"));
    EXPECT_EQ(Next(d), Hex("68 04 07 00 00 00"));  // until confirmed
    Feed(d, "68 04 0B 00 00 00");
    EXPECT_EQ(Next(d), Hex("68 0E 00 00 00 00 64 01 06 00 01 00 00 00 00 14"));
    EXPECT_EQ(Next(d), Hex("68 0E 02 00 00 00 65 01 06 00 01 00 00 00 00 45"));
    EXPECT_TRUE(Next(d).empty());  // clock sync is off by default
    // A write queued for this station is dropped without a frame.
    d.m_writeQueue.push_back(std::make_unique<CHMIWriteCommand>());
    EXPECT_TRUE(Next(d).empty());
    EXPECT_TRUE(d.m_writeQueue.empty());
    // A link reset starts over.
    d.ResetLink();
    EXPECT_EQ(Next(d), Hex("68 04 07 00 00 00"));
}

TEST(Iec104Device, ClockSyncFrame)
{
    ManualClock clock(std::chrono::system_clock::from_time_t(LocalTime(2024, 3, 5, 14, 30, 7)));
    ScopedClock use(clock);
    CHMIIec104Device d;
    d.m_bStarted = 1;
    d.m_bGiEnabled = d.m_bCiEnabled = 0;
    d.m_bClockSyncEnabled = 1;
    d.m_wSendSeq = 2;
    d.m_wRecvSeq = 3;
    d.m_tLastRx = std::chrono::system_clock::to_time_t(clock.WallNow());
    EXPECT_EQ(Next(d), Hex("68 14 04 00 06 00 67 01 06 00 01 00 00 00 00 58 1B 1E 0E 05 03 18"));
    EXPECT_EQ(d.m_wSendSeq, 3);
}

TEST(Iec104Device, ShortAddressSizes)
{
    ManualClock clock(std::chrono::system_clock::from_time_t(1700000000));
    ScopedClock use(clock);
    CHMIIec104Device d;
    d.m_bStarted = 1;
    d.m_nCotSize = 1;
    d.m_nCaSize = 1;
    d.m_nIoaSize = 2;
    d.m_tLastRx = 1700000000;
    EXPECT_EQ(Next(d), Hex("68 0B 00 00 00 00 64 01 06 01 00 00 14"));
}

TEST(Iec104Device, MeasuredValueStoredAndAcknowledged)
{
    ManualClock clock(std::chrono::system_clock::from_time_t(1700000000));
    ScopedClock use(clock);
    CHMIIec104Device d;
    CHMIDataBlock* yc = AddBlock(d, "YC", 16);
    d.m_bStarted = 1;
    d.m_bGiEnabled = d.m_bCiEnabled = 0;
    // Two pieces: the frame is taken only once it is whole.
    Feed(d, "68 12 00 00 02 00 0D 01 03 00 01 00 01 40");
    EXPECT_FALSE(yc->IsValid());
    Feed(d, "00 00 00 48 41 00");
    ASSERT_TRUE(yc->IsValid());
    EXPECT_EQ(std::vector<BYTE>(yc->m_data, yc->m_data + 4), Hex("00 00 48 41"));
    EXPECT_EQ(d.m_wRecvSeq, 1);
    EXPECT_EQ(Next(d), Hex("68 04 01 00 02 00"));
}

TEST(Iec104Device, PointsTotalsAndRubbish)
{
    ManualClock clock(std::chrono::system_clock::from_time_t(1700000000));
    ScopedClock use(clock);
    CHMIIec104Device d;
    CHMIDataBlock* yx = AddBlock(d, "YX", 8);
    CHMIDataBlock* dd = AddBlock(d, "DD", 16);
    // Rubbish before the start octet, a single point at 5, then a double point "on" at 6.
    Feed(d, "FF EE 68 0E 00 00 00 00 01 01 03 00 01 00 05 00 00 01"
            " 68 0E 02 00 00 00 03 01 03 00 01 00 06 00 00 02");
    EXPECT_EQ(yx->m_data[4], 0x01);
    EXPECT_EQ(yx->m_data[5], 0x01);
    // An integrated total at 0x6402: four counter octets at offset 4.
    Feed(d, "68 12 04 00 00 00 0F 01 03 00 01 00 02 64 00 11 22 33 44 05");
    EXPECT_EQ(std::vector<BYTE>(dd->m_data + 4, dd->m_data + 8), Hex("11 22 33 44"));
    EXPECT_EQ(d.m_wRecvSeq, 3);
    // A sequence of three points from address 2.
    Feed(d, "68 10 06 00 00 00 01 83 03 00 01 00 02 00 00 07 08 09");
    EXPECT_EQ(std::vector<BYTE>(yx->m_data + 1, yx->m_data + 4), Hex("07 08 09"));
    // An object count the length octet does not agree with marks a corrupt frame: nothing
    // of it is stored, and the frame behind it is found.
    Feed(d, "68 0E 08 00 00 00 01 7F 03 00 01 00 08 00 00 0A"
            " 68 0E 08 00 00 00 01 01 03 00 01 00 07 00 00 0B");
    EXPECT_EQ(yx->m_data[7], 0x00);
    EXPECT_EQ(yx->m_data[6], 0x0B);
    // Length octets no frame has (below 4, above 253), and a length that runs past the
    // frame's objects: resynchronised at the next start octet, not waited on.
    Feed(d, "68 FF 01 02 03 68 02 00 00 68 0E 08 00 00 00 01 01 03 00 01 00 06 00 00 0C");
    EXPECT_EQ(yx->m_data[5], 0x0C);
    Feed(d, "68 30 08 00 00 00 01 01 03 00 01 00 06 00 00 0D");
    EXPECT_EQ(yx->m_data[5], 0x0C);  // waits: the long frame may still be coming
    Feed(d, std::string(30 * 3, ' ') + "68 0E 08 00 00 00 01 01 03 00 01 00 06 00 00 0E 68 0E 08 00 00 00 01 01 03 00 01 00 06 00 00 0F "
            "68 0E 08 00 00 00 01 01 03 00 01 00 06 00 00 10 68 0E 08 00 00 00 01 01 03 00 01 00 06 00 00 11");
    EXPECT_EQ(yx->m_data[5], 0x11);  // the frames behind the corrupt length all arrived
    // Another station's objects (common address 2) are not this device's.
    Feed(d, "68 0E 08 00 00 00 01 01 03 00 02 00 06 00 00 55");
    EXPECT_EQ(yx->m_data[5], 0x11);
    // An unknown type is consumed without an acknowledgement.
    d.m_bAckPending = 0;
    Feed(d, "68 0E 0A 00 00 00 2D 01 03 00 01 00 01 00 00 01");
    EXPECT_EQ(d.m_bAckPending, 0);
    EXPECT_EQ(d.m_nRxCount, 0);
    // TESTFR act asks for a confirmation; TESTFR con alone changes nothing.
    Feed(d, "68 04 83 00 00 00");
    EXPECT_EQ(d.m_bTestConPending, 0);
    Feed(d, "68 04 43 00 00 00");
    EXPECT_EQ(d.m_bTestConPending, 1);
}
