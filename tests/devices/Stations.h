#pragma once
// Controller-station simulators for the serial protocols, each on the far end of a socat pty
// pair. A station checks every request frame it receives (framing, check characters, lengths,
// its own address) and answers as a controller would: data for a good read, an
// acknowledgement for a good write, the protocol's error answer for a bad check, silence for
// another station's frame. A fault switch makes it misbehave on purpose.
#include "ModbusPeers.h"
#include "platform/base/Types.h"

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>

#include <array>
#include <cstring>

enum class StationFault {
    None,
    BadCheck,      // answers carry wrong check characters
    WrongStation,  // answers carry another station's address
    Short,         // answers are cut in half
    Flood,         // answers are followed by a stream of junk
    Silent,        // never answers
};

class PtyStation {
public:
    explicit PtyStation(const std::string& path)
    {
        m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd >= 0) {
            termios t{};
            tcgetattr(m_fd, &t);
            cfmakeraw(&t);
            tcsetattr(m_fd, TCSANOW, &t);
        }
        m_memory.fill(0);
    }
    // The thread calls the protocol's Answer and Spoil, so each station stops it in its own
    // destructor, while those are still its own; stopping here again finds nothing to do.
    virtual ~PtyStation() { Stop(); }
    void Start()
    {
        m_thread = std::thread([this] { Run(); });
    }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    bool Ok() const { return m_fd >= 0; }
    void SetFault(StationFault f) { m_fault = f; }
    BYTE Byte(int address)
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_memory[size_t(address) & 0xFFFF];
    }
    void SetBytes(int address, std::initializer_list<BYTE> bytes)
    {
        std::lock_guard<std::mutex> g(m_lock);
        for (BYTE b : bytes)
            m_memory[size_t(address++) & 0xFFFF] = b;
    }
    int Good() const { return m_good; }
    int Rejected() const { return m_rejected; }

protected:
    // Takes the first complete frame off the front of buffer and answers it. Returns the bytes
    // consumed; 0 when the frame is not complete yet. A frame that cannot be one (rubbish at
    // the front) is consumed byte by byte so that the station finds the next start.
    virtual size_t Answer(const std::vector<BYTE>& buffer, std::vector<BYTE>& reply) = 0;
    // Spoils a good answer by the fault switch; the protocol says where its check and address are.
    virtual void Spoil(std::vector<BYTE>& reply, StationFault fault) = 0;

    std::array<BYTE, 0x10000> m_memory;
    std::mutex m_lock;
    std::atomic<int> m_good{0};
    std::atomic<int> m_rejected{0};

