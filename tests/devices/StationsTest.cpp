// The serial controller protocols against station simulators on pty pairs: blocks read into
// variables of the formats the controllers store, writes where the protocol has them, and
// stations that answer wrongly, partly, too much or not at all.
#include "Stations.h"
#include "DeviceTestSupport.h"

#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMISerial.h"
#include "devices/core/DataFormat.h"
#include "devices/core/WriteDispatch.h"
#include "devices/drivers/CHMIFXDevice.h"
#include "devices/drivers/CHMIOmronPlcDevice.h"
#include "devices/drivers/CHMIPPIDevice.h"
#include "devices/drivers/CHMIPanasonicDevice.h"

#include <gtest/gtest.h>


namespace {

using device_test::VariableMap;

// One block to set up on the device. The start counts in the controller's own addresses, while the
// tests index a block by byte. With start 100 in area D, DB[10] is D105, because a D register
// holds two bytes. In area V the start is itself a byte address, so VB[2] is byte 102.
struct Block {
    const char* name;
    const char* area;
    int start, length;
};

// The values are compared exactly, without a tolerance. This works because the fractions used,
// such as 12.5, -0.75 and 100.5, have exact binary forms in a 32-bit float; a value like 0.1 would
// not survive the trip.
struct VarCase {
    const char* ref;
    const char* format;
    double expected;
};

// A serial channel on one end of the pty with one device; the station on the other end.
class Line {
public:
    // The device is filled with its blocks, moved into the channel, and the channel is moved into
    // the manager. The pty pair is a member, so it already exists when its A end is named as the
    // port; stations are given the B end.
    Line(std::unique_ptr<CDevice> device, std::initializer_list<Block> blocks)
    {
        auto channel = std::make_unique<CHMISerial>();
        channel->m_strPort = m_pty.PathA().c_str();
        channel->m_nPeriod = 20;
        for (const Block& b : blocks) {
            auto block = std::make_unique<CHMIDataBlock>();
            block->m_strName = b.name;
            block->m_strArea = b.area;
            block->m_nStart = b.start;
            block->m_nLength = b.length;
            device->AddBlock(std::move(block));
        }
        // The raw pointer has to be taken before the move on the next line, which leaves the
        // unique_ptr null.
        m_device = device.get();
        channel->m_devices.push_back(std::move(device));
        m_channel = m.AddChannel(std::move(channel));
    }
    // Members are destroyed in reverse order, so the pty pair goes before the manager. Closing the
    // channels here makes sure they let go of the port while the pair still exists.
    ~Line() { m.CloseAll(); }
    const PtyPair& Pty() const { return m_pty; }
    void Open() { m.OpenAll(); }
    // Polls until done or the time is up; every step must come back at once.
    bool Until(const std::function<bool()>& done, int ms = 5000)
    {
        return RunUntil(
            done,
            [this] {
                const auto t0 = std::chrono::steady_clock::now();
                m.PollAll();
                // Read before the sleep, so the 8 ms pause is not counted as polling time.
                const auto spent = std::chrono::steady_clock::now() - t0;
                m_slowest = std::max(m_slowest, spent);
                std::this_thread::sleep_for(std::chrono::milliseconds(8));
            },
            ms);
    }
    double Read(const char* ref, const char* format) { return device_test::ReadBlockValue(m, ref, format); }
    void ExpectVariables(std::initializer_list<VarCase> cases)
    {
        for (const VarCase& c : cases) {
            // The trace names the reference and the failure message adds the format. Both are
            // needed, as one reference can be read in two formats, like DM[0] in the Omron test.
            SCOPED_TRACE(c.ref);
            EXPECT_EQ(Read(c.ref, c.format), c.expected) << c.format;
        }
    }
    std::chrono::steady_clock::duration Slowest() const { return m_slowest; }

