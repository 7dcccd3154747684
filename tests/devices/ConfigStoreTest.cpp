// The stored form of the device configuration: hand-built streams in, the same bytes out.
#include "StreamBuilder.h"

#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMISerial.h"
#include "devices/core/CHMISocketChannel.h"
#include "devices/modbus/CHMILocalModbus.h"
#include "devices/drivers/CHMIFXDevice.h"
#include "devices/drivers/CHMIIec104Device.h"
#include "devices/drivers/CHMIModbusRtuDevice.h"
#include "devices/drivers/CHMIModbusTCPDevice.h"
#include "devices/drivers/CHMIOmronPlcDevice.h"
#include "devices/drivers/CHMIPPIDevice.h"
#include "devices/drivers/CHMIPanasonicDevice.h"
#include "devices/drivers/CHMIVirDevice.h"

#include <gtest/gtest.h>

namespace {

// Filled by position from braces: area first, then the block's name, then length and start. Area
// and name are both strings, so swapping them still compiles and only shows up in the loaded
// fields.
struct BlockSpec {
    std::string area, name;
    int length, start;
};

// The device record, field by field as the device format lays it out.
void DeviceRecord(StreamBuilder& s, const std::string& name, const std::string& type, int station,
                  const std::vector<std::string>& areas, const std::vector<BlockSpec>& blocks)
{
    // The constants are pinned by the load test: 3, 10, 7, 9 and 2 come back as m_nParam2,
    // m_nParam3, m_nParam1, m_nParam5 and m_nFailCount. Changing one here means changing the
    // expectation there.
    s.I32(1).Str(name).Str("param").Str(type).I32(station).I32(3).I32(10).Str("p3").I32(1).Str("p2").I32(7)
        .I32(1).I32(9).I32(0).I32(0).I32(2);
    // Each list is preceded by its own count, so an empty area list still takes up four bytes with
    // the value 0.
    s.I32(int(areas.size()));
    for (const auto& a : areas)
        s.Str(a);
    s.I32(int(blocks.size()));
    for (const auto& b : blocks)
        s.Str(b.area).Str(b.name).I32(b.length).I32(b.start);
}

// The channel record up to its device count.
void ChannelHead(StreamBuilder& s, const std::string& type, const std::string& name, int devices, int period)
{
    // After the two strings come an integer 1, then four run-state fields (open flag, current
    // device, transmit and receive length), two more zeros, the period and the device count. The
    // run-state fields must be 0 here: loading resets them, so another value would not survive a
    // save and the byte comparisons would fail.
    s.I32(1).Str(type).Str(name).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(period).I32(devices);
}

// Two channels: a serial line with two Modbus RTU devices, and a TCP client with an
// IEC 60870-5-104 station; the class of the second RTU device is a back reference.
std::vector<BYTE> SampleProject()
{
    // Classes and objects share one counter that starts at 1, and an object takes its number
    // before its contents are read. Channel 2 therefore comes before its devices 4 and 5. Adding
    // an object or a new class earlier in the stream shifts the later numbers, and OldClass(3) has
    // to follow.
    StreamBuilder s;
    s.I32(2);
    s.NewClass("CHMISerial");  // class 1, object 2
    ChannelHead(s, "Serial", "Port Link", 2, 500);
    s.NewClass("CHMIModbusRtuDevice");  // class 3, object 4
    DeviceRecord(s, "PLC1", "Modbus_RTU", 1, {"Coil Status", "Holding Register"},
                 {{"Holding Register", "DB1", 20, 0}, {"Coil Status", "C1", 2, 1}});
    // The class name is written only at its first use; this device names class 3 by number and
    // takes the next object number, 5.
    s.OldClass(3);  // object 5
    DeviceRecord(s, "PLC2", "Modbus_RTU", 2, {}, {{"Input Registers", "IR2", 8, 100}});
    // The tail of the common channel record follows the last device, not the channel head. The
    // fields of the derived channel class come after it: port, then one byte each for baud index,
    // bits index, parity and stop bits.
    s.I32(100).Str("");
    s.Str("/dev/ttyUSB0").U8(5).U8(2).U8(3).U8(2);
    s.NewClass("CHMISocketChannel");  // class 6, object 7
    ChannelHead(s, "TCP/IP", "TCP Link", 1, 1000);
    s.NewClass("CHMIIec104Device");  // class 8, object 9
    DeviceRecord(s, "RTU104", "IEC104", 1, {"YC", "YX", "DD"}, {{"YC", "YC1", 64, 1}});
    // Thirteen integers that only this device class adds, placed straight after its block list.
    // They belong to the device, so they must precede the channel's own tail.
    s.I32(1).I32(2).I32(2).I32(30).I32(15).I32(10).I32(20).I32(1).I32(0).I32(1).I32(60).I32(900).I32(300);
    s.I32(100).Str("x");
    s.Str("10.0.0.7").I32(2404).I32(0).I32(1).Str("10.0.0.8").I32(2405);
    return s.b;
}

}  // namespace

