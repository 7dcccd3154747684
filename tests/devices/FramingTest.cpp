// The framing functions on their own: the frames of every protocol built byte for byte, and
// what the master-side and IEC 60870-5-104 parsers make of replies, with their status.
#include "devices/framing/FxFrame.h"
#include "devices/framing/HostLinkFrame.h"
#include "devices/framing/Iec104Frame.h"
#include "devices/framing/MewtocolFrame.h"
#include "devices/framing/ModbusCrc.h"
#include "devices/framing/ModbusFrame.h"
#include "devices/framing/PpiFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include "DeviceTestSupport.h"

namespace {

using device_test::Hex;

// The bytes a builder writes into a buffer of its own.
std::vector<BYTE> Built(const std::function<int(BYTE*)>& build)
{
    BYTE out[512];
    const int n = build(out);
    return std::vector<BYTE>(out, out + n);
}

std::vector<BYTE> Text(const char* text)
{
    return std::vector<BYTE>(text, text + std::strlen(text));
}

// A unit in its RTU form.
int Rtu(BYTE* out, int n)
{
    return modbus::AppendCrc(out, n);
}

// A unit built in place in its TCP form.
int Tcp(BYTE* out, const std::function<int(BYTE*)>& unit)
{
    return modbus::TcpWrap(out + modbus::kTcpHeaderLength, unit(out + modbus::kTcpHeaderLength), out);
}


}  // namespace

