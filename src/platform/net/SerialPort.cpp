/*
 * Drives a serial device through termios on a non-blocking descriptor, so that waiting is done in
 * poll and bounded by the time-outs held in the port. A name from a project is first turned into a
 * device path, Open claims that path and puts the line in raw mode, and the line settings are then
 * translated to and from termios by two free functions. Opening resets the time-outs, so they have
 * to be set after it. Failed system calls in opening, setting the line, reading and writing leave
 * their errno in m_nLastError. The port name map is shared by the whole process under a mutex; a
 * port's own members have no lock.
 */
#include "platform/net/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Rounds down to whole milliseconds. The steady clock keeps time-outs right when the system time
// is changed.
long long MsSince(SteadyClock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - t).count();
}

// The rates termios names by a constant; others go through SetCustomBaudRate
constexpr std::pair<DWORD, speed_t> kSpeeds[] = {
    {50, B50},       {75, B75},       {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},     {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// B0 doubles as "not in the table", which works because the table has no entry for rate 0. Callers
// test for it to choose the custom rate path.
speed_t SpeedConstant(DWORD baud)
{
    for (const auto& [rate, constant] : kSpeeds)
        if (rate == baud)
            return constant;
    return B0;
}

// The reverse lookup; a speed outside the table gives 0, so a caller must not take 0 for a real
// rate.
DWORD RateOf(speed_t s)
{
    for (const auto& [rate, constant] : kSpeeds)
        if (constant == s)
            return rate;
    return 0;
}

std::mutex& PortMapLock()
{
    static std::mutex m;
    return m;
}

// Must be used with PortMapLock held. Both are function statics, so they exist on first use even
// if that comes from another static's constructor.
std::vector<std::pair<CString, CString>>& PortMap()
{
    static std::vector<std::pair<CString, CString>> map;
    return map;
}

}  // namespace

void SetSerialPortMap(const std::vector<std::pair<CString, CString>>& map)
{
    std::lock_guard<std::mutex> guard(PortMapLock());
    PortMap() = map;
}

CString ResolveSerialPortName(const CString& port)
{
    CString name = port;
    if (name.Left(4) == "\\\\.\\")
        name = name.Mid(4);
    {
        // The guard also covers the copy made by the return, so a map replaced meanwhile cannot
        // pull the string away. The first matching entry wins, and the prefix is already stripped,
        // so keys are compared with the bare name.
        std::lock_guard<std::mutex> guard(PortMapLock());
        for (const auto& [from, to] : PortMap())
            if (from.CompareNoCase(name) == 0)
                return to;
    }
    if (name.GetLength() > 3 && name.Left(3).CompareNoCase("COM") == 0) {
        int n = 0;
        int i = 3;
        // The bound on n keeps the multiplication from overflowing. COM1234567 stops after six
        // digits, i falls short of the length, and the name is returned as it is.
        for (; i < name.GetLength() && name[i] >= '0' && name[i] <= '9' && n < 100000; ++i)
            n = n * 10 + (name[i] - '0');
        // Requires digits up to the end and a number from 1: \\.\COM12 gives n = 12 and
        // /dev/ttyS11, while COM0 and COM3x fall through as paths.
        if (i == name.GetLength() && n >= 1) {
            CString path;
            path.Format("/dev/ttyS%d", n - 1);
            return path;
        }
    }
    return name;
}

SerialPort::~SerialPort()
{
    Close();
}

BOOL SerialPort::Open(const CString& path)
{
    // An open port is given up first, so a failed Open leaves the object closed rather than on its
    // former device.
    Close();
    m_nLastError = 0;
    // O_NONBLOCK keeps the open from waiting for carrier and makes read and write return at once,
    // which Read and Write rely on. O_NOCTTY keeps the device from becoming the controlling
    // terminal.
    int fd = ::open(path.GetString(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_nLastError = errno;
        return FALSE;
    }
    // No sharing, as the Win32 port is opened: a second opener is refused.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !isatty(fd)) {
        m_nLastError = errno ? errno : ENOTTY;
        ::close(fd);
        return FALSE;
    }
    // flock binds only openers that also take the lock; TIOCEXCL makes the kernel refuse further
    // opens by ordinary processes. Its result is not checked, so a device without it still opens.
    ioctl(fd, TIOCEXCL);
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        // CLOCAL ignores the carrier line, so a device that doesn't raise it can still be used;
        // CREAD enables the receiver.
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSANOW, &tio);
    }
    m_fd = fd;
    m_strPath = path;
    m_timeouts = SerialTimeouts{};
    return TRUE;
}