TEST(DeviceConfigStore, HandBuiltProjectLoadsEveryField)
{
    CHMIChannelManager manager;
    LoadFrom(SampleProject(), manager);
    ASSERT_EQ(manager.m_channels.size(), 2u);

    auto* serial = dynamic_cast<CHMISerial*>(manager.m_channels[0].get());
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->m_strTypeName, "Serial");
    EXPECT_EQ(serial->m_strPort, "/dev/ttyUSB0");
    EXPECT_EQ(serial->m_nBaudIndex, 5);
    EXPECT_EQ(serial->m_nBitsIndex, 2);
    EXPECT_EQ(serial->m_nParity, 3);
    EXPECT_EQ(serial->m_nStopBits, 2);
    ASSERT_EQ(serial->m_devices.size(), 2u);
    const CDevice& plc1 = *serial->m_devices[0];
    // The first device is built from the class name and the second from the back reference; both
    // have to come out as the same class.
    EXPECT_TRUE(plc1.IsKindOf(RUNTIME_CLASS(CHMIModbusRtuDevice)));
    EXPECT_EQ(plc1.m_strName, "PLC1");
    EXPECT_EQ(plc1.m_strParam, "param");
    EXPECT_EQ(plc1.m_strTypeName, "Modbus_RTU");
    EXPECT_EQ(plc1.m_nStation, 1);
    EXPECT_EQ(plc1.m_nParam2, 3);
    EXPECT_EQ(plc1.m_nParam3, 10);
    EXPECT_EQ(plc1.m_strParam3, "p3");
    EXPECT_EQ(plc1.m_strParam2, "p2");
    EXPECT_EQ(plc1.m_nParam1, 7);
    EXPECT_EQ(plc1.m_nParam5, 9);
    EXPECT_EQ(plc1.m_nFailCount, 2);
    // The stored area list replaces the one the constructor made.
    ASSERT_EQ(plc1.m_areas.size(), 2u);
    EXPECT_EQ(plc1.m_areas[1], "Holding Register");
    ASSERT_EQ(plc1.m_blocks.size(), 2u);
    EXPECT_EQ(plc1.m_blocks[0]->m_strName, "DB1");
    EXPECT_EQ(plc1.m_blocks[0]->m_strArea, "Holding Register");
    EXPECT_EQ(plc1.m_blocks[0]->m_nLength, 20);
    EXPECT_EQ(plc1.m_blocks[0]->m_nStart, 0);
    // A block inside a device record has just four fields and no validity flag, so a loaded block
    // starts out invalid.
    EXPECT_EQ(plc1.m_blocks[0]->m_bValid, 0);
    EXPECT_TRUE(serial->m_devices[1]->IsKindOf(RUNTIME_CLASS(CHMIModbusRtuDevice)));
    EXPECT_EQ(serial->m_devices[1]->m_nStation, 2);

    auto* tcp = dynamic_cast<CHMISocketChannel*>(manager.m_channels[1].get());
    ASSERT_NE(tcp, nullptr);
    EXPECT_EQ(tcp->m_nPeriod, 1000);
    EXPECT_EQ(tcp->m_strSetting, "x");
    EXPECT_EQ(tcp->m_strAddress, "10.0.0.7");
    EXPECT_EQ(tcp->m_nPort, 2404);
    EXPECT_EQ(tcp->m_bUseBackup, 1);
    EXPECT_EQ(tcp->m_strBackupAddress, "10.0.0.8");
    EXPECT_EQ(tcp->m_nBackupPort, 2405);
    // at(0) throws if the TCP channel came back without devices, where an index would read past
    // the list.
    auto* iec = dynamic_cast<CHMIIec104Device*>(tcp->m_devices.at(0).get());
    ASSERT_NE(iec, nullptr);
    EXPECT_EQ(iec->m_nCotSize, 1);
    EXPECT_EQ(iec->m_nT3, 20);
    EXPECT_EQ(iec->m_bCiEnabled, 0);
    EXPECT_EQ(iec->m_bClockSyncEnabled, 1);
    EXPECT_EQ(iec->m_nClockSyncPeriod, 300);

    // Every block is reachable by name after a load.
    EXPECT_EQ(manager.GetBlockStart("IR2"), 100);
    // The block name leads to the very device object owned by the second channel, so the lookup
    // has to cover all channels and not just the first.
    EXPECT_EQ(manager.FindDeviceOfBlock("YC1"), iec);
}

