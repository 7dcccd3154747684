// The demo's field device: a Modbus TCP slave on the loopback address (libmodbus), serving
// values that move, so that the demo shows the whole road of a device value: the channel's
// polling step, the data block, the variable, the screen. scripts/demo starts it beside the
// player and stops it when the player ends.
//
// What it serves (station 1; the demo project's channel "Plant TCP" polls it):
//   holding registers 0..23   tank levels 0..1000, each a slow triangle wave of its own pace
//   coils 0..11               pumps: pump n runs while its tank is above half full
// Other registers and coils read as 0; writes are taken and kept until the next update. The
// project's coil block is 16 bytes long, so 128 coils are served. The player sets the device's
// clock by a file-record write every tenth minute; the device takes it and answers with the
// echo that the function's reply is.
//
// Usage: demo-device [port]   (default 1502); SIGTERM or SIGINT ends it.
#include <modbus/modbus.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kTanks = 24;
constexpr int kPumps = 12;
constexpr int kRegisters = 48;
constexpr int kCoils = 128;

std::atomic<bool> g_stop{false};

extern "C" void OnSignal(int) { g_stop = true; }

// A triangle wave from 0 to 1000 and back, one period every `seconds`
int Level(double t, double seconds, double phase)
{
    double x = t / seconds + phase;
    x -= static_cast<long long>(x);
    return static_cast<int>(1000.0 * (x < 0.5 ? 2.0 * x : 2.0 - 2.0 * x));
}

void Update(modbus_mapping_t* map, double t)
{
    for (int i = 0; i < kTanks; ++i)
        map->tab_registers[i] = static_cast<uint16_t>(Level(t, 40.0 + 5.0 * i, i / double(kTanks)));
    for (int i = 0; i < kPumps; ++i)
        map->tab_bits[i] = map->tab_registers[i] > 500 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int port = argc > 1 ? std::atoi(argv[1]) : 1502;
    struct sigaction sa {};
    sa.sa_handler = &OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);

    modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
    modbus_mapping_t* map = ctx ? modbus_mapping_new(kCoils, 0, kRegisters, 0) : nullptr;
    if (!ctx || !map) {
        std::fprintf(stderr, "demo-device: %s\n", modbus_strerror(errno));
        return 1;
    }
    modbus_set_slave(ctx, 1);
    const int server = modbus_tcp_listen(ctx, 1);
    if (server < 0) {
        std::fprintf(stderr, "demo-device: cannot listen on 127.0.0.1:%d: %s\n", port, modbus_strerror(errno));
        modbus_mapping_free(map);
        modbus_free(ctx);
        return 1;
    }
    std::printf("demo-device: serving moving tank levels on 127.0.0.1:%d\n", port);
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    int client = -1;
    while (!g_stop) {
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Update(map, t);
        fd_set read;
        FD_ZERO(&read);
        FD_SET(server, &read);
        int top = server;
        if (client >= 0) {
            FD_SET(client, &read);
            top = client > server ? client : server;
        }
        timeval wait{0, 100000};
        const int ready = select(top + 1, &read, nullptr, nullptr, &wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (FD_ISSET(server, &read)) {
            // One master at a time: a new connection replaces the old one
            if (client >= 0)
                close(client);
            int listening = server;
            client = modbus_tcp_accept(ctx, &listening);
            continue;
        }
        if (client >= 0 && FD_ISSET(client, &read)) {
            modbus_set_socket(ctx, client);
            uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
            const int n = modbus_receive(ctx, query);
            constexpr int kWriteFileRecord = 0x15;
            const int header = modbus_get_header_length(ctx);
            if (n > header && query[header] == kWriteFileRecord)
                send(client, query, size_t(n), MSG_NOSIGNAL);
            else if (n > 0)
                modbus_reply(ctx, query, n, map);
            else if (n < 0) {
                close(client);
                client = -1;
            }
        }
    }
    if (client >= 0)
        close(client);
    close(server);
    modbus_mapping_free(map);
    modbus_free(ctx);
    return 0;
}
