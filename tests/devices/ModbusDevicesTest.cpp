// Request frames and reply handling of the Modbus RTU and TCP devices, from hex tables.
#include "devices/modbus/CHMIModbusCrc.h"
#include "devices/drivers/CHMIModbusRtuDevice.h"
#include "devices/drivers/CHMIModbusTCPDevice.h"
#include "devices/framing/ModbusFrame.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <sstream>
#include "DeviceTestSupport.h"

namespace {

using namespace device_test;

// Checks the bytes the RTU and TCP devices send and what they make of the bytes that come back,
// without a port or a peer. A test adds blocks and queued writes to a device, takes the next frame
// from Request and compares it with a hex string. A made-up reply then goes to CheckReply for a
// verdict and to ParseResponse for its effect on the block; Request has to come first, so that
// there is a question to answer. The TCP tests fix the clock, because the time can change which
// frame is next. WithCrc completes RTU frames, low CRC byte first.
std::vector<BYTE> WithCrc(std::vector<BYTE> v)
{
    const WORD crc = Crc16(v.data(), int(v.size()));
    v.push_back(BYTE(crc & 0xFF));
    v.push_back(BYTE(crc >> 8));
    return v;
}

}  // namespace

TEST(ModbusCrc, KnownValues)
{
    const std::vector<BYTE> frame = Hex("01 03 00 00 00 02");
    CHMIModbusCrc crc;
    // The two functions give the same CRC with its bytes swapped: Crc16 returns 0x0BC4, sent low
    // byte first as C4 0B, while CalcCrcFast returns 0xC40B, which reads in wire order.
    EXPECT_EQ(crc.CalcCrcFast(frame), 0xC40B);
    EXPECT_EQ(Crc16(frame.data(), 6), 0x0BC4);
    std::vector<BYTE> whole = WithCrc(frame);
    // Running the CRC over a frame and its own CRC leaves 0, which holds only if the low byte was
    // appended first.
    EXPECT_EQ(Crc16(whole.data(), 8), 0);
    // The LRC is the two's complement of the byte sum: 01 + 03 + 02 = 06, and 0x100 - 0x06 = 0xFA.
    EXPECT_EQ(CalcLrc(frame.data(), 6), 0xFA);
    // The step of 7 is odd, so the first 256 entries take every byte value once before the pattern
    // repeats.
    std::vector<BYTE> many(300);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = BYTE(i * 7 + 3);
    EXPECT_EQ(crc.CalcCrc(many.data(), 300), crc.CalcCrcFast(many.data(), 300));
    // No bytes give 0 here, not the 0xFFFF that a Modbus CRC starts from.
    EXPECT_EQ(crc.CalcCrcFast(frame, 0), 0);
    EXPECT_EQ(crc.CalcCrcFast(std::vector<BYTE>{}), 0);
    const char ascii[] = ":010300000002FA\r\n";
    // The length leaves out the terminating NUL. The whole frame goes in, yet its colon, its own
    // FA and the CR LF must stay out of the sum; with FA added the result would be 0.
    EXPECT_EQ(CalcAsciiLrc(ascii, WORD(sizeof ascii - 1)), 0xFA);
}