// Comparing bytes also covers the fields that the load test doesn't look at, and the object
// numbering: the second RTU device must again be saved as a reference to class 3. The second load
// shows that the saved stream is itself a full, readable configuration.
TEST(DeviceConfigStore, SaveGivesBackTheLoadedBytes)
{
    const std::vector<BYTE> original = SampleProject();
    CHMIChannelManager first;
    LoadFrom(original, first);
    const std::vector<BYTE> saved = StoreOf(first);
    EXPECT_EQ(saved, original);
    CHMIChannelManager second;
    LoadFrom(saved, second);
    EXPECT_EQ(StoreOf(second), original);
}

// Every device class a channel can name loads from its class record and keeps its kind.
TEST(DeviceConfigStore, EveryDeviceClassRoundTrips)
{
    // These classes all share the plain device record. The IEC 60870-5-104 device adds integers of
    // its own and would not fit the stream built below; SampleProject covers it.
    const char* classes[] = {"CHMIModbusRtuDevice", "CHMIModbusTCPDevice", "CHMIFXDevice",     "CHMIPPIDevice",
                             "CHMIPanasonicDevice", "CHMIOmronPlcDevice",  "CHMIVirDevice",    "CDevice"};
    for (const char* cls : classes) {
        SCOPED_TRACE(cls);
        StreamBuilder s;
        // A plain CChannel has no fields after the common tail, so the stream ends with the 100
        // and the setting string.
        s.I32(1).NewClass("CChannel");
        ChannelHead(s, "", "", 1, 500);
        s.NewClass(cls);
        DeviceRecord(s, "D", "T", 4, {"A"}, {{"A", "B", 4, 2}});
        s.I32(100).Str("");
        CHMIChannelManager manager;
        LoadFrom(s.b, manager);
        ASSERT_EQ(manager.m_channels.size(), 1u);
        ASSERT_EQ(manager.m_channels[0]->m_devices.size(), 1u);
        // The exact class name is compared because IsKindOf would also accept a derived class.
        EXPECT_STREQ(manager.m_channels[0]->m_devices[0]->GetRuntimeClass()->m_lpszClassName, cls);
        EXPECT_EQ(StoreOf(manager), s.b);
    }
}

