#include "devices/framing/ModbusFrame.h"

#include "devices/core/DataFormat.h"
#include "devices/framing/CHMIModbusCrc.h"
#include "devices/framing/AsciiHex.h"

#include <cstring>

namespace modbus {

int AreaFunction(const CString& area)
{
    if (area == "Coil Status")
        return 1;
    if (area == "Input Status")
        return 2;
    if (area == "Holding Register")
        return 3;
    if (area == "Input Registers")
        return 4;
    return 0;
}

int ReadQuantity(int function, int lengthBytes)
{
    // The field is 16 bits; a stored length beyond what it can say is cut as the wire cuts it,
    // without overflowing on the way.
    const long long q = function == 1 || function == 2 ? (long long)lengthBytes * 8 : lengthBytes / 2;
    return int(q < 0 ? 0 : q & 0xFFFF);
}

int ReplyDataBytes(int function, int quantity)
{
    return function == 1 || function == 2 ? (quantity + 7) / 8 : quantity * 2;
}

void FloatToFormatBytes(float value, const CString& dataType, BYTE out[4])
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const BYTE b3 = BYTE(bits >> 24), b2 = BYTE(bits >> 16), b1 = BYTE(bits >> 8), b0 = BYTE(bits);
    if (dataType == "4bit_double4321") {
        out[0] = b3; out[1] = b2; out[2] = b1; out[3] = b0;
    } else if (dataType == "4bit_double1234") {
        out[0] = b0; out[1] = b1; out[2] = b2; out[3] = b3;
    } else if (dataType == "4bit_double3412") {
        out[0] = b2; out[1] = b3; out[2] = b0; out[3] = b1;
    } else {
        out[0] = b1; out[1] = b0; out[2] = b3; out[3] = b2;
    }
}

static void PutCrc(BYTE* out, int n)
{
    const WORD crc = Crc16(out, n);
    out[n] = BYTE(crc & 0xFF);
    out[n + 1] = BYTE(crc >> 8);
}

int BuildRtuRead(BYTE* out, BYTE slave, BYTE function, WORD address, WORD quantity)
{
    out[0] = slave;
    out[1] = function;
    out[2] = BYTE(address >> 8);
    out[3] = BYTE(address);
    out[4] = BYTE(quantity >> 8);
    out[5] = BYTE(quantity);
    PutCrc(out, 6);
    return 8;
}

int BuildRtuWriteCoil(BYTE* out, BYTE slave, WORD address, bool on)
{
    out[0] = slave;
    out[1] = 0x05;
    out[2] = BYTE(address >> 8);
    out[3] = BYTE(address);
    out[4] = on ? 0xFF : 0x00;
    out[5] = 0x00;
    PutCrc(out, 6);
    return 8;
}

int BuildRtuWriteRegister(BYTE* out, BYTE slave, WORD address, WORD value)
{
    out[0] = slave;
    out[1] = 0x06;
    out[2] = BYTE(address >> 8);
    out[3] = BYTE(address);
    out[4] = BYTE(value >> 8);
    out[5] = BYTE(value);
    PutCrc(out, 6);
    return 8;
}

int BuildRtuWriteFloat(BYTE* out, BYTE slave, WORD address, float value, const CString& dataType)
{
    out[0] = slave;
    out[1] = 0x10;
    out[2] = BYTE(address >> 8);
    out[3] = BYTE(address);
    out[4] = 0x00;
    out[5] = 0x02;
    out[6] = 0x04;
    FloatToFormatBytes(value, dataType, out + 7);
    PutCrc(out, 11);
    return 13;
}

int WordWriteRegisters(int raw, const CString& dataType, WORD regs[2])
{
    BYTE bytes[4];
    int width = 0;
    if (!EncodeRaw(double(raw), dataType, bytes, width)) {
        regs[0] = WORD(raw);
        return 1;
    }
    if (width == 4) {
        regs[0] = WORD(bytes[0] << 8 | bytes[1]);
        regs[1] = WORD(bytes[2] << 8 | bytes[3]);
        return 2;
    }
    regs[0] = width == 2 ? WORD(bytes[0] << 8 | bytes[1]) : WORD(bytes[0]);
    return 1;
}

int BuildRtuWriteRegisters2(BYTE* out, BYTE slave, WORD address, const WORD regs[2])
{
    const BYTE frame[11] = {slave, 0x10, BYTE(address >> 8), BYTE(address), 0x00, 0x02, 0x04,
                            BYTE(regs[0] >> 8), BYTE(regs[0]), BYTE(regs[1] >> 8), BYTE(regs[1])};
    std::memcpy(out, frame, sizeof frame);
    PutCrc(out, 11);
    return 13;
}