    CHMIChannelManager m;
    CDevice* m_device = nullptr;
    CChannel* m_channel = nullptr;

private:
    PtyPair m_pty;
    // Longest single PollAll over all Until calls on this line. It is not reset between calls, so
    // one slow step anywhere shows up in Slowest.
    std::chrono::steady_clock::duration m_slowest{};
};

// Copies the float's bits into an integer and stores them lowest byte first; the shifts give the
// same order on any host. For example 12.5 is 0x41480000 and is stored as 00 00 48 41.
void PutFloatLE(PtyStation& s, int address, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    s.SetBytes(address, {BYTE(u), BYTE(u >> 8), BYTE(u >> 16), BYTE(u >> 24)});
}
// The same with the highest byte first: -0.75 is 0xBF400000 and is stored as BF 40 00 00.
void PutFloatBE(PtyStation& s, int address, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    s.SetBytes(address, {BYTE(u >> 24), BYTE(u >> 16), BYTE(u >> 8), BYTE(u)});
}

const StationFault kFaults[] = {StationFault::BadCheck, StationFault::WrongStation, StationFault::Short,
                                StationFault::Flood, StationFault::Silent};
const char* FaultName(StationFault f)
{
    switch (f) {
    case StationFault::BadCheck: return "bad check";
    case StationFault::WrongStation: return "wrong station";
    case StationFault::Short: return "short";
    case StationFault::Flood: return "flood";
    case StationFault::Silent: return "silent";
    default: return "none";
    }
}

// Under a fault the block stays invalid while the device is asked again and again, and no
// polling step waits.
template <typename MakeLine, typename MakeStation>
void ExpectFaultsLeaveBlockInvalid(MakeLine makeLine, MakeStation makeStation, const char* block, bool hasStation)
{
    // Each fault gets a new line and a new station, so neither a valid block nor a request count
    // carries over from the one before.
    for (StationFault fault : kFaults) {
        // A protocol without station numbers has no wrong station to answer as, so this fault is
        // skipped there.
        if (fault == StationFault::WrongStation && !hasStation)
            continue;
        SCOPED_TRACE(FaultName(fault));
        auto line = makeLine();
        ASSERT_TRUE(line->Pty().Ready());
        auto station = makeStation(line->Pty().PathB());
        // Set before Start, so that even the first answer is faulty. One good answer could make
        // the block valid and spoil the check below.
        station->SetFault(fault);
        station->Start();
        line->Open();
        // A station that does not answer is asked again after the channel's silence time-out.
        const int want = fault == StationFault::Silent || fault == StationFault::Short ? 1 : 3;
        int asked = 0;
        // The count is assigned inside the condition, so asked holds the latest value even when
        // the 3 seconds run out and the check below fails.
        line->Until([&] { return (asked = station->Good()) >= want; }, 3000);
        EXPECT_GE(asked, want);
        // The condition is never met, so this polls for the whole 100 ms. An answer still on its
        // way when the count was reached gets handled before the block is checked.
        line->Until([] { return false; }, 100);
        EXPECT_FALSE(line->m.IsBlockValid(block));
        EXPECT_LT(line->Slowest(), std::chrono::milliseconds(300));
    }
}

}  // namespace