// Run state describes a line that is open now, which a freshly loaded channel is not. Taken as
// stored, index 5 would point past an empty device list, and the lengths 99999 and -3 would be
// used on the buffers.
TEST(DeviceConfigStore, StoredRunStateDoesNotCarryOver)
{
    StreamBuilder s;
    s.I32(1).NewClass("CChannel");
    // open flag 1, current device 5 of none, a transmit length beyond the buffer
    s.I32(1).Str("").Str("").I32(1).I32(1).I32(5).I32(99999).I32(-3).I32(0).I32(0).I32(0).I32(0);
    s.I32(100).Str("");
    CHMIChannelManager manager;
    LoadFrom(s.b, manager);
    const CChannel& channel = *manager.m_channels.at(0);
    EXPECT_EQ(channel.m_bOpen, 0);
    EXPECT_EQ(channel.m_nCurDevice, 0);
    EXPECT_EQ(channel.m_nTxLength, 0);
    EXPECT_EQ(channel.m_nRxLength, 0);
    // A stored period of 0 is kept for the file but polls as the default.
    EXPECT_EQ(channel.m_nPeriod, 0);
    // The stored 0 stays in m_nPeriod, so a save can write it back, while the effective value is
    // worked out on request.
    EXPECT_EQ(channel.EffectivePeriod(), 500);
}

// The last bytes of the stream belong to a required field, so no shorter prefix is a complete
// configuration. The loop starts at 0, where even the channel count is absent, and stops one byte
// short of the full length.
TEST(DeviceConfigStore, TruncatedStreamFailsAtEveryCut)
{
    const std::vector<BYTE> full = SampleProject();
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::vector<BYTE> part(full.begin(), full.begin() + long(cut));
        CHMIChannelManager manager;
        try {
            LoadFrom(part, manager);
            // Reached only if the load returned normally. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "a stream cut at " << cut << " loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
        // What was read before the failure is consistent: every mapped block belongs to a
        // channel of the list.
        for (const auto& [name, block] : manager.m_blockMap)
            EXPECT_EQ(manager.FindBlock(name), block);
    }
}

