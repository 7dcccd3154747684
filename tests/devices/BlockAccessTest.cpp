// Block references, block images and the device's block choice.
#include "devices/core/CHMIChannelManager.h"
#include "devices/drivers/DriverTable.h"
#include "devices/drivers/CHMIVirDevice.h"

#include <gtest/gtest.h>

namespace {

// Blocks are named here because the manager finds them by name; the caller may use the returned
// pointer while the device still holds the block.
CHMIDataBlock* AddBlock(CDevice& device, const char* name, int start, int length)
{
    auto block = std::make_unique<CHMIDataBlock>();
    block->m_strName = name;
    block->m_nStart = start;
    block->m_nLength = length;
    return device.AddBlock(std::move(block));
}

// Two channels; DB1 exists twice (device A first, device C last), DB2 once.
struct Fixture {
    // The manager owns the channels, they own their devices, and those own the blocks. The raw
    // pointers below stay usable because moving a unique_ptr does not move the object behind it.
    CHMIChannelManager manager;
    CDevice* a = nullptr;
    CDevice* c = nullptr;
    CHMIDataBlock* db1First = nullptr;
    CHMIDataBlock* db1Last = nullptr;
    CHMIDataBlock* db2 = nullptr;

    Fixture()
    {
        auto ch1 = std::make_unique<CChannel>();
        auto devA = std::make_unique<CDevice>();
        db1First = AddBlock(*devA, "DB1", 100, 20);
        db2 = AddBlock(*devA, "DB2", 0, 8);
        // Taken before the move on the next line, which leaves devA empty.
        a = devA.get();
        ch1->m_devices.push_back(std::move(devA));
        auto ch2 = std::make_unique<CChannel>();
        auto devC = std::make_unique<CDevice>();
        db1Last = AddBlock(*devC, "DB1", 7, 20);
        c = devC.get();
        ch2->m_devices.push_back(std::move(devC));
        // The order matters: the tests tell the first DB1 from the last by the order in which the
        // channels are added.
        manager.AddChannel(std::move(ch1));
        manager.AddChannel(std::move(ch2));
    }
};

}  // namespace

