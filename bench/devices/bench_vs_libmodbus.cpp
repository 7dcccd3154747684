// CPU time per Modbus TCP request: our channel and device polling a libmodbus server, beside
// libmodbus's own client doing the same reads (ten holding registers) against the same server,
// in one run. Only the polling thread's CPU time counts (the server runs in a thread of its
// own); waiting for a reply costs nothing on either side, both block in poll/select.
// Goal: our CPU time per request at most that of the libmodbus client (ratio <= 1.00).
// The server is the libmodbus peer of the device tests.
#include "../../tests/devices/ModbusPeers.h"

#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMISocketChannel.h"
#include "devices/drivers/CHMIModbusTCPDevice.h"
#include "platform/base/Clock.h"
#include "platform/net/TcpSocket.h"

#include <modbus/modbus.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>

namespace {

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Figure {
    long requests = 0;
    double cpu = 0;
    double PerRequestUs() const { return requests ? cpu / double(requests) * 1e6 : 0; }
};

Figure RunOurs(ModbusTcpPeer& server, long count)
{
    CHMIChannelManager m;
    auto channel = std::make_unique<CHMISocketChannel>();
    channel->m_strAddress = "127.0.0.1";
    channel->m_nPort = server.Port();
    channel->m_nPeriod = 20;
    auto device = std::make_unique<CHMIModbusTCPDevice>();
    auto block = std::make_unique<CHMIDataBlock>();
    block->m_strName = "HR";
    block->m_strArea = "Holding Register";
    block->m_nLength = 20;
    device->AddBlock(std::move(block));
    channel->m_devices.push_back(std::move(device));
    auto* ch = static_cast<CHMISocketChannel*>(m.AddChannel(std::move(channel)));
    ManualClock clock;
    ScopedClock use(clock);
    m.OpenAll();
    auto step = [&] {
        clock.Advance(std::chrono::milliseconds(25));
        m.PollAll();
        // The timer's period stands in here: while a request is out, the thread sleeps until
        // its reply is there. (A reply is taken in one step and parsed in the next.)
        if (ch->m_bAwaitingReply && !ch->m_bDataPending && ch->m_pClientSocket && ch->m_pClientSocket->IsOpen()) {
            pollfd p{ch->m_pClientSocket->Handle(), POLLIN, 0};
            ::poll(&p, 1, 100);
        }
    };
    for (int i = 0; i < 2000 && !m.IsBlockValid("HR"); ++i)
        step();
    if (!m.IsBlockValid("HR")) {
        std::fprintf(stderr, "our channel never read the server\n");
        std::exit(1);
    }
    for (int i = 0; i < 200; ++i)
        step();
    Figure f;
    const long r0 = server.Requests();
    const double t0 = ThreadCpuSeconds();
    while (server.Requests() - r0 < count)
        step();
    f.cpu = ThreadCpuSeconds() - t0;
    f.requests = server.Requests() - r0;
    m.CloseAll();
    return f;
}

Figure RunLibmodbus(ModbusTcpPeer& server, long count)
{
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", server.Port());
    if (modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "libmodbus client cannot connect\n");
        std::exit(1);
    }
    uint16_t regs[10];
    for (int i = 0; i < 200; ++i)
        modbus_read_registers(ctx, 0, 10, regs);
    Figure f;
    const double t0 = ThreadCpuSeconds();
    for (long i = 0; i < count; ++i)
        if (modbus_read_registers(ctx, 0, 10, regs) == 10)
            ++f.requests;
    f.cpu = ThreadCpuSeconds() - t0;
    modbus_close(ctx);
    modbus_free(ctx);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 20000;
    ModbusTcpPeer server;
    // Alternate the two, so that a change in machine load falls on both alike.
    Figure ours, theirs;
    for (int round = 0; round < 3; ++round) {
        const Figure a = RunOurs(server, count / 3);
        const Figure b = RunLibmodbus(server, count / 3);
        ours.requests += a.requests;
        ours.cpu += a.cpu;
        theirs.requests += b.requests;
        theirs.cpu += b.cpu;
    }
    const double ratio = theirs.PerRequestUs() > 0 ? ours.PerRequestUs() / theirs.PerRequestUs() : 0;
    std::printf("requests: ours %ld, libmodbus %ld\n", ours.requests, theirs.requests);
    std::printf("CPU per request: ours %.2f us, libmodbus client %.2f us\n", ours.PerRequestUs(),
                theirs.PerRequestUs());
    std::printf("ratio ours/libmodbus: %.2f (goal: <= 1.00) %s\n", ratio, ratio <= 1.0 ? "met" : "NOT met");
    return 0;
}