TEST(DeviceConfigStore, BadRecordsFailWithTheirCause)
{
    // Each stream is well formed up to the one bad item, so the cause can only come from that
    // item.
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    };
    std::vector<Case> cases;
    {
        StreamBuilder s;
        s.I32(1).NewClass("CChannel");
        ChannelHead(s, "", "", 1, 500);
        s.NewClass("CHMINoSuchDevice");
        cases.push_back({"unknown device class", s.b, CArchiveException::badClass});
    }
    {
        StreamBuilder s;
        s.I32(1).NewClass("CChannel");
        ChannelHead(s, "", "", 1, 500);
        // The class is known and can be loaded, but it is not a device. The reader must check the
        // kind as well as the name.
        s.NewClass("CHMISerial");  // a channel where a device belongs
        cases.push_back({"channel class in the device list", s.b, CArchiveException::badClass});
    }
    {
        StreamBuilder s;
        s.I32(1).NewClass("CHMIDataBlock");
        cases.push_back({"block class in the channel list", s.b, CArchiveException::badClass});
    }
    {
        StreamBuilder s;
        s.I32(1).NewClass("CChannel");
        ChannelHead(s, "", "", -1, 500);
        cases.push_back({"negative device count", s.b, CArchiveException::badIndex});
    }
    {
        StreamBuilder s;
        s.I32(-2);
        cases.push_back({"negative channel count", s.b, CArchiveException::badIndex});
    }
    {
        StreamBuilder s;
        s.I32(1).NewClass("CChannel");
        ChannelHead(s, "", "", 1, 500);
        s.NewClass("CDevice");
        // The device record written out by hand with an empty area list: the 0 before the last
        // number is the area count, and -5 is the block count. DeviceRecord can't be used, as it
        // takes the count from the list it is given.
        s.I32(1).Str("").Str("").Str("").I32(1).I32(3).I32(10).Str("").I32(1).Str("").I32(0).I32(1).I32(0).I32(0)
            .I32(0).I32(0).I32(0).I32(-5);
        cases.push_back({"negative block count", s.b, CArchiveException::badIndex});
    }
    {
        StreamBuilder s;
        s.I32(1).NewClass("CChannel");
        ChannelHead(s, "", "", 1, 500);
        s.NewClass("CDevice");
        // a block count far beyond what the stream holds
        s.I32(1).Str("").Str("").Str("").I32(1).I32(3).I32(10).Str("").I32(1).Str("").I32(0).I32(1).I32(0).I32(0)
            .I32(0).I32(0).I32(0).I32(0x7FFFFFFF);
        // The count is positive, so the expected cause is endOfFile and not badIndex: the load has
        // to fail on reading the first block. Reserving room for 2147483647 blocks up front could
        // throw an allocation error instead, which the loop below does not catch.
        cases.push_back({"huge block count", s.b, CArchiveException::endOfFile});
    }
    {
        StreamBuilder s;
        s.I32(1).NewClass("CChannel");  // class 1, channel 2
        ChannelHead(s, "", "", 2, 500);
        s.NewClass("CDevice");  // class 3, device 4
        DeviceRecord(s, "D", "T", 1, {}, {{"A", "B", 2, 0}});
        // A bare object number stands for an object already read, here device 4. A channel owns
        // its devices, so accepting the number would give one device two owners and free it twice.
        s.U16(4);  // the same device once more
        cases.push_back({"device referenced twice", s.b, CArchiveException::badIndex});
    }
    {
        StreamBuilder s;
        s.I32(2).NewClass("CChannel");
        ChannelHead(s, "", "", 0, 500);
        s.I32(100).Str("");
        // Same rule one level up: the manager owns its channels, and number 2 is the channel just
        // read.
        s.U16(2);  // the first channel again
        cases.push_back({"channel referenced twice", s.b, CArchiveException::badIndex});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHMIChannelManager manager;
        try {
            LoadFrom(c.bytes, manager);
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << e.what();
        }
    }
}

// The blocks die with their devices, so a name left in the block map after the second load would
// lead to a freed block. A stream with zero channels must empty both containers.
TEST(DeviceConfigStore, LoadReplacesWhatWasThere)
{
    CHMIChannelManager manager;
    LoadFrom(SampleProject(), manager);
    StreamBuilder empty;
    empty.I32(0);
    LoadFrom(empty.b, manager);
    EXPECT_TRUE(manager.m_channels.empty());
    EXPECT_TRUE(manager.m_blockMap.empty());
}

// A block stored on its own has a different layout from one inside a device: the name comes before
// the area, and option byte, option text, validity and data type follow. Here the validity flag is
// stored, so 1 survives the load.
TEST(DeviceConfigStore, DataBlockOwnRecord)
{
    StreamBuilder s;
    s.Str("DB7").Str("DM").I32(30).I32(40).U8(9).Str("opt").I32(1).Str("2bit_int");
    CHMIDataBlock block;
    LoadFrom(s.b, block);
    EXPECT_EQ(block.m_strName, "DB7");
    EXPECT_EQ(block.m_strArea, "DM");
    EXPECT_EQ(block.m_nLength, 30);
    EXPECT_EQ(block.m_nStart, 40);
    EXPECT_EQ(block.m_byOption, 9);
    EXPECT_EQ(block.m_strOption, "opt");
    EXPECT_EQ(block.m_bValid, 1);
    EXPECT_EQ(block.m_strDataType, "2bit_int");
    EXPECT_EQ(StoreOf(block), s.b);
}

