// Action 20 end to end: a click whose action text names a variable and an expression hands the
// value to the main frame's write dispatch; the next polling step writes it to a Modbus TCP
// server on loopback, before its reads, and the variable reads it back from the device.
#include "ActionsTestSupport.h"
#include "ModbusPeers.h"

#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMISocketChannel.h"
#include "devices/drivers/CHMIModbusTCPDevice.h"
#include "platform/base/Clock.h"

using namespace actions_test;

namespace {

class DeviceWrite : public ActionsFixture {
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        auto channel = std::make_unique<CHMISocketChannel>();
        channel->m_strAddress = "127.0.0.1";
        channel->m_nPort = peer.Port();
        channel->m_nPeriod = 20;
        auto device = std::make_unique<CHMIModbusTCPDevice>();
        auto block = std::make_unique<CHMIDataBlock>();
        block->m_strName = "HR";
        block->m_strArea = "Holding Register";
        block->m_nStart = 0;
        block->m_nLength = 8;
        device->AddBlock(std::move(block));
        channel->m_devices.push_back(std::move(device));
        Manager().AddChannel(std::move(channel));
        // Holding register 1 is the pump's
        pump = AddVar("pump", QZ_VALUE(0.0));
        pump->m_varType = PARAM_TYPE_DEVICE;
        pump->DevName = "HR[2]";
        pump->DataType = "2bit_int";
        pump->RTU = 1;
        level = AddVar("level", QZ_VALUE(0.0));
        Manager().OpenAll();
        ASSERT_TRUE(Until([&] { return Manager().IsBlockValid("HR"); }));
        OpenMain();
    }
    void TearDown() override
    {
        Manager().CloseAll();
        ActionsFixture::TearDown();
    }
    CHMIChannelManager& Manager() { return *app.m_pWorkSpace->GetChannelManager(); }
    // One polling step of the main frame: the channels, then the variables from their blocks
    void Step()
    {
        clock.Advance(std::chrono::milliseconds(25));
        app.RefreshPass();
    }
    bool Until(const std::function<bool()>& done) { return RunUntil(done, [this] { Step(); }, 5000); }
    size_t Writes()
    {
        size_t n = 0;
        for (int f : peer.Functions())
            n += f == 6 || f == 16;
        return n;
    }

    ModbusTcpPeer peer;
    ManualClock clock;
    ScopedClock useClock{clock};
    CParamObj* pump = nullptr;
    CParamObj* level = nullptr;
};

} // namespace

TEST_F(DeviceWrite, ClickWritesTheDeviceAtTheNextPollingStep)
{
    ASSERT_EQ(peer.Register(1), 0x1001);
    ASSERT_DOUBLE_EQ(pump->dCurValue, 0x1001); // read from the device
    SetAction(20, "pump@1");
    Click();
    // Handed to the dispatch: nothing has gone out yet, and the variable waits for the device
    EXPECT_EQ(Writes(), 0u);
    EXPECT_DOUBLE_EQ(pump->dCurValue, 0x1001);
    const size_t before = peer.Functions().size();
    ASSERT_TRUE(Until([&] { return peer.Functions().size() > before; }));
    EXPECT_EQ(peer.Functions()[before], 6) << "the write goes before the reads";
    EXPECT_EQ(peer.Register(1), 1);
    ASSERT_TRUE(Until([&] { return pump->dCurValue == 1.0; }));
    // An expression over the variables, evaluated at the click
    level->m_value = QZ_VALUE(20.0);
    level->dCurValue = 20.0;
    SetAction(20, " pump @ Level * 2 + 1 ");
    Click();
    ASSERT_TRUE(Until([&] { return peer.Register(1) == 41; }));
}

TEST_F(DeviceWrite, MalformedTextsWriteNothing)
{
    for (const char* text : {"pump", "pump@1@2", "@1", "pump@", "pump@(1+", "nosuch@5", ""}) {
        SCOPED_TRACE(text);
        SetAction(20, text);
        Click();
    }
    // A later good write is the only one that reaches the device
    SetAction(20, "pump@7");
    Click();
    ASSERT_TRUE(Until([&] { return peer.Register(1) == 7; }));
    EXPECT_EQ(Writes(), 1u);
}
