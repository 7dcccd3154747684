#include "devices/framing/ModbusFrame.h"

#include "devices/framing/AsciiHex.h"
#include "devices/framing/ModbusCrc.h"

#include <algorithm>
#include <cstring>

namespace modbus {

int ReadQuantity(int function, int lengthBytes)
{
    const long long q = function == kReadCoils || function == kReadDiscreteInputs ? (long long)lengthBytes * 8
                                                                                   : lengthBytes / 2;
    return int(q < 0 ? 0 : q & 0xFFFF);
}

int ReplyDataBytes(int function, int quantity)
{
    return function == kReadCoils || function == kReadDiscreteInputs ? (quantity + 7) / 8 : quantity * 2;
}

BOOL IsWriteFunction(int function)
{
    return function == kWriteSingleCoil || function == kWriteSingleRegister || function == kWriteMultipleCoils ||
           function == kWriteMultipleRegisters;
}

int BuildFieldsRequest(BYTE* out, BYTE slave, BYTE function, WORD first, WORD second)
{
    const BYTE unit[kFieldsLength] = {slave, function, BYTE(first >> 8), BYTE(first), BYTE(second >> 8), BYTE(second)};
    std::memcpy(out, unit, sizeof unit);
    return kFieldsLength;
}

int BuildRead(BYTE* out, BYTE slave, BYTE function, WORD address, WORD quantity)
{
    return BuildFieldsRequest(out, slave, function, address, quantity);
}

int BuildWriteCoil(BYTE* out, BYTE slave, WORD address, bool on)
{
    return BuildFieldsRequest(out, slave, kWriteSingleCoil, address, on ? 0xFF00 : 0x0000);
}

int BuildWriteRegister(BYTE* out, BYTE slave, WORD address, WORD value)
{
    return BuildFieldsRequest(out, slave, kWriteSingleRegister, address, value);
}

int BuildLoopback(BYTE* out, BYTE slave)
{
    return BuildFieldsRequest(out, slave, kDiagnostics, 0x0000, 0xA537);
}

int BuildWriteRegisters(BYTE* out, BYTE slave, WORD address, WORD count, const WORD* values, int valueCount)
{
    int n = BuildFieldsRequest(out, slave, kWriteMultipleRegisters, address, count);
    out[n++] = BYTE((2 * count) % 256);
    for (int i = 0; i < count; ++i) {
        const WORD v = i < valueCount ? values[i] : 0;
        out[n++] = BYTE(v >> 8);
        out[n++] = BYTE(v);
    }
    return n;
}

int BuildWriteCoils(BYTE* out, BYTE slave, WORD address, WORD count, const BYTE* states, int stateCount)
{
    int n = BuildFieldsRequest(out, slave, kWriteMultipleCoils, address, count);
    const int bytes = (count + 7) / 8;
    out[n++] = BYTE(bytes);
    std::memset(out + n, 0, size_t(bytes));
    for (int i = 0; i < count && i < stateCount; ++i)
        if (states[i])
            out[n + i / 8] |= BYTE(1 << (i % 8));
    return n + bytes;
}

int BuildReadFileRecord(BYTE* out, BYTE slave, WORD file, WORD record, WORD length)
{
    const BYTE unit[10] = {slave, kReadFileRecord, 0x07, 0x06, BYTE(file >> 8), BYTE(file), BYTE(record >> 8),
                           BYTE(record), BYTE(length >> 8), BYTE(length)};
    std::memcpy(out, unit, sizeof unit);
    return 10;
}

int BuildWriteFileRecord(BYTE* out, BYTE slave, BYTE referenceType, WORD file, WORD record, const BYTE* data, int n)
{
    const WORD length = WORD(n / 2);
    const BYTE unit[10] = {slave, kWriteFileRecord, BYTE(7 + n), referenceType, BYTE(file >> 8), BYTE(file),
                           BYTE(record >> 8), BYTE(record), BYTE(length >> 8), BYTE(length)};
    std::memcpy(out, unit, sizeof unit);
    std::memcpy(out + 10, data, size_t(n));
    return 10 + n;
}

int BuildByteWrite(BYTE* out, BYTE slave, BYTE function, WORD address, BYTE value)
{
    const BYTE unit[5] = {slave, function, BYTE(address >> 8), BYTE(address), value};
    std::memcpy(out, unit, sizeof unit);
    return 5;
}

int AppendCrc(BYTE* frame, int n)
{
    const WORD crc = Crc16(frame, n);
    frame[n] = BYTE(crc & 0xFF);
    frame[n + 1] = BYTE(crc >> 8);
    return n + kRtuCrcLength;
}

int AsciiWrap(const BYTE* unit, int n, BYTE* out)
{
    out[0] = ':';
    int at = 1;
    for (int i = 0; i < n; ++i)
        at = PutHex(out, at, unit[i], 2);
    at = PutHex(out, at, CalcLrc(unit, WORD(n)), 2);
    out[at++] = 0x0D;
    out[at++] = 0x0A;
    return at;
}

FrameStatus AsciiUnwrap(const BYTE* text, int count, BYTE* out, int& n)
{
    n = 0;
    if (!text || count < 7)
        return FrameStatus::NeedMore;
    if (text[0] != ':' || text[count - 2] != 0x0D || text[count - 1] != 0x0A || (count - 5) % 2 != 0)
        return FrameStatus::NotAFrame;
    const int bytes = (count - 3) / 2;  // the unit's bytes and the LRC
    BYTE sum = 0;
    for (int i = 0; i < bytes; ++i) {
        const int hi = HexNibble(text[1 + 2 * i]);
        const int lo = HexNibble(text[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return FrameStatus::NotAFrame;
        const BYTE b = BYTE(hi << 4 | lo);
        sum = BYTE(sum + b);
        if (i < bytes - 1)
            out[i] = b;
    }
    // The LRC makes the sum of all bytes, itself included, zero.
    if (sum != 0)
        return FrameStatus::BadCheck;
    n = bytes - 1;
    return FrameStatus::Complete;
}

int PutTcpHeader(BYTE* out, WORD transaction, int length)
{
    const BYTE header[kTcpHeaderLength] = {BYTE(transaction >> 8), BYTE(transaction), 0, 0, BYTE(length >> 8),
                                           BYTE(length)};
    std::memcpy(out, header, sizeof header);
    return kTcpHeaderLength;
}

int TcpWrap(const BYTE* unit, int n, BYTE* out)
{
    PutTcpHeader(out, 0, n);
    std::memmove(out + kTcpHeaderLength, unit, size_t(n));
    return n + kTcpHeaderLength;
}

namespace {

// The checks every reply unit shares: the slave, an exception reply, the function.
bool HeadRefused(const BYTE* unit, int n, BYTE slave, int function, ParsedReply& r)
{
    if (n < 2) {
        r.status = FrameStatus::NeedMore;
        return true;
    }
    if (unit[0] != slave) {
        r.status = FrameStatus::ForeignStation;
        return true;
    }
    if (unit[1] == BYTE(function | kExceptionFlag)) {
        r.status = FrameStatus::Exception;
        r.exceptionCode = n > 2 ? unit[2] : 0;
        return true;
    }
    if (unit[1] != BYTE(function)) {
        r.status = FrameStatus::WrongFunction;
        return true;
    }
    return false;
}

}  // namespace

ParsedReply ParseReplyUnit(const BYTE* unit, int n, BYTE slave, int function, int expectedData)
{
    ParsedReply r;
    if (HeadRefused(unit, n, slave, function, r))
        return r;
    if (IsWriteFunction(function))
        return ReplyOf(n < kFieldsLength ? FrameStatus::NeedMore
                                         : n == kFieldsLength ? FrameStatus::Complete : FrameStatus::BadLength);
    // The byte count must describe exactly the bytes behind it, and a read must bring as many
    // as it asked for: a shorter run, or one meant for another request, would otherwise be
    // taken for the block's data.
    if (n < 3)
        return ReplyOf(FrameStatus::NeedMore);
    const int byteCount = unit[2];
    if (n - 3 < byteCount)
        return ReplyOf(FrameStatus::NeedMore);
    if (n - 3 > byteCount || (expectedData >= 0 && byteCount != expectedData))
        return ReplyOf(FrameStatus::BadLength);
    return CompleteReply(unit + 3, byteCount);
}

ParsedReply ParseRtuReply(const BYTE* bytes, int count, BYTE slave, int function, int expectedData)
{
    if (!bytes || count < 5)
        return ReplyOf(FrameStatus::NeedMore);
    if (Crc16(bytes, count) != 0)  // the CRC of a frame with its own CRC behind it is 0
        return ReplyOf(FrameStatus::BadCheck);
    return ParseReplyUnit(bytes, count - kRtuCrcLength, slave, function, expectedData);
}

ParsedReply ParseAsciiReply(const BYTE* text, int count, BYTE slave, int function, int expectedData, BYTE* scratch)
{
    int n = 0;
    const FrameStatus unwrapped = AsciiUnwrap(text, count, scratch, n);
    if (unwrapped != FrameStatus::Complete)
        return ReplyOf(unwrapped);
    return ParseReplyUnit(scratch, n, slave, function, expectedData);
}

namespace {

// The TCP header of a reply: the protocol is Modbus and the length is the bytes that came.
bool TcpHeaderRefused(const BYTE* bytes, int count, ParsedReply& r)
{
    if (!bytes || count < kTcpHeaderLength + 2) {
        r.status = FrameStatus::NeedMore;
        return true;
    }
    if (bytes[2] != 0 || bytes[3] != 0) {
        r.status = FrameStatus::NotAFrame;
        return true;
    }
    const int length = bytes[4] * 256 + bytes[5];
    if (length != count - kTcpHeaderLength) {
        r.status = length > count - kTcpHeaderLength ? FrameStatus::NeedMore : FrameStatus::BadLength;
        return true;
    }
    return false;
}

}  // namespace

ParsedReply ParseTcpReply(const BYTE* bytes, int count, BYTE unit, int function, int expectedData)
{
    ParsedReply r;
    if (TcpHeaderRefused(bytes, count, r))
        return r;
    return ParseReplyUnit(bytes + kTcpHeaderLength, count - kTcpHeaderLength, unit, function, expectedData);
}

ParsedReply ParseTcpVendorReply(const BYTE* bytes, int count, BYTE unit, int function, int dataOffset)
{
    ParsedReply r;
    if (TcpHeaderRefused(bytes, count, r))
        return r;
    const BYTE* u = bytes + kTcpHeaderLength;
    const int n = count - kTcpHeaderLength;
    if (HeadRefused(u, n, unit, function, r))
        return r;
    if (n <= dataOffset)
        return ReplyOf(FrameStatus::NeedMore);
    return CompleteReply(u + dataOffset, n - dataOffset);
}

ParsedReply ParseMasterReply(const BYTE* unit, int n, BYTE slave, int function, int expectedData)
{
    ParsedReply r;
    if (n < 3 + expectedData)
        return ReplyOf(FrameStatus::NeedMore);
    if (HeadRefused(unit, n, slave, function, r))
        return r;
    return CompleteReply(unit + 3, expectedData);
}

FrameStatus ParseEchoReply(const BYTE* unit, int n, const BYTE* request, int compare)
{
    if (n < compare)
        return FrameStatus::NeedMore;
    return std::equal(request, request + compare, unit) ? FrameStatus::Complete : FrameStatus::WrongFunction;
}

FrameStatus CheckRtuTransaction(const BYTE* rx, int received, int capacity, int expected, int& length,
                                int& exceptionCode)
{
    length = 0;
    auto crcAt = [&](int count) { return count + kRtuCrcLength <= capacity && Crc16(rx, count + kRtuCrcLength) == 0; };
    if (capacity < 2)
        return FrameStatus::NeedMore;
    if (rx[1] > kExceptionFlag) {
        if (!crcAt(3))
            return FrameStatus::BadCheck;
        exceptionCode = rx[2];
        return FrameStatus::Exception;
    }
    if (expected != 0) {
        if (!crcAt(expected))
            return FrameStatus::BadCheck;
        length = expected;
        return FrameStatus::Complete;
    }
    if (received < 3 || !crcAt(received - kRtuCrcLength))
        return FrameStatus::BadCheck;
    length = received - kRtuCrcLength;
    return FrameStatus::Complete;
}

namespace {

BYTE AsciiByteAt(const BYTE* text, int i)
{
    return BYTE(HexCharValue(char(text[i])) << 4 | HexCharValue(char(text[i + 1])));
}

}  // namespace

FrameStatus CheckAsciiTransaction(const BYTE* text, int count, int& exceptionCode)
{
    if (count < 5 || CalcAsciiLrc(reinterpret_cast<const char*>(text), WORD(count)) != AsciiByteAt(text, count - 4))
        return FrameStatus::BadCheck;
    if (count >= 7 && AsciiByteAt(text, 3) > kExceptionFlag) {
        exceptionCode = AsciiByteAt(text, 5);
        return FrameStatus::Exception;
    }
    return FrameStatus::Complete;
}

int DecodeAsciiUnit(const BYTE* text, int count, BYTE* out, int capacity)
{
    const int n = (count - 5) / 2;
    for (int i = 0; i < n && i < capacity; ++i)
        out[i] = AsciiByteAt(text, 1 + 2 * i);
    return n;
}

ParsedReply ParseClientTcpReply(const BYTE* frame, int count, int crcMode)
{
    if (count < kTcpHeaderLength)
        return ReplyOf(FrameStatus::NeedMore);
    const int length = frame[4] * 256 + frame[5];
    if (count != length + kTcpHeaderLength)
        return ReplyOf(count < length + kTcpHeaderLength ? FrameStatus::NeedMore : FrameStatus::BadLength);
    const BYTE* payload = frame + kTcpHeaderLength;
    if (crcMode != 0) {
        if (length < kRtuCrcLength)
            return ReplyOf(FrameStatus::BadLength);
        const WORD crc = Crc16(payload, length - kRtuCrcLength);
        const BYTE a = payload[length - 2], b = payload[length - 1];
        const WORD stored = crcMode == 12 ? WORD(a | b << 8) : WORD(a << 8 | b);
        if (crc != stored)
            return ReplyOf(FrameStatus::BadCheck);
    } else if (WORD(frame[0] << 8 | frame[1]) != kClientTransaction) {
        return ReplyOf(FrameStatus::ForeignStation);
    }
    return CompleteReply(payload, length);
}

void UnpackBits(const BYTE* data, int count, std::vector<BYTE>& values)
{
    values.resize(std::max<size_t>(values.size(), size_t(count)));
    for (int i = 0; i < count; ++i)
        values[size_t(i)] = (data[i / 8] >> (i % 8)) & 1;
}

void UnpackRegisters(const BYTE* data, int count, std::vector<WORD>& values)
{
    values.resize(std::max<size_t>(values.size(), size_t(count)));
    for (int i = 0; i < count; ++i)
        values[size_t(i)] = WORD(data[2 * i] * 256 + data[2 * i + 1]);
}

}  // namespace modbus