TEST(DeviceConfigStore, ConstructorAreasOfEachProtocol)
{
    EXPECT_EQ(CHMIModbusRtuDevice().m_areas,
              (std::vector<CString>{"Coil Status", "Input Status", "Holding Register", "Input Registers"}));
    EXPECT_EQ(CHMIModbusTCPDevice().m_areas.size(), 9u);
    EXPECT_EQ(CHMIModbusTCPDevice().m_areas[7], "Extemd Register3");
    EXPECT_EQ(CHMIModbusTCPDevice().m_strParam3, "None");
    EXPECT_EQ(CHMIFXDevice().m_areas, (std::vector<CString>{"X", "Y", "M", "S", "T", "C", "D"}));
    EXPECT_EQ(CHMIPPIDevice().m_areas.size(), 10u);
    EXPECT_EQ(CHMIPanasonicDevice().m_areas, (std::vector<CString>{"X", "Y", "R", "D"}));
    EXPECT_EQ(CHMIOmronPlcDevice().m_areas, (std::vector<CString>{"DM", "IR"}));
    EXPECT_EQ(CHMIIec104Device().m_areas, (std::vector<CString>{"YC", "YX", "DD"}));
    EXPECT_TRUE(CHMIVirDevice().m_areas.empty());
    EXPECT_EQ(CHMISocketChannel().m_strName, "TCP Link");
    EXPECT_EQ(CHMISerial().m_strName, "Port Link");
}

// The master's record: 34 bytes, in the order of its layout table.
TEST(DeviceConfigStore, LocalModbusRecord)
{
    StreamBuilder s;
    s.U16(3).I32(1).I32(250).I32(40).I32(1500).U8(4).U8(2).I32(19200).I32(1).U8(2).U8(5).U16(1).U16(7);
    // 2 bytes for the retries, 16 for four integers, 2 for port and parity, 8 for baud rate and
    // IsActive, 2 for stop bits and flow control, 4 for the last two words: 34.
    ASSERT_EQ(s.b.size(), 34u);
    CHMILocalModbus master;
    LoadFrom(s.b, master);
    EXPECT_EQ(master.wRetries, 3);
    EXPECT_EQ(master.bThrowModbusException, 1);
    EXPECT_EQ(master.dwDelay, 250u);
    EXPECT_EQ(master.dwSilentInterval, 40u);
    EXPECT_EQ(master.lTimeOut, 1500u);
    EXPECT_EQ(master.ComPort, 4);
    EXPECT_EQ(master.byParity, 2);
    EXPECT_EQ(master.BaudRate, 19200u);
    EXPECT_EQ(master.byStopBits, 2);
    EXPECT_EQ(master.byFlowControl, 5);
    EXPECT_EQ(master.wTranmitionMode, 1);
    EXPECT_EQ(master.wByteSize, 7);
    // Loading never opens the port, so storing writes IsActive 0.
    EXPECT_FALSE(master.IsPortOpen());
    std::vector<BYTE> expected = s.b;
    // IsActive starts at offset 24 (2 + 16 + 2 + 4). The stream is little-endian, so clearing that
    // one byte turns the stored 1 into 0.
    expected[24] = 0;
    EXPECT_EQ(StoreOf(master), expected);

    for (size_t cut = 0; cut < s.b.size(); ++cut) {
        CHMILocalModbus m;
        std::vector<BYTE> part(s.b.begin(), s.b.begin() + long(cut));
        EXPECT_THROW(LoadFrom(part, m), CArchiveException) << cut;
    }
}

// Storing an untouched master pins its constructor defaults in file order, among them 1 retry, a
// time-out of 1000, 9600 baud and a byte size of 8.
TEST(DeviceConfigStore, LocalModbusDefaults)
{
    CHMILocalModbus master;
    const std::vector<BYTE> bytes = StoreOf(master);
    StreamBuilder s;
    s.U16(1).I32(0).I32(0).I32(1000).I32(1000).U8(1).U8(0).I32(9600).I32(0).U8(0).U8(0).U16(0).U16(8);
    EXPECT_EQ(bytes, s.b);
}