TEST(Framing, FramesBuildByteForByte)
{
    using namespace modbus;
    const iec104::AsduSizes sizes;  // the default sizes: 2, 2, 3
    const BYTE bcdClock[8] = {0x24, 0x03, 0x05, 0x02, 0x14, 0x30, 0x00, 0x00};
    const BYTE word[2] = {0x12, 0x34};
    const BYTE bit[2] = {0x01, 0x00};
    struct Case {
        const char* what;
        std::vector<BYTE> built;
        std::vector<BYTE> expected;
    } cases[] = {
        // Modbus RTU, as the channel's devices and the serial master send it.
        {"RTU read of 10 holding registers", Built([](BYTE* o) { return Rtu(o, BuildRead(o, 1, 3, 0, 10)); }),
         Hex("01 03 00 00 00 0A C5 CD")},
        {"RTU read of 80 coils", Built([](BYTE* o) { return Rtu(o, BuildRead(o, 1, 1, 1, 80)); }),
         Hex("01 01 00 01 00 50 6D F6")},
        {"RTU coil on", Built([](BYTE* o) { return Rtu(o, BuildWriteCoil(o, 1, 16, true)); }),
         Hex("01 05 00 10 FF 00 8D FF")},
        {"RTU register write", Built([](BYTE* o) { return Rtu(o, BuildWriteRegister(o, 1, 32, 0x1234)); }),
         Hex("01 06 00 20 12 34 85 77")},
        {"RTU read of 2 registers", Built([](BYTE* o) { return Rtu(o, BuildRead(o, 1, 3, 0, 2)); }),
         Hex("01 03 00 00 00 02 C4 0B")},
        {"master read of 10 coils", Built([](BYTE* o) { return BuildRead(o, 1, 1, 0x13, 10); }),
         Hex("01 01 00 13 00 0A")},
        {"master loopback", Built([](BYTE* o) { return BuildLoopback(o, 3); }), Hex("03 08 00 00 A5 37")},
        {"master ten coils", Built([](BYTE* o) {
             const BYTE states[10] = {1, 0, 1, 1, 0, 0, 1, 1, 1, 0};
             return BuildWriteCoils(o, 1, 0, 10, states, 10);
         }),
         Hex("01 0F 00 00 00 0A 02 CD 01")},
        // Modbus ASCII.
        {"ASCII read of 2 registers", Built([](BYTE* o) {
             BYTE unit[6];
             return AsciiWrap(unit, BuildRead(unit, 1, 3, 0, 2), o);
         }),
         Text(":010300000002FA\r\n")},
        // Modbus TCP, as the channel's TCP device sends it.
        {"TCP read of 10 holding registers", Built([](BYTE* o) { return Tcp(o, [](BYTE* u) { return BuildRead(u, 1, 3, 0, 10); }); }),
         Hex("00 00 00 00 00 06 01 03 00 00 00 0A")},
        {"TCP read of an extend register area",
         Built([](BYTE* o) { return Tcp(o, [](BYTE* u) { return BuildRead(u, 1, kReadExtendRegister1, 100, 8); }); }),
         Hex("00 00 00 00 00 06 01 41 00 64 00 08")},
        {"TCP file record read",
         Built([](BYTE* o) { return Tcp(o, [](BYTE* u) { return BuildReadFileRecord(u, 1, 7, 16, 10); }); }),
         Hex("00 00 00 00 00 0A 01 14 07 06 00 07 00 10 00 0A")},
        {"TCP clock frame", Built([&](BYTE* o) {
             return Tcp(o, [&](BYTE* u) { return BuildWriteFileRecord(u, 1, 0, 0, 16, bcdClock, 8); });
         }),
         Hex("00 00 00 00 00 12 01 15 0F 00 00 00 00 10 00 04 24 03 05 02 14 30 00 00")},
        {"TCP extend register 1 write",
         Built([](BYTE* o) { return Tcp(o, [](BYTE* u) { return BuildByteWrite(u, 1, kWriteExtendRegister1, 5, 0x34); }); }),
         Hex("00 00 00 00 00 05 01 42 00 05 34")},
        {"TCP extend register 2 write", Built([](BYTE* o) {
             return Tcp(o, [](BYTE* u) { return BuildFieldsRequest(u, 1, kWriteExtendRegister2, 5, 0x1234); });
         }),
         Hex("00 00 00 00 00 06 01 44 00 05 12 34")},
        // The master's TCP client: mode 0 without the unit's CRC, mode 12 with it.
        {"client frame, mode 0", Built([](BYTE* o) {
             PutTcpHeader(o, kClientTransaction, 6);
             return kTcpHeaderLength + BuildRead(o + kTcpHeaderLength, 1, 3, 0, 2);
         }),
         Hex("F5 5F 00 00 00 06 01 03 00 00 00 02")},
        {"client frame, mode 12", Built([](BYTE* o) {
             PutTcpHeader(o, kClientTransaction, 8);
             return kTcpHeaderLength + AppendCrc(o + kTcpHeaderLength, BuildRead(o + kTcpHeaderLength, 1, 3, 0, 2));
         }),
         Hex("F5 5F 00 00 00 08 01 03 00 00 00 02 C4 0B")},
        // Mitsubishi FX.
        {"FX read of D100, 20 bytes", Built([](BYTE* o) { return fx::BuildRead(o, 0x10C8, 20); }),
         Hex("02 30 31 30 43 38 31 34 03 37 34")},
        {"FX word write", Built([](BYTE* o) { return fx::BuildWriteWord(o, 0x10C8, 0x1234); }),
         Hex("02 31 31 30 43 38 30 32 33 34 31 32 03 33 43")},
        {"FX force on of M10", Built([](BYTE* o) { return fx::BuildForce(o, 0x080A, true); }),
         Hex("02 37 30 41 30 38 03 31 33")},
        // Siemens PPI.
        {"PPI read of V100, 4 bytes", Built([](BYTE* o) { return ppi::BuildRead(o, 2, 2, 0x84, true, 100, 4); }),
         Hex("68 1B 1B 68 02 00 6C 32 01 00 00 00 02 00 0E 00 00 04 01 12 0A 10 02 00 04 00 01 84 00 03 20 90 16")},
        {"PPI word write", Built([&](BYTE* o) { return ppi::BuildWrite(o, 2, 0x84, ppi::kWord, 800, 0x10, word, 2); }),
         Hex("68 21 21 68 02 00 7C 32 01 00 00 00 00 00 0E 00 06 05 01 12 0A 10 04 00 01 00 01 84 00 03 20 00 04 00 "
             "10 12 34 FE 16")},
        {"PPI bit write", Built([&](BYTE* o) { return ppi::BuildWrite(o, 2, 0x82, ppi::kBit, 3, 0x01, bit, 2); }),
         Hex("68 21 21 68 02 00 7C 32 01 00 00 00 00 00 0E 00 06 05 01 12 0A 10 01 00 01 00 00 82 00 00 03 00 03 00 "
             "01 01 00 83 16")},
        {"PPI fetch", Built([](BYTE* o) { return ppi::BuildFetch(o); }), Hex("10 02 00 5C 5E 16")},
        // Panasonic MEWTOCOL.
        {"MEWTOCOL read of R0-R1", Built([](BYTE* o) { return mewtocol::BuildReadRelays(o, 1, 'R', 0, 1); }),
         Hex("40 30 31 23 52 43 43 52 30 30 30 30 30 30 30 31 36 33 0D")},
        {"MEWTOCOL read of D100-D109", Built([](BYTE* o) { return mewtocol::BuildReadData(o, 1, 100, 109); }),
         Hex("40 30 31 23 52 44 44 30 30 30 36 34 30 30 30 36 44 34 30 0D")},
        {"MEWTOCOL read of X16-X19, station 10",
         Built([](BYTE* o) { return mewtocol::BuildReadRelays(o, 10, 'X', 16, 19); }), Text("@0A#RCCX001000131B\r")},
        // Omron Host Link.
        {"Host Link read of DM100, 10 words", Built([](BYTE* o) { return hostlink::BuildReadDm(o, 0, 100, 10); }),
         Hex("40 30 30 52 44 30 30 36 34 30 30 30 41 32 35 2A 0D")},
        {"Host Link read of IR16, 32 bits", Built([](BYTE* o) { return hostlink::BuildReadIr(o, 1, 16, 32); }),
         Text("@01RR000010002042*\r")},
        // IEC 60870-5-104.
        {"STARTDT act", Built([](BYTE* o) { return iec104::BuildUFrame(o, iec104::kStartDtAct); }),
         Hex("68 04 07 00 00 00")},
        {"S frame, V(R) 1", Built([](BYTE* o) { return iec104::BuildSFrame(o, 1); }), Hex("68 04 01 00 02 00")},
        {"general interrogation", Built([&](BYTE* o) {
             const BYTE qoi = iec104::kStationInterrogation;
             return iec104::BuildCommand(o, 0, 0, iec104::C_IC_NA_1, iec104::kCauseActivation, sizes, 1, &qoi, 1);
         }),
         Hex("68 0E 00 00 00 00 64 01 06 00 01 00 00 00 00 14")},
        {"counter interrogation", Built([&](BYTE* o) {
             const BYTE qcc = iec104::kCounterRequest;
             return iec104::BuildCommand(o, 1, 0, iec104::C_CI_NA_1, iec104::kCauseActivation, sizes, 1, &qcc, 1);
         }),
         Hex("68 0E 02 00 00 00 65 01 06 00 01 00 00 00 00 45")},
        {"clock synchronisation", Built([&](BYTE* o) {
             BYTE time[7];
             iec104::BuildCp56Time(time, device_test::LocalTm(2024, 3, 5, 14, 30, 7));
             return iec104::BuildCommand(o, 2, 3, iec104::C_CS_NA_1, iec104::kCauseActivation, sizes, 1, time, 7);
         }),
         Hex("68 14 04 00 06 00 67 01 06 00 01 00 00 00 00 58 1B 1E 0E 05 03 18")},
        {"general interrogation, short address fields", Built([](BYTE* o) {
             const BYTE qoi = iec104::kStationInterrogation;
             return iec104::BuildCommand(o, 0, 0, iec104::C_IC_NA_1, iec104::kCauseActivation,
                                         iec104::AsduSizes::From(1, 1, 2), 1, &qoi, 1);
         }),
         Hex("68 0B 00 00 00 00 64 01 06 01 00 00 14")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.built, c.expected);
    }
    // A byte count of registers is taken modulo 256.
    std::vector<BYTE> many(7 + 400);
    modbus::BuildWriteRegisters(many.data(), 1, 0, 200, nullptr, 0);
    EXPECT_EQ(many[6], 144);
}

