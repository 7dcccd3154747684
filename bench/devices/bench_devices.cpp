// The per-tick costs of the device layer: every device-bound variable looks its block up by
// reference text and decodes it, and every due channel builds and parses one frame.
// Goals: a block lookup and decode well under 1 microsecond, so that 10000 variables refresh
// in under 10 ms of a tick; a Modbus request built and a reply parsed in under 1 microsecond.
#include "devices/core/CHMIChannelManager.h"
#include "devices/core/DataFormat.h"
#include "devices/drivers/CHMIModbusRtuDevice.h"
#include "devices/framing/ModbusCrc.h"

#include <benchmark/benchmark.h>

namespace {

CHMIChannelManager& Manager()
{
    static CHMIChannelManager manager;
    static bool built = false;
    if (!built) {
        auto channel = std::make_unique<CChannel>();
        for (int d = 0; d < 10; ++d) {
            auto device = std::make_unique<CDevice>();
            for (int b = 0; b < 100; ++b) {
                auto block = std::make_unique<CHMIDataBlock>();
                block->m_strName.Format("DEV%d_DB%d", d, b);
                block->m_bValid = 1;
                device->AddBlock(std::move(block));
            }
            channel->m_devices.push_back(std::move(device));
        }
        manager.AddChannel(std::move(channel));
        built = true;
    }
    return manager;
}

void BM_BlockLookupAndDecode(benchmark::State& state)
{
    CHMIChannelManager& m = Manager();
    const CString refs[4] = {"DEV3_DB17[10]", "DEV9_DB99[200]", "DEV0_DB0[0]", "DEV5_DB50[65532]"};
    int i = 0;
    for (auto _ : state) {
        const CString& ref = refs[i++ & 3];
        CString type;
        int available = 0;
        BYTE* p = m.GetBlockValuePtr(ref, type, available);
        double v = 0;
        if (m.IsBlockValid(ref))
            DecodeScaled(p, available, "4bit_double", 1.0f, 0.0f, v);
        benchmark::DoNotOptimize(v);
    }
    state.SetLabel("goal: < 1000 ns per variable");
}
BENCHMARK(BM_BlockLookupAndDecode);

void BM_RtuRequestAndReply(benchmark::State& state)
{
    CHMIModbusRtuDevice device;
    auto block = std::make_unique<CHMIDataBlock>();
    block->m_strArea = "Holding Register";
    block->m_nLength = 40;
    device.AddBlock(std::move(block));
    std::vector<BYTE> reply = {1, 3, 40};
    for (int i = 0; i < 40; ++i)
        reply.push_back(BYTE(i));
    const WORD crc = Crc16(reply.data(), int(reply.size()));
    reply.push_back(BYTE(crc & 0xFF));
    reply.push_back(BYTE(crc >> 8));
    BYTE tx[CDevice::kMaxFrame];
    for (auto _ : state) {
        int length = 0;
        BOOL expect = TRUE, keep = FALSE;
        device.BuildRequest(tx, length, expect, keep);
        device.ParseResponse(reply.data(), int(reply.size()));
        benchmark::DoNotOptimize(tx[7]);
    }
    state.SetLabel("goal: < 1000 ns per exchange");
}
BENCHMARK(BM_RtuRequestAndReply);

}  // namespace

BENCHMARK_MAIN();