TEST(Stations, FxReadsWordsFloatsAndBitsAndWrites)
{
    auto line = std::make_unique<Line>(std::make_unique<CHMIFXDevice>(),
                                       std::initializer_list<Block>{{"DB", "D", 100, 20}, {"MB", "M", 0, 4}});
    ASSERT_TRUE(line->Pty().Ready());
    FxStation station(line->Pty().PathB());
    ASSERT_TRUE(station.Ok());
    // D registers start at 0x1000 in the station's memory with two bytes each, so D100 lies 200
    // bytes further on. Byte n of block DB is then at d100 + n.
    const int d100 = 0x1000 + 200;
    station.SetBytes(d100, {0x34, 0x12, 0xFE, 0xFF});  // D100 = 0x1234, D101 = -2 (low byte first)
    PutFloatLE(station, d100 + 4, 12.5f);               // D102/D103: a float, low word first
    // These are DB[8] and DB[9], the two halves of D104: 0x42 read as BCD gives 42, and 0x7F as a
    // plain byte gives 127.
    station.SetBytes(d100 + 8, {0x42, 0x7F});
    station.SetBytes(0x0100, {0x05});  // M0 and M2 on
    station.Start();
    line->Open();
    ASSERT_TRUE(line->Until([&] { return line->m.IsBlockValid("DB") && line->m.IsBlockValid("MB"); }));
    line->ExpectVariables({{"DB[0]", "2bit_low", 0x1234},
                           {"DB[2]", "2bit_low", -2},
                           {"DB[4]", "4bit_double1234", 12.5},
                           {"DB[8]", "BCD", 42},
                           {"DB[9]", "1bit", 127}});
    // Starts at a value no bit can have, so a read that left it untouched would not pass.
    int bit = -1;
    ASSERT_TRUE(line->m.ReadBlockBit("MB[0]", 2, bit));
    EXPECT_EQ(bit, 1);

    VariableMap vars;
    DeviceBinding word;
    word.DevName = "DB[10]";  // D105
    word.DataType = "2bit_low";
    vars.vars["Setpoint"] = word;
    DeviceBinding coil;
    coil.DevName = "MB[1]";
    // Eight relays to a byte: byte 1, bit 3 is relay 1 * 8 + 3 = 11.
    coil.DevAddr = 3;  // M11
    coil.bBit = 1;
    vars.vars["Motor"] = coil;
    WriteVarValue(line->m, vars, "Setpoint", -321);
    WriteVarValue(line->m, vars, "Motor", 1);
    ASSERT_TRUE(line->Until([&] { return line->Read("DB[10]", "2bit_low") == -321; }));
    // Looks at the station's own memory as well as the value read back. -321 is 0xFEBF as a 16-bit
    // word, so the low byte BF comes first and FE second.
    EXPECT_EQ(station.Byte(d100 + 10), 0xBF);
    EXPECT_EQ(station.Byte(d100 + 11), 0xFE);
    ASSERT_TRUE(line->Until([&] {
        int b = 0;
        return line->m.ReadBlockBit("MB[1]", 3, b) && b == 1;
    }));
    // One byte at an odd index leaves the other byte of its word alone; a float and a 32-bit
    // count go out whole.
    DeviceBinding byte;
    byte.DevName = "DB[9]";
    byte.DataType = "1bit";
    vars.vars["Byte"] = byte;
    DeviceBinding real;
    real.DevName = "DB[4]";
    real.DataType = "4bit_double1234";
    vars.vars["Real"] = real;
    DeviceBinding count;
    count.DevName = "DB[12]";
    count.DataType = "4bit_unsigned";
    vars.vars["Count"] = count;
    WriteVarValue(line->m, vars, "Byte", 99);
    WriteVarValue(line->m, vars, "Real", -7.25);
    // Above 2147483647, the largest signed 32-bit value, so the count must be handled as unsigned
    // all the way out and back.
    WriteVarValue(line->m, vars, "Count", 3000000000.0);
    ASSERT_TRUE(line->Until([&] {
        return line->Read("DB[9]", "1bit") == 99 && line->Read("DB[4]", "4bit_double1234") == -7.25 &&
               line->Read("DB[12]", "4bit_unsigned") == 3000000000.0;
    }));
    // The other half of D104, next to the byte just written, must still hold its first value.
    EXPECT_EQ(line->Read("DB[8]", "BCD"), 42);
    EXPECT_EQ(station.Rejected(), 0);
    // Closes the channel while the station still exists. Left to the end of the scope, the station
    // would be destroyed first, as it was declared later.
    line.reset();
}

TEST(Stations, FxFaultsLeaveTheBlockInvalid)
{
    ExpectFaultsLeaveBlockInvalid(
        [] { return std::make_unique<Line>(std::make_unique<CHMIFXDevice>(), std::initializer_list<Block>{{"DB", "D", 0, 8}}); },
        [](const std::string& path) { return std::make_unique<FxStation>(path); }, "DB", false);
}