// Can be called repeatedly. The path, time-outs and last error stay readable afterwards.
void SerialPort::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Leaves dsrFlow as the caller had it, since termios holds nothing to fill it from.
void TermiosToLine(const termios& tio, SerialLine& line)
{
    line.baudRate = RateOf(cfgetospeed(&tio));
    switch (tio.c_cflag & CSIZE) {
    case CS5: line.dataBits = 5; break;
    case CS6: line.dataBits = 6; break;
    case CS7: line.dataBits = 7; break;
    default: line.dataBits = 8; break;
    }
    if (!(tio.c_cflag & PARENB))
        line.parity = PARITY_NONE;
    else if (tio.c_cflag & CMSPAR)
        line.parity = (tio.c_cflag & PARODD) ? PARITY_MARK : PARITY_SPACE;
    else
        line.parity = (tio.c_cflag & PARODD) ? PARITY_ODD : PARITY_EVEN;
    line.stopBits = (tio.c_cflag & CSTOPB) ? STOPBITS_TWO : STOPBITS_ONE;
    line.parityCheck = (tio.c_iflag & INPCK) != 0;
    line.ctsFlow = (tio.c_cflag & CRTSCTS) != 0;
    line.xonXoffOut = (tio.c_iflag & IXON) != 0;
    line.xonXoffIn = (tio.c_iflag & IXOFF) != 0;
    line.xonChar = tio.c_cc[VSTART];
    line.xoffChar = tio.c_cc[VSTOP];
}

// Changes the termios passed in, so whatever isn't set here carries over from the device.
// cfmakeraw has to come first, because it also touches character size, parity and VMIN, which are
// set below.
void LineToTermios(const SerialLine& line, termios& tio)
{
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~CSIZE;
    switch (line.dataBits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
    }
    // All three bits are cleared first because the cases only add bits. CMSPAR turns parity into a
    // fixed bit, and PARODD then selects mark rather than space.
    tio.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (line.parity) {
    case PARITY_ODD: tio.c_cflag |= PARENB | PARODD; break;
    case PARITY_EVEN: tio.c_cflag |= PARENB; break;
    case PARITY_MARK: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case PARITY_SPACE: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    // termios knows one or two stop bits; one and a half is sent as two.
    if (line.stopBits == STOPBITS_ONE)
        tio.c_cflag &= ~CSTOPB;
    else
        tio.c_cflag |= CSTOPB;
    if (line.parityCheck && line.parity != PARITY_NONE)
        tio.c_iflag |= INPCK;
    else
        tio.c_iflag &= ~INPCK;
    if (line.ctsFlow)
        tio.c_cflag |= CRTSCTS;
    else
        tio.c_cflag &= ~CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (line.xonXoffOut)
        tio.c_iflag |= IXON;
    if (line.xonXoffIn)
        tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = line.xonChar;
    tio.c_cc[VSTOP] = line.xoffChar;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    // A rate without a constant leaves the speed fields alone; SetLine handles it afterwards.
    const speed_t speed = SpeedConstant(line.baudRate);
    if (speed != B0) {
        cfsetispeed(&tio, speed);
        cfsetospeed(&tio, speed);
    }
}

BOOL SerialPort::GetLine(SerialLine& line) const
{
    termios tio{};
    if (m_fd < 0 || tcgetattr(m_fd, &tio) != 0)
        return FALSE;
    TermiosToLine(tio, line);
    return TRUE;
}

BOOL SerialPort::SetLine(const SerialLine& line)
{
    termios tio{};
    if (m_fd < 0 || tcgetattr(m_fd, &tio) != 0)
        return FALSE;
    LineToTermios(line, tio);
    if (tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        m_nLastError = errno;
        return FALSE;
    }
    // Runs after tcsetattr, which would otherwise write the old speed over the custom one. For
    // 14400 the table gives B0, so the rate goes through SetCustomBaudRate; a baudRate of 0
    // requests no change of rate.
    if (SpeedConstant(line.baudRate) == B0 && line.baudRate != 0 && !SetCustomBaudRate(m_fd, line.baudRate)) {
        m_nLastError = errno;
        return FALSE;
    }
    return TRUE;
}

BOOL SerialPort::SetTimeouts(const SerialTimeouts& timeouts)
{
    if (m_fd < 0)
        return FALSE;
    m_timeouts = timeouts;
    return TRUE;
}

static BOOL SetModemLine(int fd, int bit, bool on)
{
    if (fd < 0)
        return FALSE;
    int flag = bit;
    // A pty has no modem lines; the request fails there and that is no error of the caller.
    return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &flag) == 0 || errno == EINVAL || errno == ENOTTY;
}

BOOL SerialPort::SetDtr(bool on)
{
    return SetModemLine(m_fd, TIOCM_DTR, on);
}

BOOL SerialPort::SetRts(bool on)
{
    return SetModemLine(m_fd, TIOCM_RTS, on);
}

BOOL SerialPort::Purge(bool input, bool output)
{
    if (m_fd < 0)
        return FALSE;
    int which = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
    // Has to return before tcflush, since with neither flag set the selection above falls to
    // TCOFLUSH and would discard output.
    if (!input && !output)
        return TRUE;
    return tcflush(m_fd, which) == 0;
}

int SerialPort::InputQueued() const
{
    int n = 0;
    if (m_fd < 0 || ioctl(m_fd, FIONREAD, &n) != 0)
        return -1;
    return n;
}

int SerialPort::OutputQueued() const
{
    int n = 0;
    if (m_fd < 0 || ioctl(m_fd, TIOCOUTQ, &n) != 0)
        return -1;
    return n;
}