// Only the last DB1 gets data, so the successful reads also prove which of the two blocks is used.
// The number in brackets is an offset into the image and not an address: although this block
// starts at 7, "DB1[10]" reads m_data[10]. That byte is 0x08, so bit 3 is 1 and bit 2 is 0.
TEST(BlockAccess, ReadBlockBitCases)
{
    Fixture f;
    f.db1Last->m_data[10] = 0x08;
    f.db1Last->m_data[0] = 0x01;
    f.db1Last->m_bValid = 1;
    struct Case {
        const char* reference;
        int bit;
        BOOL ok;
        int value;  // the value after the call; 42 is what the caller put there
    } cases[] = {
        {"DB1[10]", 3, TRUE, 1},
        {"DB1[10]", 2, TRUE, 0},
        {"DB1[10]", 35, TRUE, 1},    // 35 mod 32 is 3
        {"DB1[10]", 9, FALSE, 42},   // bits 8 to 31 name no bit of a byte
        {"DB1[10]", -1, FALSE, 42},
        {"DB1", 0, TRUE, 1},         // no bracket: index 0
        {"DB1[ +10]", 3, TRUE, 1},   // leading blanks and sign
        {"DB1[10x]", 3, TRUE, 1},
        {"DB1[70000]", 0, FALSE, 42},
        {"DB1[-1]", 0, FALSE, 42},
        {"db1[10]", 3, FALSE, 42},   // names compare with case
        {"DB9[0]", 0, FALSE, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reference) + " bit " + std::to_string(c.bit));
        // Reset for each case, so a failing call that wrote to the output would be noticed.
        int value = 42;
        EXPECT_EQ(f.manager.ReadBlockBit(c.reference, c.bit, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
    // A block without fresh data reads as a failure although its image holds bytes.
    f.db1Last->m_bValid = 0;
    int value = 42;
    EXPECT_FALSE(f.manager.ReadBlockBit("DB1[10]", 3, value));
    EXPECT_EQ(value, 42);
}

// The pointer comes with the number of bytes left to the end of the 65536-byte image, not of the
// block's 20-byte length: 65536 - 10 = 65526 at index 10, and 1 at the last index 65535. It is
// handed out although the block is not valid yet, so callers must ask IsBlockValid separately.
TEST(BlockAccess, ValuePointerAndValidity)
{
    Fixture f;
    f.db1Last->m_strDataType = "2bit_int";
    CString type;
    int available = 0;
    EXPECT_EQ(f.manager.GetBlockValuePtr("DB1[10]", type, available), f.db1Last->m_data + 10);
    EXPECT_EQ(type, "2bit_int");
    EXPECT_EQ(available, 65526);
    EXPECT_EQ(f.manager.GetBlockValuePtr("DB1[65535]", type, available), f.db1Last->m_data + 65535);
    EXPECT_EQ(available, 1);
    // Unlike ReadBlockBit, which takes a missing bracket as index 0, this call gives no pointer
    // for a bare name.
    EXPECT_EQ(f.manager.GetBlockValuePtr("DB1", type), nullptr);  // looks for the empty name
    EXPECT_EQ(f.manager.GetBlockValuePtr("DB1[65536]", type), nullptr);
    EXPECT_EQ(f.manager.GetBlockValuePtr("DB1[-1]", type), nullptr);
    EXPECT_EQ(f.manager.GetBlockValuePtr("DB9[0]", type), nullptr);

    // Validity looks at the block alone, whatever the index.
    EXPECT_FALSE(f.manager.IsBlockValid("DB1[70000]"));
    f.db1Last->m_bValid = 1;
    EXPECT_TRUE(f.manager.IsBlockValid("DB1[70000]"));
    EXPECT_TRUE(f.manager.IsBlockValid("DB1"));
    EXPECT_FALSE(f.manager.IsBlockValid("DB2[0]"));
    EXPECT_FALSE(f.manager.IsBlockValid("Nothing"));
}

// With a name used twice, the start address comes from the block entered last, while FindBlock and
// FindDeviceOfBlock return the first. Code that mixes these calls can therefore be dealing with
// two different blocks.
TEST(BlockAccess, DuplicateNamesAndLookups)
{
    Fixture f;
    EXPECT_EQ(f.manager.GetBlockStart("DB1"), 7);        // the block entered last
    EXPECT_EQ(f.manager.FindDeviceOfBlock("DB1"), f.a);  // the device of the first
    EXPECT_EQ(f.manager.FindBlock("DB1"), f.db1First);
    EXPECT_EQ(f.manager.GetBlockStart("none"), -1);
    EXPECT_EQ(f.manager.GetBlockLength("DB2"), 8);
    // The old entry shows that the list is replaced and not appended to. Names come in channel and
    // device order, duplicates included.
    std::vector<CString> names{"stale"};
    f.manager.GetBlockNames(names);
    EXPECT_EQ(names, (std::vector<CString>{"DB1", "DB2", "DB1"}));

    // Removing the first DB1 must leave the map on the remaining one.
    EXPECT_TRUE(f.manager.RemoveBlock("DB1"));
    EXPECT_EQ(f.manager.FindBlock("DB1"), f.db1Last);
    EXPECT_EQ(f.manager.GetBlockStart("DB1"), 7);
    // Each call removes one block, so the second DB1 needs a second call and the third finds
    // nothing.
    EXPECT_TRUE(f.manager.RemoveBlock("DB1"));
    EXPECT_FALSE(f.manager.RemoveBlock("DB1"));
    EXPECT_EQ(f.manager.GetBlockStart("DB1"), -1);
}

// After a reset a block can still count as valid while its image holds zeros, so validity alone
// does not tell that the bytes came from a device.
TEST(BlockAccess, ResetAllDevicesClearsImagesNotValidity)
{
    Fixture f;
    f.db2->m_data[3] = 9;
    f.db2->m_bValid = 1;
    f.manager.ResetAllDevices();
    EXPECT_EQ(f.db2->m_data[3], 0);
    EXPECT_EQ(f.db2->m_bValid, 1);
}

TEST(DataBlock, CopiesThatDoNotFitChangeNothing)
{
    CHMIDataBlock block;
    block.m_nLength = 10;
    const BYTE bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Twelve bytes do not fit a length of 10, and the copy is refused as a whole instead of being
    // cut short.
    block.SetData(bytes, 12);
    EXPECT_FALSE(block.IsValid());
    block.SetData(bytes, 10);
    EXPECT_TRUE(block.IsValid());
    EXPECT_EQ(block.m_data[9], 10);
    EXPECT_EQ(block.m_data[10], 0);

    struct Case {
        // The end, offset plus count, may reach the length but not pass it: 8 + 2 = 10 is stored,
        // 8 + 3 = 11 is not. An empty copy at offset 10 counts as stored and makes the block
        // valid. With offset 0x7FFFFFFF the sum would overflow an int, so the check must not
        // depend on it.
        int offset, count;
        bool stored;
    } cases[] = {{0, 10, true}, {8, 2, true}, {8, 3, false}, {-1, 1, false}, {10, 0, true}, {0x7FFFFFFF, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.count));
        CHMIDataBlock b;
        b.m_nLength = 10;
        b.SetDataAt(c.offset, bytes, c.count);
        EXPECT_EQ(b.IsValid(), c.stored ? TRUE : FALSE);
    }
    // Offsets are checked against the image too, not only the block length.
    CHMIDataBlock big;
    big.m_nLength = 70000;
    // 65535 + 2 passes the 65536-byte image, although the block length of 70000 would allow it.
    big.SetDataAt(65535, bytes, 2);
    EXPECT_FALSE(big.IsValid());
}

// The index moves on before a block is picked, so the first call on a new device gives B and A
// comes only after the end of the list. An empty device answers false and has no current block.
TEST(DataBlock, NextBlockGoesRoundFromTheSecond)
{
    CDevice device;
    EXPECT_FALSE(device.NextBlock());
    EXPECT_EQ(device.m_pCurBlock, nullptr);
    AddBlock(device, "A", 0, 1);
    AddBlock(device, "B", 0, 1);
    AddBlock(device, "C", 0, 1);
    std::string order;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(device.NextBlock());
        order += device.m_pCurBlock->m_strName.GetString();
    }
    EXPECT_EQ(order, "BCAB");
    // A stored index outside the list comes back inside it.
    device.m_nCurBlock = -7;
    // Which block comes next is left open; the test asks only that there is one.
    ASSERT_TRUE(device.NextBlock());
    EXPECT_NE(device.m_pCurBlock, nullptr);
}