// What the serial master, its TCP client and their transports make of a reply unit or frame.
TEST(Framing, MasterSideReplies)
{
    using namespace modbus;
    auto rtu = [](const char* hex) {
        std::vector<BYTE> v = Hex(hex);
        const WORD crc = Crc16(v.data(), int(v.size()));
        v.push_back(BYTE(crc & 0xFF));
        v.push_back(BYTE(crc >> 8));
        return v;
    };
    const std::vector<BYTE> request = Hex("01 06 00 09 00 01");
    struct Case {
        const char* what;
        std::function<ParsedReply()> parse;
        FrameStatus status;
        int exceptionCode = 0;
    } cases[] = {
        {"read reply", [] { return ParseMasterReply(Hex("01 01 02 CD 01").data(), 5, 1, 1, 2); }, FrameStatus::Complete},
        // The transport hands back as many bytes as it expected: the byte count is not examined.
        {"read reply with a wrong count", [] { return ParseMasterReply(Hex("01 03 09 12 34").data(), 5, 1, 3, 2); },
         FrameStatus::Complete},
        {"reply of another slave", [] { return ParseMasterReply(Hex("02 02 01 00").data(), 4, 1, 2, 1); },
         FrameStatus::ForeignStation},
        {"exception", [] { return ParseMasterReply(Hex("01 83 02 00 00").data(), 5, 1, 3, 2); },
         FrameStatus::Exception, 2},
        {"too few bytes", [] { return ParseMasterReply(Hex("01 03 02 12").data(), 4, 1, 3, 2); }, FrameStatus::NeedMore},
        {"write echo",
         [&] { return ReplyOf(ParseEchoReply(Hex("01 06 00 09 00 01").data(), 6, request.data(), 6)); },
         FrameStatus::Complete},
        {"echo of another value",
         [&] { return ReplyOf(ParseEchoReply(Hex("01 06 00 09 00 02").data(), 6, request.data(), 6)); },
         FrameStatus::WrongFunction},
        // The serial transport's own checks.
        {"RTU transaction", [&] {
             std::vector<BYTE> rx = rtu("01 03 04 12 34 AB CD");
             rx.resize(512);
             int length = 0, code = 0;
             const FrameStatus s = CheckRtuTransaction(rx.data(), 9, 512, 7, length, code);
             return length == 7 ? ReplyOf(s) : ReplyOf(FrameStatus::BadLength);
         },
         FrameStatus::Complete},
        {"RTU transaction, exception", [&] {
             std::vector<BYTE> rx = rtu("01 83 02");
             rx.resize(512);
             int length = 0, code = 0;
             ParsedReply r = ReplyOf(CheckRtuTransaction(rx.data(), 5, 512, 7, length, code));
             r.exceptionCode = code;
             return r;
         },
         FrameStatus::Exception, 2},
        {"RTU transaction, exception with a bad CRC", [] {
             std::vector<BYTE> rx = Hex("01 83 02 00 00");
             rx.resize(512);
             int length = 0, code = 0;
             return ReplyOf(CheckRtuTransaction(rx.data(), 5, 512, 7, length, code));
         },
         FrameStatus::BadCheck},
        {"RTU transaction longer than its buffer", [&] {
             std::vector<BYTE> rx = rtu("01 03 04 12 34 AB CD");
             int length = 0, code = 0;
             return ReplyOf(CheckRtuTransaction(rx.data(), 9, 9, 600, length, code));
         },
         FrameStatus::BadCheck},
        {"ASCII transaction", [] {
             int code = 0;
             return ReplyOf(CheckAsciiTransaction(Text(":0103041234ABCD3A\r\n").data(), 19, code));
         },
         FrameStatus::Complete},
        {"ASCII transaction in lower case", [] {
             int code = 0;
             return ReplyOf(CheckAsciiTransaction(Text(":0103041234abcd3a\r\n").data(), 19, code));
         },
         FrameStatus::BadCheck},
        // The TCP client's frames.
        {"client reply, mode 0", [] { return ParseClientTcpReply(Hex("F5 5F 00 00 00 07 01 03 04 00 01 00 02").data(), 13, 0); },
         FrameStatus::Complete},
        {"client reply of another transaction, mode 0",
         [] { return ParseClientTcpReply(Hex("00 01 00 00 00 07 01 03 04 00 01 00 02").data(), 13, 0); },
         FrameStatus::ForeignStation},
        {"client reply, mode 12",
         [] { return ParseClientTcpReply(Hex("00 01 00 00 00 09 01 03 04 00 01 00 02 2A 32").data(), 15, 12); },
         FrameStatus::Complete},
        {"client reply with a bad CRC, mode 12",
         [] { return ParseClientTcpReply(Hex("00 01 00 00 00 09 01 03 04 00 01 00 02 2A 33").data(), 15, 12); },
         FrameStatus::BadCheck},
        {"client reply whose length says less",
         [] { return ParseClientTcpReply(Hex("F5 5F 00 00 00 05 01 03 04 00 01 00 02").data(), 13, 0); },
         FrameStatus::BadLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedReply r = c.parse();
        EXPECT_STREQ(FrameStatusName(r.status), FrameStatusName(c.status));
        EXPECT_EQ(r.exceptionCode, c.exceptionCode);
    }
}

TEST(Framing, Iec104Apdus)
{
    const iec104::AsduSizes sizes;
    struct Case {
        const char* what;
        const char* bytes;
        FrameStatus status;
        int frameLength;
    } cases[] = {
        {"U frame", "68 04 0B 00 00 00", FrameStatus::Complete, 6},
        {"I frame", "68 12 00 00 02 00 0D 01 03 00 01 00 01 40 00 00 00 48 41 00", FrameStatus::Complete, 20},
        {"I frame still coming", "68 12 00 00 02 00 0D 01 03 00 01 00 01 40", FrameStatus::NeedMore, 0},
        {"start octet alone", "68", FrameStatus::NeedMore, 0},
        {"length octet no APDU has", "68 FF 01 02 03", FrameStatus::BadLength, 0},
        {"length octet below a control field", "68 02 00 00", FrameStatus::BadLength, 0},
        {"object count the length disagrees with", "68 0E 08 00 00 00 01 7F 03 00 01 00 08 00 00 0A",
         FrameStatus::BadLength, 0},
        {"known type ending before its qualifier", "68 05 00 00 00 00 01", FrameStatus::BadLength, 0},
        {"unknown type is taken as it stands", "68 0E 0A 00 00 00 2D 01 03 00 01 00 01 00 00 01",
         FrameStatus::Complete, 16},
        {"no start octet", "FF 04 0B 00 00 00", FrameStatus::NotAFrame, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> b = Hex(c.bytes);
        const iec104::Apdu a = iec104::ParseApdu(b.data(), int(b.size()), sizes);
        EXPECT_STREQ(FrameStatusName(a.status), FrameStatusName(c.status));
        EXPECT_EQ(a.frameLength, c.frameLength);
    }
    // The short float 12.5 at object address 0x4001, with its quality octet.
    const std::vector<BYTE> frame = Hex("68 12 00 00 02 00 0D 01 03 00 01 00 01 40 00 00 00 48 41 00");
    EXPECT_EQ(iec104::SendSequenceOf(frame.data()), 0) << "its N(S); the station answers with V(R) 1";
    EXPECT_EQ(iec104::CommonAddressOf(frame.data(), 20, sizes), 1);
    std::vector<std::pair<int, std::vector<BYTE>>> objects;
    iec104::ForEachObject(frame.data(), 20, sizes, iec104::ElementLength(frame[6]),
                          [&](int a, const BYTE* e) { objects.push_back({a, std::vector<BYTE>(e, e + 5)}); });
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].first, 0x4001);
    EXPECT_EQ(objects[0].second, Hex("00 00 48 41 00"));
    EXPECT_EQ(iec104::FindStart(Hex("FF EE 68 04").data(), 4), 2);
}
