#pragma once
// Real Modbus slaves for the tests, on Debian's libmodbus: a TCP server on a loopback port
// and an RTU server on one end of a pty pair made by socat. Each runs in a thread of its own
// and holds known coils and registers:
//   coil i = (i % 3 == 0), holding register i = 0x1000 + i, input register i = 0x2000 + i.
#include "../support/PtyPair.h"

#include <modbus/modbus.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <netinet/in.h>
#include <unistd.h>

class ModbusPeer {
public:
    ModbusPeer()
    {
        m_map = modbus_mapping_new(100, 100, 100, 100);
        for (int i = 0; i < 100; ++i) {
            m_map->tab_bits[i] = (i % 3 == 0) ? 1 : 0;
            m_map->tab_registers[i] = uint16_t(0x1000 + i);
            m_map->tab_input_registers[i] = uint16_t(0x2000 + i);
        }
    }
    virtual ~ModbusPeer() { modbus_mapping_free(m_map); }

    uint16_t Register(int i)
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_map->tab_registers[i];
    }
    uint8_t Coil(int i)
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_map->tab_bits[i];
    }
    int Requests() const { return m_requests; }
    void SetRegister(int i, uint16_t v)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_map->tab_registers[i] = v;
    }
    // Function codes of the requests answered, in order of arrival.
    std::vector<int> Functions()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_functions;
    }

protected:
    // Answers requests on ctx until stopped or the line fails; false when it failed.
    bool Serve(modbus_t* ctx)
    {
        uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        while (!m_stop) {
            int rc = modbus_receive(ctx, query);
            if (rc > 0) {
                std::lock_guard<std::mutex> g(m_lock);
                const int header = modbus_get_header_length(ctx);
                if (rc > header && m_functions.size() < 100000)
                    m_functions.push_back(query[header]);
                modbus_reply(ctx, query, rc, m_map);
                ++m_requests;
            } else if (rc == -1 && errno != ETIMEDOUT) {
                return false;
            }
        }
        return true;
    }

    modbus_mapping_t* m_map;
    std::mutex m_lock;
    std::vector<int> m_functions;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

class ModbusTcpPeer : public ModbusPeer {
public:
    ModbusTcpPeer()
    {
        m_ctx = modbus_new_tcp("127.0.0.1", 0);
        m_listen = modbus_tcp_listen(m_ctx, 1);
        // A client that gives up between select and accept must not leave accept waiting,
        // and Stop with it.
        fcntl(m_listen, F_SETFL, fcntl(m_listen, F_GETFL) | O_NONBLOCK);
        sockaddr_in sa{};
        socklen_t len = sizeof sa;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &len);
        m_port = ntohs(sa.sin_port);
        modbus_set_indication_timeout(m_ctx, 0, 50000);
        m_thread = std::thread([this] {
            while (!m_stop) {
                fd_set set;
                FD_ZERO(&set);
                FD_SET(m_listen, &set);
                timeval tv{0, 50000};
                if (select(m_listen + 1, &set, nullptr, nullptr, &tv) <= 0)
                    continue;
                int s = m_listen;
                if (modbus_tcp_accept(m_ctx, &s) < 0)
                    continue;
                Serve(m_ctx);
                modbus_close(m_ctx);
            }
        });
    }
    ~ModbusTcpPeer() override { Stop(); }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_ctx) {
            close(m_listen);
            modbus_free(m_ctx);
            m_ctx = nullptr;
        }
    }
    int Port() const { return m_port; }

private:
    modbus_t* m_ctx = nullptr;
    int m_listen = -1;
    int m_port = 0;
};


class ModbusRtuPeer : public ModbusPeer {
public:
    ModbusRtuPeer(const std::string& path, int slave)
    {
        m_ctx = modbus_new_rtu(path.c_str(), 9600, 'N', 8, 1);
        modbus_set_slave(m_ctx, slave);
        m_ok = modbus_connect(m_ctx) == 0;
        modbus_set_indication_timeout(m_ctx, 0, 50000);
        if (m_ok)
            m_thread = std::thread([this] { Serve(m_ctx); });
    }
    ~ModbusRtuPeer() override
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        modbus_close(m_ctx);
        modbus_free(m_ctx);
    }
    bool Ok() const { return m_ok; }

private:
    modbus_t* m_ctx = nullptr;
    bool m_ok = false;
};

// Repeats step until done answers true or the time is up.
inline bool RunUntil(const std::function<bool()>& done, const std::function<void()>& step, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}