TEST(Stations, PpiReadsAndWritesWordsLongsAndBits)
{
    auto device = std::make_unique<CHMIPPIDevice>();
    // Must match the number given to the simulator below.
    device->m_nStation = 2;
    auto line = std::make_unique<Line>(std::move(device),
                                       std::initializer_list<Block>{{"VB", "V", 100, 8}, {"QB", "Q", 0, 2}});
    ASSERT_TRUE(line->Pty().Ready());
    PpiStation station(line->Pty().PathB(), 2);
    ASSERT_TRUE(station.Ok());
    station.SetBytes(100, {0xFB, 0x2E});  // -1234, high byte first
    PutFloatBE(station, 102, -0.75f);
    station.SetBytes(106, {200, 0x59});
    // Output bit 0 is on from the start, so the later write to bit 3 can show that it leaves its
    // neighbour alone.
    station.SetBytes(0xC000, {0x01});
    station.Start();
    line->Open();
    ASSERT_TRUE(line->Until([&] { return line->m.IsBlockValid("VB") && line->m.IsBlockValid("QB"); }));
    line->ExpectVariables({{"VB[0]", "2bit_int", -1234},
                           {"VB[2]", "4bit_double4321", -0.75},
                           {"VB[6]", "1bit", 200},
                           {"VB[7]", "BCD", 59}});

    VariableMap vars;
    DeviceBinding big;
    big.DevName = "VB[0]";
    big.DataType = "4bit_unsigned";
    vars.vars["Count"] = big;
    DeviceBinding out;
    out.DevName = "QB[0]";
    out.DevAddr = 3;
    out.bBit = 1;
    vars.vars["Lamp"] = out;
    // Four bytes from VB[0] also cover the first half of the float at VB[2]: 70000 is 0x00011170,
    // stored as 00 01 11 70. That float is therefore written anew further down before it is read
    // again.
    WriteVarValue(line->m, vars, "Count", 70000);
    ASSERT_TRUE(line->Until([&] { return line->Read("VB[0]", "4bit_unsigned") == 70000; }));
    WriteVarValue(line->m, vars, "Lamp", 1);
    // 0x01 that was there plus 0x08 for bit 3 gives 0x09; 0x08 alone would mean that the write had
    // cleared bit 0.
    ASSERT_TRUE(line->Until([&] { return station.Byte(0xC000) == 0x09; }));
    ASSERT_TRUE(line->Until([&] {
        int b = 0;
        return line->m.ReadBlockBit("QB[0]", 3, b) && b == 1;
    }));
    // The same address is now bound as a two-byte signed word, so a negative value can be written
    // where the unsigned count was.
    big.DataType = "2bit_int";
    vars.vars["Count"] = big;
    WriteVarValue(line->m, vars, "Count", -2);
    ASSERT_TRUE(line->Until([&] { return line->Read("VB[0]", "2bit_int") == -2; }));
    // Writes land on the variable's own byte (not on the byte of index / 2), in its format.
    DeviceBinding real;
    // Byte address 102; halving the index would give 101, inside the word at VB[0].
    real.DevName = "VB[2]";
    real.DataType = "4bit_double4321";
    vars.vars["Flow"] = real;
    WriteVarValue(line->m, vars, "Flow", 6.5);
    ASSERT_TRUE(line->Until([&] { return line->Read("VB[2]", "4bit_double4321") == 6.5; }));
    DeviceBinding low;
    low.DevName = "VB[6]";
    low.DataType = "2bit_low";
    vars.vars["Low"] = low;
    WriteVarValue(line->m, vars, "Low", 0x1234);
    ASSERT_TRUE(line->Until([&] { return line->Read("VB[6]", "2bit_low") == 0x1234; }));
    // 0x34 in the first byte shows the low byte going first, although the other words in this
    // block are stored high byte first.
    EXPECT_EQ(station.Byte(106), 0x34);
    // The float ends at byte 105, right before the word just written at 106, and must be
    // unchanged.
    EXPECT_EQ(line->Read("VB[2]", "4bit_double4321"), 6.5);
    EXPECT_EQ(station.Rejected(), 0);
}

TEST(Stations, PpiFaultsLeaveTheBlockInvalid)
{
    ExpectFaultsLeaveBlockInvalid(
        [] {
            auto d = std::make_unique<CHMIPPIDevice>();
            d->m_nStation = 2;
            return std::make_unique<Line>(std::move(d), std::initializer_list<Block>{{"VB", "V", 0, 8}});
        },
        [](const std::string& path) { return std::make_unique<PpiStation>(path, 2); }, "VB", true);
}

