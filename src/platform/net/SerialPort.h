#pragma once
// A serial port on termios with the knobs of the Win32 serial API: rate, data bits, parity
// (none, odd, even, mark, space), stop bits, DTR/RTS, flow control, read-interval and total
// time-outs, purge and drain. Reads and writes wait only as long as the time-outs say.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <utility>
#include <vector>

enum SerialParity : BYTE { PARITY_NONE = 0, PARITY_ODD = 1, PARITY_EVEN = 2, PARITY_MARK = 3, PARITY_SPACE = 4 };
enum SerialStopBits : BYTE { STOPBITS_ONE = 0, STOPBITS_ONE5 = 1, STOPBITS_TWO = 2 };

struct SerialLine {
    DWORD baudRate = 9600;
    int dataBits = 8;
    BYTE parity = PARITY_NONE;
    BYTE stopBits = STOPBITS_ONE;
    bool parityCheck = false;  // check the parity of received bytes
    bool ctsFlow = false;      // hold output while CTS is low (RTS/CTS handshake)
    bool dsrFlow = false;      // Linux has no DSR flow control; kept for the caller's record
    bool xonXoffOut = false;
    bool xonXoffIn = false;
    BYTE xonChar = 0x11;
    BYTE xoffChar = 0x13;
};

// The Win32 time-out record, in milliseconds. readInterval MAXDWORD with both read totals 0
// makes a read return at once with what is queued.
struct SerialTimeouts {
    DWORD readInterval = 0;
    DWORD readTotalMultiplier = 0;
    DWORD readTotalConstant = 0;
    DWORD writeTotalMultiplier = 0;
    DWORD writeTotalConstant = 0;
};

constexpr DWORD kMaxDword = 0xFFFFFFFFu;

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens a device path for reading and writing, exclusively.
    BOOL Open(const CString& path);
    void Close();
    BOOL IsOpen() const { return m_fd >= 0; }

    BOOL GetLine(SerialLine& line) const;
    // Applies the settings; a rate the kernel cannot set fails without changing the others.
    BOOL SetLine(const SerialLine& line);
    BOOL SetTimeouts(const SerialTimeouts& timeouts);
    SerialTimeouts GetTimeouts() const { return m_timeouts; }
    BOOL SetDtr(bool on);
    BOOL SetRts(bool on);
    // Discards what waits in the input and/or output queues.
    BOOL Purge(bool input, bool output);
    // Bytes waiting to be read, or -1 when the port cannot tell (it failed).
    int InputQueued() const;
    int OutputQueued() const;
    // TRUE when the line has gone (an unplugged adapter, the far end of a pty closed).
    BOOL IsHungUp() const;
    // Reads at most max bytes as the time-outs say.
    BOOL Read(BYTE* buffer, int max, int& count);
    BOOL Write(const BYTE* bytes, int count, int& written);
    // Waits until the output queue is empty, at most timeoutMs.
    BOOL Drain(int timeoutMs);

    const CString& Path() const { return m_strPath; }
    int LastError() const { return m_nLastError; }

private:
    int m_fd = -1;
    int m_nLastError = 0;
    CString m_strPath;
    SerialTimeouts m_timeouts;
};

// The device path of a port name from a project made on Windows: "COM3" or "\\.\COM12". A
// name the player's settings map (SetSerialPortMap, e.g. COM3 -> /dev/ttyUSB0) goes there;
// other COMn names go to /dev/ttyS(n-1); anything else is taken as a path.
CString ResolveSerialPortName(const CString& name);
// Replaces the map of port names (keys compare without letter case).
void SetSerialPortMap(const std::vector<std::pair<CString, CString>>& map);

struct termios;
// The translation between the Win32-style settings and termios, kept apart from the device so
// that it can be checked on its own (a pty ignores data bits and parity).
void LineToTermios(const SerialLine& line, termios& tio);
void TermiosToLine(const termios& tio, SerialLine& line);

// Sets a rate that has no termios constant (14400 and the like) through the kernel's
// free-rate interface; answers FALSE when the device refuses it.
BOOL SetCustomBaudRate(int fd, DWORD baud);