TEST(ModbusRtuDevice, RequestFrames)
{
    // Block lengths count bytes, and the frame carries them in the units of the area: 20 bytes of
    // holding registers become 0x0A registers, 10 bytes of coils become 0x50 coils.
    struct Case {
        const char* area;
        int start, length, station;
        const char* frame;
    } cases[] = {
        {"Holding Register", 0, 20, 1, "01 03 00 00 00 0A C5 CD"},
        {"Coil Status", 1, 10, 1, "01 01 00 01 00 50 6D F6"},
        {"Input Registers", 0x0102, 4, 0x111, "11 04 01 02 00 02"},  // station cut to 8 bits
        {"Input Status", 0, 1, 2, "02 02 00 00 00 08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        CHMIModbusRtuDevice d;
        d.m_nStation = c.station;
        AddBlock(d, "B", c.area, c.start, c.length);
        std::vector<BYTE> expected = Hex(c.frame);
        // Table rows of 6 bytes lack their CRC and get it here. The 8-byte rows spell it out, so
        // the CRC in the request is also checked against fixed bytes and not just against Crc16.
        if (expected.size() == 6)
            expected = WithCrc(expected);
        EXPECT_EQ(Request(d), expected);
    }
    CHMIModbusRtuDevice unknown;
    AddBlock(unknown, "B", "DM", 0, 2);
    EXPECT_TRUE(Request(unknown).empty());
}

// Queued writes go out ahead of reads, one for each Request, in the order they were queued. Coil
// 16 and register 32 lie outside the blocks named with them: the address enters the frame as
// given, and the name ties the write to its block.
TEST(ModbusRtuDevice, WritesThenReadsTheWrittenBlock)
{
    CHMIModbusRtuDevice d;
    AddBlock(d, "A", "Holding Register", 0, 4);
    AddBlock(d, "COILS", "Coil Status", 0, 2);
    AddBlock(d, "C", "Holding Register", 8, 4);
    QueueWrite(d, 0, 16, 0, 1, "COILS");
    QueueWrite(d, 1, 32, 0x1234, 0, "A");
    BOOL keep = FALSE;
    EXPECT_EQ(Request(d, &keep), Hex("01 05 00 10 FF 00 8D FF"));
    EXPECT_TRUE(keep);
    EXPECT_EQ(Request(d), Hex("01 06 00 20 12 34 85 77"));
    EXPECT_TRUE(d.m_writeQueue.empty());
    // The next read goes to the block the last write addressed.
    EXPECT_EQ(Request(d), WithCrc(Hex("01 03 00 00 00 02")));
    EXPECT_EQ(d.m_pCurBlock->m_strName, "A");
}

// The type name picks the order of the four float bytes. With 3F 80 00 00 as A B C D, the plain
// names send C D A B, 4321 sends A B C D, 1234 sends D C B A and 3412 sends B A D C. Even "double"
// is sent as a 4-byte float in two registers.
TEST(ModbusRtuDevice, FloatWritesInEachOrder)
{
    struct Case {
        const char* type;
        const char* bytes;  // of 1.0f = 3F 80 00 00
    } cases[] = {{"4bit_double", "00 00 3F 80"},
                 {"4bit_double4321", "3F 80 00 00"},
                 {"4bit_double1234", "00 00 80 3F"},
                 {"4bit_double3412", "80 3F 00 00"},
                 {"double", "00 00 3F 80"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CHMIModbusRtuDevice d;
        AddBlock(d, "A", "Holding Register", 0, 4);
        QueueWrite(d, 1, 5, 0, 0, "A", c.type, 1.0f);
        EXPECT_EQ(Request(d), WithCrc(Hex(std::string("01 10 00 05 00 02 04 ") + c.bytes)));
        EXPECT_EQ(d.m_nLastFunction, 16);
    }
}

TEST(ModbusRtuDevice, ReplyAcceptance)
{
    // The request asks for 2 registers, so only a reply with a byte count of 4 fits. A count
    // larger than the bytes present reads as NeedMore, since the rest may still come; a consistent
    // frame of another size is BadLength.
    struct Case {
        const char* what;
        std::vector<BYTE> reply;
        FrameStatus status;  // only a Complete reply is stored
        int exceptionCode = 0;
    } cases[] = {
        {"good reply", WithCrc(Hex("01 03 04 00 11 00 22")), FrameStatus::Complete},
        {"exception reply", WithCrc(Hex("01 83 02")), FrameStatus::Exception, 2},
        {"other station", WithCrc(Hex("02 03 04 00 11 00 22")), FrameStatus::ForeignStation},
        {"other function", WithCrc(Hex("01 04 04 00 11 00 22")), FrameStatus::WrongFunction},
        {"bad crc", Hex("01 03 04 00 11 00 22 00 00"), FrameStatus::BadCheck},
        {"too short", Hex("01 03 00 C0"), FrameStatus::NeedMore},
        // A run that fits the block but is not the one asked for must not make it valid.
        {"short run", WithCrc(Hex("01 03 02 00 11")), FrameStatus::BadLength},
        {"byte count beyond the bytes", WithCrc(Hex("01 03 06 00 11 00 22")), FrameStatus::NeedMore},
        {"longer run", WithCrc(Hex("01 03 06 00 11 00 22 00 33")), FrameStatus::BadLength},
        {"bytes behind the data", WithCrc(Hex("01 03 04 00 11 00 22 00")), FrameStatus::BadLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHMIModbusRtuDevice d;
        CHMIDataBlock* b = AddBlock(d, "A", "Holding Register", 0, 4);
        ASSERT_FALSE(Request(d).empty());
        BYTE scratch[CDevice::kMaxFrame / 2];
        const ParsedReply reply = d.CheckReply(c.reply.data(), int(c.reply.size()), scratch);
        // Comparing the names instead of the enum values makes a failure print readable text.
        EXPECT_STREQ(FrameStatusName(reply.status), FrameStatusName(c.status));
        EXPECT_EQ(reply.exceptionCode, c.exceptionCode);
        // The same bytes go through the storing path, which must reach the same verdict: the block
        // turns valid for a Complete reply and stays invalid for the others.
        d.ParseResponse(c.reply.data(), int(c.reply.size()));
        EXPECT_EQ(b->IsValid(), c.status == FrameStatus::Complete ? TRUE : FALSE);
        if (c.status == FrameStatus::Complete) {
            EXPECT_EQ(std::vector<BYTE>(b->m_data, b->m_data + 4), Hex("00 11 00 22"));
        }
    }
    // A block of odd length asks for whole registers and stores no more than its length.
    CHMIModbusRtuDevice d;
    CHMIDataBlock* b = AddBlock(d, "A", "Holding Register", 0, 3);
    // 3 / 2 rounds down to 1 register, so the reply brings 2 bytes and the third byte of the block
    // is not covered, although the block becomes valid.
    EXPECT_EQ(Request(d), WithCrc(Hex("01 03 00 00 00 01")));
    std::vector<BYTE> reply = WithCrc(Hex("01 03 02 AB CD"));
    d.ParseResponse(reply.data(), int(reply.size()));
    EXPECT_TRUE(b->IsValid());
    EXPECT_EQ(b->m_data[1], 0xCD);
    // A write echo carries no data.
    QueueWrite(d, 1, 0, 7, 0, "A");
    // The frame itself is not looked at; the call makes the write the outstanding request, which
    // the echo below then answers.
    Request(d);
    std::vector<BYTE> echo = WithCrc(Hex("01 06 00 00 00 07"));
    // The read above left the block valid, so the flag is cleared by hand; otherwise the last
    // check could not tell whether the echo had set it.
    b->m_bValid = 0;
    d.ParseResponse(echo.data(), int(echo.size()));
    EXPECT_FALSE(b->IsValid());
}

TEST(ModbusRtuDevice, AsciiDriverSpeaksAscii)
{
    CHMIModbusRtuDevice d;
    // The type name switches the same class to ASCII framing, so it has to be set before the first
    // Request.
    d.m_strTypeName = "Modbus_ASCII";
    CHMIDataBlock* b = AddBlock(d, "A", "Holding Register", 0, 4);
    const std::vector<BYTE> request = Request(d);
    EXPECT_EQ(std::string(request.begin(), request.end()), ":010300000002FA\r\n");
    const std::vector<BYTE> rtu = WithCrc(Hex("01 03 04 00 11 00 22"));
    // The LRC of the good reply: 01 + 03 + 04 + 11 + 22 = 3B, and 0x100 - 0x3B = 0xC5. The reply
    // of station 2 has a matching C4, so it is refused for its station and not for its check.
    struct Case {
        const char* what;
        std::string reply;
        FrameStatus status;
    } cases[] = {
        {"good reply", ":01030400110022C5\r\n", FrameStatus::Complete},
        {"lower-case digits", ":01030400110022c5\r\n", FrameStatus::Complete},
        {"wrong LRC", ":01030400110022C6\r\n", FrameStatus::BadCheck},
        {"an RTU reply", std::string(rtu.begin(), rtu.end()), FrameStatus::NotAFrame},
        {"no CR LF", ":01030400110022C5", FrameStatus::NotAFrame},
        {"not hexadecimal", ":0103040011002XC5\r\n", FrameStatus::NotAFrame},
        {"other station", ":02030400110022C4\r\n", FrameStatus::ForeignStation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Block and device are shared by all cases, and one request serves them all, so the flag
        // left by the previous case must go.
        b->m_bValid = 0;
        const auto* bytes = reinterpret_cast<const BYTE*>(c.reply.data());
        // Two hexadecimal digits make one byte, so half the largest frame is room enough for a
        // decoded ASCII reply.
        BYTE scratch[CDevice::kMaxFrame / 2];
        EXPECT_STREQ(FrameStatusName(d.CheckReply(bytes, int(c.reply.size()), scratch).status),
                     FrameStatusName(c.status));
        d.ParseResponse(bytes, int(c.reply.size()));
        EXPECT_EQ(b->IsValid(), c.status == FrameStatus::Complete ? TRUE : FALSE);
        if (c.status == FrameStatus::Complete) {
            EXPECT_EQ(b->m_data[3], 0x22);
        }
    }
}

TEST(ModbusTcpDevice, RequestFrames)
{
    // The sixth byte counts what follows it: 06 for unit, function, address and count. Extend
    // Register1 is counted in bytes (8 stays 8), Extend Register2 in words (8 becomes 4). A file
    // record takes its file number from the block name, 7 from "Recipe_7", so a name without a
    // number gives no frame.
    struct Case {
        const char* area;
        const char* name;
        int start, length;
        const char* frame;  // empty: no frame
    } cases[] = {
        {"Holding Register", "H", 0, 20, "00 00 00 00 00 06 01 03 00 00 00 0A"},
        {"Extend Register1", "E", 100, 8, "00 00 00 00 00 06 01 41 00 64 00 08"},
        {"Extend Register2", "E", 100, 8, "00 00 00 00 00 06 01 43 00 64 00 04"},
        {"File Record", "Recipe_7", 16, 20, "00 00 00 00 00 0A 01 14 07 06 00 07 00 10 00 0A"},
        {"File Record", "Recipe", 16, 20, ""},
        {"Extemd Register3", "X", 0, 2, ""},
    };
    ManualClock clock(std::chrono::system_clock::from_time_t(1700000005));  // not on a tenth minute
    // On a tenth minute the device would send its clock frame in place of the read, so the real
    // time must not show through.
    ScopedClock use(clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        CHMIModbusTCPDevice d;
        AddBlock(d, c.name, c.area, c.start, c.length);
        EXPECT_EQ(Request(d), Hex(c.frame));
    }
}

TEST(ModbusTcpDevice, ClockFrameOncePerTenthMinute)
{
    // Tuesday 5 March 2024, 14:30:00 local time
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_sec = 0;
    // -1 lets mktime work out daylight saving. The time is built from local fields, so the
    // expected digits do not depend on the time zone of the machine.
    t.tm_isdst = -1;
    ManualClock clock(std::chrono::system_clock::from_time_t(std::mktime(&t)));
    ScopedClock use(clock);
    CHMIModbusTCPDevice d;
    AddBlock(d, "H", "Holding Register", 0, 2);
    // The time travels as decimal digits in hex: 24 03 05 for the date, 02 for Tuesday, 14 30 for
    // the time, so minute 30 is 0x30 and not 0x1E.
    EXPECT_EQ(Request(d), Hex("00 00 00 00 00 12 01 15 0F 00 00 00 00 10 00 04 24 03 05 02 14 30 00 00"));
    // Still 14:30, but the clock frame has gone out for this minute, so the read gets its turn.
    EXPECT_EQ(Request(d), Hex("00 00 00 00 00 06 01 03 00 00 00 01"));
    clock.Advance(std::chrono::minutes(5));
    EXPECT_EQ(Request(d), Hex("00 00 00 00 00 06 01 03 00 00 00 01"));
}

TEST(ModbusTcpDevice, WritesByBlockArea)
{
    ManualClock clock(std::chrono::system_clock::from_time_t(1700000005));
    ScopedClock use(clock);
    // The block named by the write decides the function. Extend Register1 takes a single byte, so
    // only the low 0x34 of 0x1234 is sent and the header length drops to 5.
    struct Case {
        const char* area;
        const char* frame;
    } cases[] = {{"Extend Register1", "00 00 00 00 00 05 01 42 00 05 34"},
                 {"Extend Register2", "00 00 00 00 00 06 01 44 00 05 12 34"},
                 {"Holding Register", "00 00 00 00 00 06 01 06 00 05 12 34"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        CHMIModbusTCPDevice d;
        AddBlock(d, "B", c.area, 0, 2);
        QueueWrite(d, 1, 5, 0x1234, 0, "B");
        EXPECT_EQ(Request(d), Hex(c.frame));
    }
    CHMIModbusTCPDevice d;
    AddBlock(d, "B", "Holding Register", 0, 2);
    QueueWrite(d, 1, 5, 0x1234, 0, "Elsewhere");
    // A write naming an unknown block is dropped: this call yields no frame, but the queue is
    // empty afterwards and cannot hold up later writes.
    EXPECT_TRUE(Request(d).empty());
    EXPECT_TRUE(d.m_writeQueue.empty());
    QueueWrite(d, 0, 9, 0, 1, "B");
    // A bit write uses function 05 even though B is a register block.
    EXPECT_EQ(Request(d), Hex("00 00 00 00 00 06 01 05 00 09 FF 00"));
}

TEST(ModbusTcpDevice, ReplyAcceptance)
{
    ManualClock clock(std::chrono::system_clock::from_time_t(1700000005));
    ScopedClock use(clock);
    struct Case {
        const char* what;
        const char* area;
        const char* name;
        const char* reply;
        FrameStatus status;
        int stored = 0;  // bytes stored from the reply's data when Complete
    } cases[] = {
        {"good", "Holding Register", "B", "00 00 00 00 00 07 01 03 04 00 11 00 22", FrameStatus::Complete, 4},
        {"other unit", "Holding Register", "B", "00 00 00 00 00 07 02 03 04 00 11 00 22", FrameStatus::ForeignStation},
        {"exception", "Holding Register", "B", "00 00 00 00 00 03 01 83 02", FrameStatus::Exception},
        {"short run", "Holding Register", "B", "00 00 00 00 00 05 01 03 02 00 11", FrameStatus::BadLength},
        {"header length beyond the bytes", "Holding Register", "B", "00 00 00 00 00 09 01 03 04 00 11 00 22",
         FrameStatus::NeedMore},
        {"header length short of the bytes", "Holding Register", "B", "00 00 00 00 00 05 01 03 04 00 11 00 22",
         FrameStatus::BadLength},
        {"not modbus", "Holding Register", "B", "00 00 00 01 00 07 01 03 04 00 11 00 22", FrameStatus::NotAFrame},
        // Every request is transaction 0: a sound reply of another answers another request.
        {"another transaction", "Holding Register", "B", "00 07 00 00 00 07 01 03 04 00 11 00 22",
         FrameStatus::WrongFunction},
        {"too short", "Holding Register", "B", "00 00 00 00 00 01 01", FrameStatus::NeedMore},
        {"file record", "File Record", "Recipe_7", "00 00 00 00 00 0F 01 14 0C 0B 06 01 02 03 04 05 06 07 08 09 0A",
         FrameStatus::Complete, 10},
        {"file record of another unit", "File Record", "Recipe_7", "00 00 00 00 00 0F 03 14 0C 0B 06 01 02 03 04 05 06 07 08 09 0A",
         FrameStatus::ForeignStation},
        {"extend register without data", "Extend Register1", "E", "00 00 00 00 00 03 01 41 00",
         FrameStatus::NeedMore},
        {"extend register", "Extend Register1", "E", "00 00 00 00 00 05 01 41 02 AB CD", FrameStatus::Complete, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHMIModbusTCPDevice d;
        // The block is as long as the data the reply should bring, so the request asks for exactly
        // that. Rejected cases use 4 bytes, the length of the good reply, which makes the 2-byte
        // run short.
        CHMIDataBlock* b = AddBlock(d, c.name, c.area, 16, c.stored ? c.stored : 4);
        ASSERT_FALSE(Request(d).empty());
        std::vector<BYTE> r = Hex(c.reply);
        EXPECT_STREQ(FrameStatusName(d.CheckReply(r.data(), int(r.size())).status), FrameStatusName(c.status));
        d.ParseResponse(r.data(), int(r.size()));
        EXPECT_EQ(b->IsValid(), c.status == FrameStatus::Complete ? TRUE : FALSE);
        if (c.stored) {
            // No check bytes follow the data in a TCP frame, so the last byte of the reply must be
            // the last one stored; for the file record, m_data[9] is 0x0A.
            EXPECT_EQ(b->m_data[c.stored - 1], r.back());
        }
    }
}