TEST(Stations, PanasonicReadsWordAndRelayAreas)
{
    auto device = std::make_unique<CHMIPanasonicDevice>();
    device->m_nStation = 1;
    auto line = std::make_unique<Line>(std::move(device),
                                       std::initializer_list<Block>{{"DT", "D", 100, 8}, {"WR", "R", 2, 4}});
    ASSERT_TRUE(line->Pty().Ready());
    PanasonicStation station(line->Pty().PathB(), 1);
    ASSERT_TRUE(station.Ok());
    // Data registers start at 0x4000 in this station's memory, two bytes each, so DT100 is 200
    // bytes in.
    station.SetBytes(0x4000 + 200, {0x34, 0x12, 0x18, 0xFC});  // DT100 = 0x1234, DT101 = -1000, low byte first
    PutFloatLE(station, 0x4000 + 204, 3.25f);
    // The block starts at relay word 2, which is 4 bytes into the area at 0x2000. The first and
    // last of its four bytes are set, so both ends are checked: WR[0] is 0x81, and 0x80 in WR[3]
    // is bit 7.
    station.SetBytes(0x2000 + 4, {0x81, 0x00, 0x00, 0x80});
    station.Start();
    line->Open();
    ASSERT_TRUE(line->Until([&] { return line->m.IsBlockValid("DT") && line->m.IsBlockValid("WR"); }));
    line->ExpectVariables({{"DT[0]", "2bit_low", 0x1234},
                           {"DT[2]", "2bit_low", -1000},
                           {"DT[4]", "4bit_double1234", 3.25},
                           {"WR[0]", "1bit", 0x81}});
    int bit = -1;
    ASSERT_TRUE(line->m.ReadBlockBit("WR[3]", 7, bit));
    EXPECT_EQ(bit, 1);
    EXPECT_EQ(station.Rejected(), 0);
}

TEST(Stations, PanasonicFaultsLeaveTheBlockInvalid)
{
    ExpectFaultsLeaveBlockInvalid(
        [] {
            auto d = std::make_unique<CHMIPanasonicDevice>();
            d->m_nStation = 1;
            return std::make_unique<Line>(std::move(d), std::initializer_list<Block>{{"DT", "D", 0, 8}});
        },
        [](const std::string& path) { return std::make_unique<PanasonicStation>(path, 1); }, "DT", true);
}

TEST(Stations, OmronReadsDataMemory)
{
    auto device = std::make_unique<CHMIOmronPlcDevice>();
    device->m_nStation = 0;
    auto line = std::make_unique<Line>(std::move(device), std::initializer_list<Block>{{"DM", "DM", 100, 8}});
    ASSERT_TRUE(line->Pty().Ready());
    OmronStation station(line->Pty().PathB(), 0);
    ASSERT_TRUE(station.Ok());
    // Data memory starts at address 0 here with two bytes a word, so DM100 is at 200.
    station.SetBytes(200, {0x12, 0x34, 0xFF, 0x38});  // DM100 = 0x1234, DM101 = -200, high byte first
    PutFloatBE(station, 204, 100.5f);
    station.Start();
    line->Open();
    ASSERT_TRUE(line->Until([&] { return line->m.IsBlockValid("DM"); }));
    // DM[0] is read both signed and unsigned; the top bit of 0x1234 is clear, so the two must
    // agree. DM[2] holds 0xFF38, which gives -200 only when the sign is kept.
    line->ExpectVariables({{"DM[0]", "2bit_int", 0x1234},
                           {"DM[0]", "2bit_unsigned", 0x1234},
                           {"DM[2]", "2bit_int", -200},
                           {"DM[4]", "4bit_double4321", 100.5}});
    EXPECT_EQ(station.Rejected(), 0);
}

TEST(Stations, OmronFaultsLeaveTheBlockInvalid)
{
    // The last argument is true because this station has a number, here 0, so the wrong-station
    // fault is run as well.
    ExpectFaultsLeaveBlockInvalid(
        [] {
            auto d = std::make_unique<CHMIOmronPlcDevice>();
            d->m_nStation = 0;
            return std::make_unique<Line>(std::move(d), std::initializer_list<Block>{{"DM", "DM", 0, 8}});
        },
        [](const std::string& path) { return std::make_unique<OmronStation>(path, 0); }, "DM", true);
}