int AsciiWrap(const BYTE* bytes, int n, BYTE* out)
{
    out[0] = ':';
    int at = 1;
    for (int i = 0; i < n; ++i)
        at = PutHex(out, at, bytes[i], 2);
    at = PutHex(out, at, CalcLrc(bytes, WORD(n)), 2);
    out[at++] = 0x0D;
    out[at++] = 0x0A;
    return at;
}

static int HexNibble(BYTE c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool AsciiUnwrap(const BYTE* text, int count, BYTE* out, int& n)
{
    n = 0;
    if (!text || count < 7 || (count - 5) % 2 != 0 || text[0] != ':' || text[count - 2] != 0x0D ||
        text[count - 1] != 0x0A)
        return false;
    const int bytes = (count - 3) / 2;  // data bytes and the LRC
    BYTE lrcSum = 0;
    for (int i = 0; i < bytes; ++i) {
        const int hi = HexNibble(text[1 + 2 * i]);
        const int lo = HexNibble(text[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return false;
        const BYTE b = BYTE(hi << 4 | lo);
        lrcSum = BYTE(lrcSum + b);
        if (i < bytes - 1)
            out[i] = b;
    }
    // The LRC makes the sum of all bytes, itself included, zero.
    if (lrcSum != 0)
        return false;
    n = bytes - 1;
    return true;
}

int BuildTcpRead(BYTE* out, BYTE unit, BYTE function, WORD address, WORD quantity)
{
    const BYTE frame[12] = {0, 0, 0, 0, 0, 6, unit, function, BYTE(address >> 8), BYTE(address),
                            BYTE(quantity >> 8), BYTE(quantity)};
    std::memcpy(out, frame, sizeof frame);
    return 12;
}

int TcpWrap(const BYTE* rtu, int n, BYTE* out)
{
    const BYTE header[6] = {0, 0, 0, 0, BYTE(n >> 8), BYTE(n)};
    std::memcpy(out, header, sizeof header);
    std::memcpy(out + 6, rtu, size_t(n));
    return n + 6;
}

ReplyView ParseRtuReply(const BYTE* bytes, int count, BYTE slave, int function, int expectedData)
{
    ReplyView v;
    if (!bytes || count < 5)
        return v;
    if (bytes[0] != slave) {
        v.status = ReplyStatus::WrongStation;
        return v;
    }
    const WORD crc = Crc16(bytes, count - 2);
    if (bytes[count - 2] != BYTE(crc & 0xFF) || bytes[count - 1] != BYTE(crc >> 8)) {
        v.status = ReplyStatus::BadCrc;
        return v;
    }
    if (bytes[1] == BYTE(function | 0x80)) {
        v.status = ReplyStatus::Exception;
        v.exceptionCode = bytes[2];
        return v;
    }
    if (bytes[1] != function) {
        v.status = ReplyStatus::WrongFunction;
        return v;
    }
    if (function == 5 || function == 6 || function == 16) {
        v.status = count == 8 ? ReplyStatus::Echo : ReplyStatus::BadLength;
        return v;
    }
    // The byte count must describe exactly the bytes between it and the CRC, and a read must
    // bring as many as it asked for: a shorter run, or one meant for another request, would
    // otherwise be taken as the block's data.
    const int byteCount = bytes[2];
    if (byteCount != count - 5 || (expectedData >= 0 && byteCount != expectedData)) {
        v.status = ReplyStatus::BadLength;
        return v;
    }
    v.status = ReplyStatus::Ok;
    v.data = bytes + 3;
    v.dataLength = byteCount;
    return v;
}

ReplyView ParseTcpReply(const BYTE* bytes, int count, BYTE unit, int function, int expectedData)
{
    ReplyView v;
    if (!bytes || count < 8)
        return v;
    if (bytes[6] != unit) {
        v.status = ReplyStatus::WrongStation;
        return v;
    }
    if (bytes[7] == BYTE(function | 0x80)) {
        v.status = ReplyStatus::Exception;
        v.exceptionCode = count > 8 ? bytes[8] : 0;
        return v;
    }
    if (bytes[7] != function) {
        v.status = ReplyStatus::WrongFunction;
        return v;
    }
    const int length = bytes[4] * 256 + bytes[5];
    if (bytes[2] != 0 || bytes[3] != 0 || length != count - 6) {
        v.status = ReplyStatus::BadLength;
        return v;
    }
    if (function == 5 || function == 6 || function == 16) {
        v.status = ReplyStatus::Echo;
        return v;
    }
    if (count < 9) {
        v.status = ReplyStatus::TooShort;
        return v;
    }
    const int byteCount = bytes[8];
    if (byteCount != count - 9 || (expectedData >= 0 && byteCount != expectedData)) {
        v.status = ReplyStatus::BadLength;
        return v;
    }
    v.status = ReplyStatus::Ok;
    v.data = bytes + 9;
    v.dataLength = byteCount;
    return v;
}

}  // namespace modbus
