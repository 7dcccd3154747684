// The refresh pass over device-bound variables: values decoded from the blocks of the
// project's channel manager, bits, blocks without valid data, alarms on device values.
#include "EngineSupport.h"

#include "devices/core/CHMIChannelManager.h"

#include <gtest/gtest.h>

using namespace engine_test;

TEST(DeviceRefresh, ValuesComeFromTheBlocksOfTheChannelManager)
{
    NewProgramFolder("dev");
    RecordingHost host;
    CQuillmarkApp app;
    app.SetScreenHost(&host);
    CHMIChannelManager* manager = app.m_pWorkSpace->GetChannelManager();
    ASSERT_NE(manager, nullptr);
    auto channel = std::make_unique<CChannel>();
    auto device = std::make_unique<CDevice>();
    auto blk = std::make_unique<CHMIDataBlock>();
    blk->m_strName = "DB1";
    blk->m_nLength = 8;
    CHMIDataBlock* block = device->AddBlock(std::move(blk));
    channel->m_devices.push_back(std::move(device));
    manager->AddChannel(std::move(channel));
    block->m_data[0] = 0xFF;  // 2bit_int -2 at [0]
    block->m_data[1] = 0xFE;
    block->m_data[2] = 0x08;  // bit 3 at [2]
    block->m_data[4] = 0x01;  // 2bit_unsigned 300 at [4]
    block->m_data[5] = 0x2C;

    CParamObj* word = AddVar(app, "word", 1001, QZ_VALUE(0));
    word->RTU = 1;
    word->DevName = "DB1[0]";
    word->DataType = "2bit_int";
    CParamObj* scaled = AddVar(app, "scaled", 1002, QZ_VALUE(0.0));
    scaled->RTU = 1;
    scaled->DevName = "DB1[4]";
    scaled->DataType = "2bit_unsigned";
    scaled->m_fScale = 0.5f;
    scaled->m_fOffset = 1.0f;
    scaled->m_bWarning = scaled->m_bWarningHighHigh = 1;
    scaled->m_dHighHighValue = 100;
    CParamObj* bit = AddVar(app, "bit", 1003, QZ_VALUE(false));
    bit->TCP = 1;
    bit->DevName = "DB1[2]";
    bit->DevAddr = 3;
    CParamObj* missing = AddVar(app, "missing", 1004, QZ_VALUE(0));
    missing->RTU = 1;
    missing->DevName = "DB9[0]";
    missing->DataType = "1bit";
    missing->dCurValue = 7;
    app.PrepareVariableLists();
    missing->dCurValue = 7;

    word->dCurValue = 5;
    app.UpdateSystemVars();
    EXPECT_EQ(word->dCurValue, 5.0) << "a block without valid data leaves the value";
    block->m_bValid = 1;
    app.UpdateSystemVars();
    EXPECT_EQ(word->dCurValue, -2.0);
    EXPECT_EQ(word->dPrevValue, 5.0) << "the previous value moves first";
    EXPECT_EQ(word->m_value.m_nValue, -2) << "the typed value follows the double";
    EXPECT_EQ(scaled->dCurValue, 151.0);
    EXPECT_EQ(scaled->m_value.m_dValue, 151.0);
    EXPECT_EQ(bit->dCurValue, 1.0);
    EXPECT_EQ(missing->dCurValue, 7.0) << "a block that does not exist leaves the value";
    ASSERT_EQ(app.GetAlarmsCopy().GetSize(), 1) << "device values are checked for alarms";
    EXPECT_EQ(app.GetAlarmsCopy().GetAt(0).m_strTagName, "scaled");
    EXPECT_EQ(app.GetAlarmsCopy().GetAt(0).m_dLimit, 100.0);
    block->m_data[2] = 0;
    app.UpdateSystemVars();
    EXPECT_EQ(bit->dCurValue, 0.0);
    EXPECT_EQ(bit->dPrevValue, 1.0);
    EXPECT_EQ(bit->m_value.m_bValue, FALSE);

    // A block that appears later is found then
    auto lateChannel = std::make_unique<CChannel>();
    auto lateDevice = std::make_unique<CDevice>();
    auto lateBlock = std::make_unique<CHMIDataBlock>();
    lateBlock->m_strName = "DB9";
    lateBlock->m_nLength = 2;
    CHMIDataBlock* db9 = lateDevice->AddBlock(std::move(lateBlock));
    lateChannel->m_devices.push_back(std::move(lateDevice));
    manager->AddChannel(std::move(lateChannel));
    db9->m_data[0] = 0x01;
    db9->m_bValid = 1;
    app.UpdateSystemVars();
    EXPECT_EQ(missing->dCurValue, 1.0);
}

// The pass reads through bindings it resolves once: they follow a block that goes, a scale a
// writer changes, and device fields read anew for the variable list.
TEST(DeviceRefresh, BindingsFollowTheChannelsAndTheVariables)
{
    NewProgramFolder("dev-rebind");
    RecordingHost host;
    CQuillmarkApp app;
    app.SetScreenHost(&host);
    CHMIChannelManager* manager = app.m_pWorkSpace->GetChannelManager();
    auto channel = std::make_unique<CChannel>();
    auto device = std::make_unique<CDevice>();
    auto blk = std::make_unique<CHMIDataBlock>();
    blk->m_strName = "DB1";
    blk->m_nLength = 8;
    CHMIDataBlock* block = device->AddBlock(std::move(blk));
    channel->m_devices.push_back(std::move(device));
    manager->AddChannel(std::move(channel));
    block->m_data[0] = 0x01;  // 2bit_unsigned 300, 1bit 1
    block->m_data[1] = 0x2C;
    block->m_data[2] = 0x04;  // bit 2
    block->m_bValid = 1;
    CParamObj* word = AddVar(app, "word", 1001, QZ_VALUE(0.0));
    word->RTU = 1;
    word->DevName = "DB1[0]";
    word->DataType = "2bit_unsigned";
    CParamObj* bit = AddVar(app, "bit", 1002, QZ_VALUE(false));
    bit->TCP = 1;
    bit->DevName = "DB1[2]";
    bit->DevAddr = 2;
    app.PrepareVariableLists();
    app.UpdateSystemVars();
    EXPECT_EQ(word->dCurValue, 300.0);
    EXPECT_EQ(bit->dCurValue, 1.0);

    word->m_fScale = 0.1f;  // a writer changes the scale: the next read applies it
    app.UpdateSystemVars();
    EXPECT_EQ(word->dCurValue, 30.0);

    word->DataType = "1bit";  // device fields read anew take effect with the variable list
    word->m_fScale = 1.0f;
    app.PrepareVariableLists();
    app.UpdateSystemVars();
    EXPECT_EQ(word->dCurValue, 1.0);

    // The block goes: the variables keep their values, unread, and nothing reads the image
    // that is gone.
    ASSERT_TRUE(manager->RemoveBlock("DB1"));
    app.UpdateSystemVars();
    EXPECT_EQ(word->dCurValue, 1.0);
    EXPECT_EQ(word->m_nQuality, 0);
    EXPECT_EQ(word->m_pBlockData, nullptr);
    EXPECT_EQ(bit->dCurValue, 1.0);
    EXPECT_EQ(bit->m_nQuality, 0);
}