// A closed port counts as hung up. poll reports POLLHUP, POLLERR and POLLNVAL without being asked,
// the zero time-out keeps it from waiting, and an interrupted call is taken as still connected.
BOOL SerialPort::IsHungUp() const
{
    if (m_fd < 0)
        return TRUE;
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0)
        return errno != EINTR;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Reads what is queued, then polls for more until max bytes have arrived or a time-out ends it.
// Running out of time is a success, with count telling how much came, possibly 0. With every read
// time-out 0 it waits until the buffer is full or the line fails.
BOOL SerialPort::Read(BYTE* buffer, int max, int& count)
{
    count = 0;
    if (m_fd < 0)
        return FALSE;
    if (max <= 0)
        return TRUE;
    const SerialTimeouts& t = m_timeouts;
    const bool immediate = t.readInterval == kMaxDword && t.readTotalMultiplier == 0 && t.readTotalConstant == 0;
    // Computed in 64 bits, as the product of two large values would overflow a DWORD. Multiplier
    // 2, constant 50 and max 10 allow 70 ms for the whole call, counted from its start.
    const long long total = (long long)t.readTotalMultiplier * max + t.readTotalConstant;
    const bool useTotal = t.readTotalMultiplier != 0 || t.readTotalConstant != 0;
    const bool useInterval = t.readInterval != 0 && t.readInterval != kMaxDword;
    const auto start = SteadyClock::now();
    auto lastByte = start;
    for (;;) {
        ssize_t n = ::read(m_fd, buffer + count, size_t(max - count));
        if (n > 0) {
            count += int(n);
            lastByte = SteadyClock::now();
            if (count >= max)
                return TRUE;
            continue;
        }
        if (n == 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) {
            // n == 0 on a tty without bytes (VMIN 0); a hung-up line reports POLLHUP below.
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            m_nLastError = errno;
            return FALSE;
        }
        if (immediate)
            return TRUE;
        // With no time-out due sooner, poll wakes each second and the loop tries again. The cap
        // also keeps the value within poll's int.
        long long wait = 1000;
        if (useTotal)
            wait = std::min(wait, total - MsSince(start));
        // The interval counts only once a byte has arrived, so alone it never ends the wait for
        // the first one. With an interval of 20 ms and the last byte 15 ms ago, 5 ms remain.
        if (useInterval && count > 0)
            wait = std::min(wait, (long long)t.readInterval - MsSince(lastByte));
        if (wait <= 0)
            return TRUE;
        pollfd p{m_fd, POLLIN, 0};
        int r = ::poll(&p, 1, int(wait));
        if (r < 0 && errno != EINTR) {
            m_nLastError = errno;
            return FALSE;
        }
        if (r > 0 && (p.revents & (POLLERR | POLLNVAL))) {
            m_nLastError = EIO;
            return FALSE;
        }
        // A hang-up with POLLIN still set goes round again, so bytes received before it are
        // delivered first.
        if (r > 0 && (p.revents & POLLHUP) && !(p.revents & POLLIN)) {
            // The other side is gone (an unplugged adapter, a closed pty): a failed read.
            m_nLastError = EIO;
            return FALSE;
        }
    }
}

// Returns TRUE on a time-out as well, so callers must compare written with count. Done means
// handed to the kernel's queue, not sent; Drain waits for that.
BOOL SerialPort::Write(const BYTE* bytes, int count, int& written)
{
    written = 0;
    if (m_fd < 0)
        return FALSE;
    const SerialTimeouts& t = m_timeouts;
    const bool useTotal = t.writeTotalMultiplier != 0 || t.writeTotalConstant != 0;
    const long long total = (long long)t.writeTotalMultiplier * count + t.writeTotalConstant;
    const auto start = SteadyClock::now();
    while (written < count) {
        ssize_t n = ::write(m_fd, bytes + written, size_t(count - written));
        if (n > 0) {
            written += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_nLastError = errno;
            return FALSE;
        }
        // Multiplier 1, constant 100 and 20 bytes allow 120 ms in all. With both 0 there is no
        // limit, and the wait simply repeats in one-second steps.
        long long wait = useTotal ? total - MsSince(start) : 1000;
        if (wait <= 0)
            return TRUE;  // timed out: the count written tells the caller
        pollfd p{m_fd, POLLOUT, 0};
        int r = ::poll(&p, 1, int(std::min(wait, 1000LL)));
        if (r < 0 && errno != EINTR) {
            m_nLastError = errno;
            return FALSE;
        }
        if (r > 0 && (p.revents & (POLLERR | POLLNVAL | POLLHUP))) {
            m_nLastError = EIO;
            return FALSE;
        }
    }
    return TRUE;
}

// Polls the queue length each millisecond, since tcdrain takes no time limit. The queue is checked
// before the clock, so a timeoutMs of 0 still succeeds when it is already empty.
BOOL SerialPort::Drain(int timeoutMs)
{
    const auto start = SteadyClock::now();
    for (;;) {
        int queued = OutputQueued();
        if (queued < 0)
            return FALSE;
        if (queued == 0)
            return TRUE;
        if (MsSince(start) >= timeoutMs)
            return FALSE;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