// Going offline takes away the validity but keeps the last values, and the next full copy makes
// the block valid again.
TEST(DataBlock, OfflineMarksInvalidKeepsImage)
{
    CDevice device;
    CHMIDataBlock* b = AddBlock(device, "A", 0, 4);
    const BYTE bytes[4] = {1, 2, 3, 4};
    b->SetData(bytes, 4);
    device.SetOffline();
    EXPECT_FALSE(b->IsValid());
    EXPECT_EQ(b->m_data[3], 4);
    b->SetData(bytes, 4);
    EXPECT_TRUE(b->IsValid());
}

TEST(DriverRegistry, StandardTableAndReplacement)
{
    // The registry is shared by the whole test program, so it is emptied before the count is
    // checked and again at the end, to leave no replaced driver to later tests.
    ClearDriverRegistry();
    RegisterStandardDevices();
    const auto& list = GetDriverList();
    // An assertion that stops the test, since the fixed positions below would otherwise read past
    // a shorter list.
    ASSERT_EQ(list.size(), 37u);
    EXPECT_EQ(list[0].m_strDriver, "Modbus_ASCII");
    EXPECT_EQ(list[0].m_nMakerProtocol, 0);
    EXPECT_EQ(list[0].m_nAltFraming, 1);
    EXPECT_EQ(list[16].m_strDriver, "FX_FX2c");
    EXPECT_EQ(list[16].m_nMakerProtocol, 1);
    // The closing bracket belongs to the registered name and must be kept when comparing.
    EXPECT_EQ(list[15].m_strDriver, "Modbus_ASCII_RTU_TCP/IP)");
    EXPECT_EQ(list[36].m_strGroup, "SIEMENS");
    EXPECT_STREQ(FindDriverClass("IEC101")->m_lpszClassName, "CHMIIec104Device");
    EXPECT_STREQ(FindDriverClass("FX2n")->m_lpszClassName, "CHMIFXDevice");

    // Registering a known name again adds a 38th entry instead of overwriting the old one, and the
    // lookup then returns the newer class.
    RegisterDeviceType(0, 0, "X", "FX2n", RUNTIME_CLASS(CHMIVirDevice));
    EXPECT_EQ(GetDriverList().size(), 38u);
    EXPECT_EQ(FindDriverClass("FX2n"), RUNTIME_CLASS(CHMIVirDevice));
    // A class that is not a device is not registered.
    RegisterDeviceType(0, 0, "X", "Block", RUNTIME_CLASS(CHMIDataBlock));
    EXPECT_EQ(GetDriverList().size(), 38u);
    EXPECT_EQ(FindDriverClass("Block"), nullptr);
    ClearDriverRegistry();
}