private:
    void Run()
    {
        std::vector<BYTE> buffer;
        BYTE chunk[512];
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = read(m_fd, chunk, sizeof chunk);
            if (n <= 0)
                continue;
            buffer.insert(buffer.end(), chunk, chunk + n);
            for (;;) {
                std::vector<BYTE> reply;
                size_t used;
                {
                    std::lock_guard<std::mutex> g(m_lock);
                    used = Answer(buffer, reply);
                }
                if (used == 0)
                    break;
                buffer.erase(buffer.begin(), buffer.begin() + long(used));
                if (reply.empty())
                    continue;
                const StationFault fault = m_fault;
                if (fault == StationFault::Silent)
                    continue;
                if (fault == StationFault::BadCheck || fault == StationFault::WrongStation)
                    Spoil(reply, fault);
                if (fault == StationFault::Short)
                    reply.resize(reply.size() / 2);
                Write(reply);
                if (fault == StationFault::Flood) {
                    std::vector<BYTE> junk(3000);
                    for (size_t i = 0; i < junk.size(); ++i)
                        junk[i] = BYTE(i * 7 + 3);
                    Write(junk);
                }
            }
            if (buffer.size() > 4096)
                buffer.clear();
        }
    }
    void Write(const std::vector<BYTE>& bytes)
    {
        size_t done = 0;
        while (done < bytes.size() && !m_stop) {
            const ssize_t n = write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += size_t(n);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<StationFault> m_fault{StationFault::None};
    std::thread m_thread;
};

inline char Hex1(int v) { return "0123456789ABCDEF"[v & 15]; }
inline int HexVal(BYTE c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
// Hexadecimal number of n characters at p; -1 when one is no upper-case digit.
inline long HexField(const BYTE* p, int n)
{
    long v = 0;
    for (int i = 0; i < n; ++i) {
        const int d = HexVal(p[i]);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}
inline void PutHex(std::vector<BYTE>& out, unsigned v, int digits)
{
    for (int i = digits - 1; i >= 0; --i)
        out.push_back(BYTE(Hex1(int(v >> (4 * i)))));
}
inline BYTE XorOf(const BYTE* p, size_t n)
{
    BYTE x = 0;
    for (size_t i = 0; i < n; ++i)
        x ^= p[i];
    return x;
}

// Mitsubishi FX programming port: STX, command, hexadecimal fields, ETX, arithmetic sum of
// the characters after STX up to ETX in two digits. Reads answer STX data ETX sum; writes and
// forces ACK (06); a bad sum or an unknown command NAK (15). Memory is the controller's byte
// address space (D at 0x1000, M at 0x0100, ...); a force of bit address 0x0800 + a sets bit
// a of the M bytes.
class FxStation : public PtyStation {
public:
    using PtyStation::PtyStation;
    ~FxStation() override { Stop(); }

protected:
    size_t Answer(const std::vector<BYTE>& b, std::vector<BYTE>& reply) override
    {
        if (b[0] != 0x02) {
            ++m_rejected;
            return 1;
        }
        if (b.size() < 2)
            return 0;
        const BYTE cmd = b[1];
        size_t length = cmd == '0' ? 11 : cmd == '1' ? 15 : (cmd == '7' || cmd == '8') ? 9 : 0;
        if (cmd == '1') {
            // A write carries as many bytes as its count says, 1 to 64.
            if (b.size() < 8)
                return 0;
            const long count = HexField(&b[6], 2);
            if (count < 1 || count > 64) {
                ++m_rejected;
                reply = {0x15};
                return 1;
            }
            length = 11 + 2 * size_t(count);
        }
        if (length == 0) {
            ++m_rejected;
            reply = {0x15};
            return 1;
        }
        if (b.size() < length)
            return 0;
        unsigned sum = 0;
        for (size_t i = 1; i < length - 2; ++i)
            sum += b[i];
        if (b[length - 3] != 0x03 || HexField(&b[length - 2], 2) != long(sum & 0xFF)) {
            ++m_rejected;
            reply = {0x15};
            return length;
        }
        if (cmd == '0') {
            const long address = HexField(&b[2], 4), count = HexField(&b[6], 2);
            if (address < 0 || count <= 0) {
                ++m_rejected;
                reply = {0x15};
                return length;
            }
            reply.push_back(0x02);
            for (long i = 0; i < count; ++i)
                PutHex(reply, m_memory[size_t(address + i) & 0xFFFF], 2);
            reply.push_back(0x03);
            unsigned s = 0;
            for (size_t i = 1; i < reply.size(); ++i)
                s += reply[i];
            PutHex(reply, s & 0xFF, 2);
        } else if (cmd == '1') {
            const long address = HexField(&b[2], 4), count = HexField(&b[6], 2);
            std::vector<BYTE> data;
            for (long i = 0; i < count; ++i) {
                const long v = HexField(&b[8 + 2 * size_t(i)], 2);
                if (v < 0)
                    break;
                data.push_back(BYTE(v));
            }
            if (address < 0 || long(data.size()) != count) {
                ++m_rejected;
                reply = {0x15};
                return length;
            }
            for (long i = 0; i < count; ++i)
                m_memory[size_t(address + i) & 0xFFFF] = data[size_t(i)];
            reply = {0x06};
        } else {
            // The bit address travels low byte first.
            const long lo = HexField(&b[2], 2), hi = HexField(&b[4], 2);
            if (lo < 0 || hi < 0) {
                ++m_rejected;
                reply = {0x15};
                return length;
            }
            const long bit = hi * 256 + lo;
            if (bit >= 0x0800 && bit < 0x0800 + 1024) {
                const long a = bit - 0x0800;
                BYTE& byte = m_memory[size_t(0x0100 + a / 8)];
                byte = cmd == '7' ? BYTE(byte | (1 << (a % 8))) : BYTE(byte & ~(1 << (a % 8)));
            }
            reply = {0x06};
        }
        ++m_good;
        return length;
    }
    void Spoil(std::vector<BYTE>& reply, StationFault fault) override
    {
        if (fault == StationFault::BadCheck && reply.size() > 3)
            reply[reply.size() - 1] = reply[reply.size() - 1] == '0' ? '1' : '0';
    }
};

// Panasonic FP (MEWTOCOL): "%" or "@"... requests "@" st st "#" "RCC" area start end BCC CR
// or "RDD" start end (five digits each) BCC CR; BCC the exclusive-or of everything before it.
// Good answer "%" st st "$RC" data BCC CR, each byte as two digits in memory order; a bad BCC
// is answered "%" st st "!41" BCC CR; another station's frame is not answered.
class PanasonicStation : public PtyStation {
public:
    PanasonicStation(const std::string& path, int station) : PtyStation(path), m_station(station) {}
    ~PanasonicStation() override { Stop(); }

protected:
    size_t Answer(const std::vector<BYTE>& b, std::vector<BYTE>& reply) override
    {
        if (b[0] != '@' && b[0] != '%') {
            ++m_rejected;
            return 1;
        }
        const auto cr = std::find(b.begin(), b.end(), BYTE(0x0D));
        if (cr == b.end())
            return 0;
        const size_t n = size_t(cr - b.begin()) + 1;
        if (n < 8 || b[3] != '#' || HexField(&b[1], 2) != m_station) {
            ++m_rejected;
            return n;  // another station's frame, or none: silence
        }
        const long check = HexField(&b[n - 3], 2);
        if (check != XorOf(b.data(), n - 3)) {
            ++m_rejected;
            Error(reply, "41");
            return n;
        }
        long start = -1, end = -1, base = 0;
        if (n == 19 && b[4] == 'R' && b[5] == 'C' && b[6] == 'C') {
            start = HexField(&b[8], 4);
            end = HexField(&b[12], 4);
            base = b[7] == 'R' ? 0x2000 : b[7] == 'Y' ? 0x1000 : 0x0000;
        } else if (n == 20 && b[4] == 'R' && b[5] == 'D' && b[6] == 'D') {
            start = HexField(&b[7], 5);
            end = HexField(&b[12], 5);
            base = 0x4000;
        }
        if (start < 0 || end < start || end - start >= 27) {
            ++m_rejected;
            Error(reply, "42");
            return n;
        }
        reply = {'%', BYTE(Hex1(m_station >> 4)), BYTE(Hex1(m_station)), '$', 'R', 'C'};
        for (long w = start; w <= end; ++w)
            for (int k = 0; k < 2; ++k)
                PutHex(reply, m_memory[size_t(base + 2 * w + k) & 0xFFFF], 2);
        Close(reply);
        ++m_good;
        return n;
    }
    void Spoil(std::vector<BYTE>& reply, StationFault fault) override
    {
        if (fault == StationFault::BadCheck)
            reply[reply.size() - 2] = reply[reply.size() - 2] == '0' ? '1' : '0';
        else {
            reply[2] = BYTE(Hex1(m_station + 1));
            reply.resize(reply.size() - 3);
            Close(reply);
        }
    }

private:
    void Error(std::vector<BYTE>& reply, const char* code)
    {
        reply = {'%', BYTE(Hex1(m_station >> 4)), BYTE(Hex1(m_station)), '!', BYTE(code[0]), BYTE(code[1])};
        Close(reply);
    }
    static void Close(std::vector<BYTE>& reply)
    {
        PutHex(reply, XorOf(reply.data(), reply.size()), 2);
        reply.push_back(0x0D);
    }
    int m_station;
};

// Omron Host Link: "@" unit unit "RD" start(4) count(4) FCS "*" CR; FCS the exclusive-or of
// everything before it. Answer "@" unit unit "RD" end code data FCS "*" CR with each DM word
// high byte first; end code 13 for a bad FCS, 14 for a frame of the wrong length; another
// unit's frame is not answered.
class OmronStation : public PtyStation {
public:
    OmronStation(const std::string& path, int unit) : PtyStation(path), m_unit(unit) {}
    ~OmronStation() override { Stop(); }

protected:
    size_t Answer(const std::vector<BYTE>& b, std::vector<BYTE>& reply) override
    {
        if (b[0] != '@') {
            ++m_rejected;
            return 1;
        }
        const auto cr = std::find(b.begin(), b.end(), BYTE(0x0D));
        if (cr == b.end())
            return 0;
        const size_t n = size_t(cr - b.begin()) + 1;
        if (n < 9 || HexField(&b[1], 2) != m_unit) {
            ++m_rejected;
            return n;
        }
        const char c1 = char(b[3]), c2 = char(b[4]);
        if (b[n - 2] != '*' || HexField(&b[n - 4], 2) != XorOf(b.data(), n - 4)) {
            ++m_rejected;
            Answer(reply, c1, c2, "13");
            return n;
        }
        if (c1 != 'R' || c2 != 'D' || n != 17) {
            ++m_rejected;
            Answer(reply, c1, c2, "14");
            return n;
        }
        const long start = HexField(&b[5], 4), count = HexField(&b[9], 4);
        if (start < 0 || count <= 0 || count > 30) {
            ++m_rejected;
            Answer(reply, c1, c2, "15");
            return n;
        }
        reply = {'@', BYTE(Hex1(m_unit >> 4)), BYTE(Hex1(m_unit)), 'R', 'D', '0', '0'};
        for (long i = 0; i < 2 * count; ++i)
            PutHex(reply, m_memory[size_t(2 * start + i) & 0xFFFF], 2);
        Close(reply);
        ++m_good;
        return n;
    }
    void Spoil(std::vector<BYTE>& reply, StationFault fault) override
    {
        if (fault == StationFault::BadCheck)
            reply[reply.size() - 3] = reply[reply.size() - 3] == '0' ? '1' : '0';
        else {
            reply[2] = BYTE(Hex1(m_unit + 1));
            reply.resize(reply.size() - 4);
            Close(reply);
        }
    }

private:
    void Answer(std::vector<BYTE>& reply, char c1, char c2, const char* code)
    {
        reply = {'@', BYTE(Hex1(m_unit >> 4)), BYTE(Hex1(m_unit)), BYTE(c1), BYTE(c2), BYTE(code[0]), BYTE(code[1])};
        Close(reply);
    }
    static void Close(std::vector<BYTE>& reply)
    {
        PutHex(reply, XorOf(reply.data(), reply.size()), 2);
        reply.push_back('*');
        reply.push_back(0x0D);
    }
    int m_unit;
};

// Siemens S7-200 on PPI: a request frame 68 L L 68 (da sa fc data) FCS 16 for this station
// is acknowledged with E5 and its job is kept; the fetch 10 02 00 5C 5E 16 is answered with
// the job's data frame. A frame with a bad FCS, a wrong length or another destination gets no
// acknowledgement. Memory: V bytes from 0, M bytes at 0x8000, Q bytes at 0xC000; a bit write
// sets one bit.
class PpiStation : public PtyStation {
public:
    PpiStation(const std::string& path, int station) : PtyStation(path), m_station(station) {}
    ~PpiStation() override { Stop(); }

protected:
    size_t Answer(const std::vector<BYTE>& b, std::vector<BYTE>& reply) override
    {
        if (b[0] == 0x10) {
            if (b.size() < 6)
                return 0;
            if (b[1] != m_station || b[3] != 0x5C || b[4] != BYTE(b[1] + b[2] + b[3]) || b[5] != 0x16) {
                ++m_rejected;
                return 6;
            }
            reply = m_pending;
            m_pending.clear();
            if (reply.empty())
                reply = {0xE5};  // nothing to fetch: a short acknowledgement
            ++m_good;
            return 6;
        }
        if (b[0] != 0x68) {
            ++m_rejected;
            return 1;
        }
        if (b.size() < 4)
            return 0;
        const size_t length = b[1];
        if (b[2] != b[1] || b[3] != 0x68 || length < 10) {
            ++m_rejected;
            return 1;
        }
        if (b.size() < length + 6)
            return 0;
        const size_t n = length + 6;
        BYTE fcs = 0;
        for (size_t i = 4; i < 4 + length; ++i)
            fcs = BYTE(fcs + b[i]);
        if (b[4 + length] != fcs || b[5 + length] != 0x16 || b[4] != m_station) {
            ++m_rejected;
            return n;
        }
        const BYTE* job = &b[7];  // 32 01 ...
        const BYTE fn = job[10];
        const BYTE area = b[27];
        const int base = area == 0x84 ? 0 : area == 0x83 ? 0x8000 : area == 0x82 ? 0xC000 : 0xE000;
        const int bitAddress = b[29] * 256 + b[30];
        if (fn == 0x04 && n == 33) {
            const int count = b[24];
            std::vector<BYTE> data(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i)
                data[size_t(i)] = m_memory[size_t(base + bitAddress / 8 + i) & 0xFFFF];
            m_pending = DataFrame(b[12], data);
        } else if (fn == 0x05 && (n == 39 || n == 41)) {
            const BYTE transport = b[22];
            const BYTE* d = &b[35];
            if (transport == 0x01) {
                BYTE& byte = m_memory[size_t(base + bitAddress / 8) & 0xFFFF];
                byte = d[0] ? BYTE(byte | (1 << (bitAddress % 8))) : BYTE(byte & ~(1 << (bitAddress % 8)));
            } else {
                const int width = transport == 0x02 ? 1 : transport == 0x04 ? 2 : 4;
                for (int i = 0; i < width; ++i)
                    m_memory[size_t(base + bitAddress / 8 + i) & 0xFFFF] = d[i];
            }
            m_pending = WriteAnswer();
        } else {
            ++m_rejected;
            return n;
        }
        reply = {0xE5};
        ++m_good;
        return n;
    }
    void Spoil(std::vector<BYTE>& reply, StationFault fault) override
    {
        if (reply.size() < 10)
            return;  // the acknowledgement has neither
        if (fault == StationFault::BadCheck)
            reply[reply.size() - 2] ^= 0x01;
        else {
            reply[5] = BYTE(m_station + 1);
            Seal(reply);
        }
    }

private:
    std::vector<BYTE> DataFrame(BYTE ref, const std::vector<BYTE>& data)
    {
        std::vector<BYTE> f = {0x68, 0, 0, 0x68, 0x00, BYTE(m_station), 0x08, 0x32, 0x03, 0, 0, 0, ref, 0x00, 0x02,
                               0x00, BYTE(data.size() + 4), 0x00, 0x00, 0x04, 0x01, 0xFF, 0x04,
                               BYTE((data.size() * 8) >> 8), BYTE(data.size() * 8)};
        f.insert(f.end(), data.begin(), data.end());
        f.push_back(0);
        f.push_back(0x16);
        Seal(f);
        return f;
    }
    std::vector<BYTE> WriteAnswer()
    {
        std::vector<BYTE> f = {0x68, 0, 0, 0x68, 0x00, BYTE(m_station), 0x08, 0x32, 0x03, 0, 0, 0,
                               0, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x05, 0x01, 0xFF, 0, 0x16};
        Seal(f);
        return f;
    }
    // Length bytes and FCS of a frame whose last two bytes are FCS and 16.
    static void Seal(std::vector<BYTE>& f)
    {
        const size_t length = f.size() - 6;
        f[1] = f[2] = BYTE(length);
        BYTE fcs = 0;
        for (size_t i = 4; i < 4 + length; ++i)
            fcs = BYTE(fcs + f[i]);
        f[4 + length] = fcs;
    }
    int m_station;
    std::vector<BYTE> m_pending;
};
