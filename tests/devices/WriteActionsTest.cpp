// Write actions turned into queued device writes.
#include "DeviceTestSupport.h"

#include "devices/core/CHMIAction.h"
#include "platform/archive/CFile.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

namespace {

using namespace device_test;

struct Fixture {
    CHMIChannelManager manager;
    CDevice* device = nullptr;
    VariableMap variables;

    Fixture()
    {
        auto channel = std::make_unique<CChannel>();
        auto d = std::make_unique<CDevice>();
        auto block = std::make_unique<CHMIDataBlock>();
        block->m_strName = "DB1";
        block->m_nStart = 100;
        d->AddBlock(std::move(block));
        device = d.get();
        channel->m_devices.push_back(std::move(d));
        manager.AddChannel(std::move(channel));
        DeviceBinding v;
        v.DevName = "DB1[10]";
        v.DevAddr = 3;
        variables.vars["V"] = v;
    }
    CHMIActionRunner Runner() { return CHMIActionRunner(manager, variables); }
    const CHMIWriteCommand& Last() const { return *device->m_writeQueue.back(); }
};

}  // namespace

TEST(WriteActions, DigitalAddressAndValues)
{
    struct Case {
        const char* value;
        double current;
        int bit;
    } cases[] = {{"1", 0, 1}, {"0", 1, 0}, {"-1", 0.4, 1}, {"-1", 1.0, 0}, {"ON", 0, 0}, {"2", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Fixture f;
        f.variables.vars["V"].dCurValue = c.current;
        f.Runner().Execute(CHMIAction(0, "V", c.value));
        ASSERT_EQ(f.device->m_writeQueue.size(), 1u);
        EXPECT_EQ(f.Last().m_nKind, 0);
        EXPECT_EQ(f.Last().m_nAddress, 183);
        EXPECT_EQ(f.Last().m_byBit, c.bit);
        EXPECT_EQ(f.Last().m_strBlock, "DB1");
    }
}

TEST(WriteActions, AnalogScalingAndFormats)
{
    struct Case {
        const char* text;
        float offset, scale;
        const char* type;
        int word;
    } cases[] = {
        {"12.30", 10, 0.5f, "2bit_int", 5},
        {"-12.30", 10, 0.5f, "2bit_int", -45},
        {"300", 0, 1, "1bit", 44},
        {"abc", 0, 1, "2bit_int", 0},
        {"7", 0, 0, "2bit_int", -999},  // scale 0: nothing is written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture f;
        f.variables.vars["V"].fOffset = c.offset;
        f.variables.vars["V"].fScale = c.scale;
        f.variables.vars["V"].DataType = c.type;
        f.Runner().Execute(CHMIAction(1, "V", c.text));
        if (c.word == -999) {
            EXPECT_TRUE(f.device->m_writeQueue.empty());
            continue;
        }
        ASSERT_EQ(f.device->m_writeQueue.size(), 1u);
        EXPECT_EQ(f.Last().m_nKind, 1);
        EXPECT_EQ(f.Last().m_nAddress, 105);
        EXPECT_EQ(f.Last().m_nWord, c.word);
        EXPECT_EQ(f.Last().m_strDataType, c.type);
    }
}

TEST(WriteActions, FloatFormatCarriesTheUnroundedValue)
{
    Fixture f;
    f.variables.vars["V"].DataType = "4bit_double3412";
    f.variables.vars["V"].fScale = 2;
    f.Runner().Execute(CHMIAction(1, "V", "5"));
    EXPECT_FLOAT_EQ(f.Last().m_fValue, 2.5f);
    EXPECT_EQ(f.Last().m_nWord, 3);
}

TEST(WriteActions, ValueFromTimePartOrOtherVariable)
{
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_isdst = -1;
    ManualClock clock(std::chrono::system_clock::from_time_t(std::mktime(&t)));
    ScopedClock use(clock);
    Fixture f;
    f.Runner().Execute(CHMIAction(1, "V", "HOUR"));
    EXPECT_EQ(f.Last().m_nWord, 14);
    f.Runner().Execute(CHMIAction(1, "V", "year"));
    EXPECT_EQ(f.Last().m_nWord, 2024);
    DeviceBinding other;
    other.dCurValue = 7.6;
    f.variables.vars["Other"] = other;
    f.Runner().Execute(CHMIAction(1, "V", "Other"));
    EXPECT_EQ(f.Last().m_nWord, 8);
    EXPECT_EQ(f.device->m_writeQueue.size(), 3u);  // in the order asked
}

TEST(WriteActions, SplitWriteSendsHighThenLowByte)
{
    Fixture f;
    f.Runner().WriteAnalog("V", "300", TRUE);
    ASSERT_EQ(f.device->m_writeQueue.size(), 2u);
    EXPECT_EQ(f.device->m_writeQueue[0]->m_nWord, 1);
    EXPECT_EQ(f.device->m_writeQueue[0]->m_nAddress, 105);
    EXPECT_EQ(f.device->m_writeQueue[1]->m_nWord, 44);
    EXPECT_EQ(f.device->m_writeQueue[1]->m_nAddress, 106);
}

TEST(WriteActions, ActionRecordAndClone)
{
    CHMIAction action(1, "Tank", "12.5");
    action.m_nParam = 7;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        action.Serialize(ar);
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.Detach();
    const std::vector<BYTE> expected = {1, 0, 0, 0, 4, 'T', 'a', 'n', 'k', 4, '1', '2', '.', '5', 7, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    CMemFile in(bytes.data(), UINT(bytes.size()));
    CArchive ar(&in, CArchive::load);
    CHMIAction loaded;
    loaded.Serialize(ar);
    std::unique_ptr<CHMIAction> copy(loaded.Clone());
    EXPECT_EQ(copy->m_nType, 1);
    EXPECT_EQ(copy->m_strVarName, "Tank");
    EXPECT_EQ(copy->m_strValue, "12.5");
    EXPECT_EQ(copy->m_nParam, 7);
}

TEST(WriteActions, NothingQueuedWithoutATarget)
{
    Fixture f;
    DeviceBinding noBracket;
    noBracket.DevName = "DB1";
    f.variables.vars["NoBracket"] = noBracket;
    DeviceBinding noBlock;
    noBlock.DevName = "DB9[0]";
    f.variables.vars["NoBlock"] = noBlock;
    CHMIActionRunner runner = f.Runner();
    for (const char* name : {"Missing", "NoBracket", "NoBlock", ""}) {
        runner.Execute(CHMIAction(0, name, "1"));
        runner.Execute(CHMIAction(1, name, "1"));
    }
    runner.Execute(CHMIAction(2, "V", "1"));
    EXPECT_TRUE(f.device->m_writeQueue.empty());
    EXPECT_EQ(GetBlockIndex("DB1[12"), 0);
    EXPECT_EQ(GetBlockIndex("DB1[ 12]"), 12);
    EXPECT_EQ(GetBlockName("DB1"), "");
}
