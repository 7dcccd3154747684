#pragma once
// Modbus framing as plain functions from values to bytes and from bytes to results, apart
// from any transport, so that they can be tested and fuzzed without a line.
//
// RTU request (8 bytes): slave, function, address (2, high first), quantity (2, high
// first), CRC-16 (2, low first). Writes: function 5 (coil: FF 00 on, 00 00 off), 6 (one
// register), 16 (two registers carrying a float: 00 02, byte count 04, four value bytes).
// RTU reply: slave, function, byte count, data..., CRC (low first); an exception reply has
// the function's high bit set and one exception code byte.
//
// TCP request: the application header (transaction 00 00, protocol 00 00, length (2): the
// bytes after the length field, unit), then the function and its fields as in RTU, no CRC.
// TCP reply: header, function, byte count, data.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

namespace modbus {

constexpr int kRtuReadLength = 8;
constexpr int kTcpHeaderLength = 7;

// Function code of a data area name of the standard four, or 0.
int AreaFunction(const CString& area);
// Quantity field of a read of a block of length bytes: registers for 3 and 4, bits for 1
// and 2 (the block length is a byte count in both cases).
int ReadQuantity(int function, int lengthBytes);
// Data bytes the reply to a read of that quantity carries.
int ReplyDataBytes(int function, int quantity);

// The four bytes of a float in the order a float data format stores them (B3 most
// significant). A name containing "double" that is none of the four orders takes the
// "4bit_double" order.
void FloatToFormatBytes(float value, const CString& dataType, BYTE out[4]);

int BuildRtuRead(BYTE* out, BYTE slave, BYTE function, WORD address, WORD quantity);
int BuildRtuWriteCoil(BYTE* out, BYTE slave, WORD address, bool on);
int BuildRtuWriteRegister(BYTE* out, BYTE slave, WORD address, WORD value);
int BuildRtuWriteFloat(BYTE* out, BYTE slave, WORD address, float value, const CString& dataType);

// The register contents of a word write of an integer raw value, laid out so that the
// variable's data format reads the same value back from the block: a 4-byte integer format
// takes two registers (its four bytes in the format's order), a 2-byte format one register in
// its byte order, a 1-byte format the low byte of one register. A name outside the table
// keeps the low 16 bits of raw in one register. Answers the register count, 1 or 2.
int WordWriteRegisters(int raw, const CString& dataType, WORD regs[2]);
// Function 16 with two registers (byte count 4), high byte first in each register.
int BuildRtuWriteRegisters2(BYTE* out, BYTE slave, WORD address, const WORD regs[2]);

// ASCII framing of a frame's bytes without their CRC: ':', two upper-case hexadecimal
// characters per byte, the LRC as two more, CR LF. out needs 2n + 5 bytes.
int AsciiWrap(const BYTE* bytes, int n, BYTE* out);
// The bytes an ASCII frame carries, without its LRC; FALSE when the frame is not one (no
// ':', no CR LF, an odd or non-hexadecimal text, a wrong LRC). out needs (count - 5) / 2 bytes.
bool AsciiUnwrap(const BYTE* text, int count, BYTE* out, int& n);

int BuildTcpRead(BYTE* out, BYTE unit, BYTE function, WORD address, WORD quantity);
// The TCP form of an RTU frame of n bytes without its CRC: the application header with the
// length n in front of the same bytes. out needs n + 6 bytes.
int TcpWrap(const BYTE* rtu, int n, BYTE* out);

enum class ReplyStatus {
    Ok,            // a data reply that matches the request
    Echo,          // a well-formed reply to a write (no data)
    TooShort,
    WrongStation,
    WrongFunction,
    Exception,     // the device answered with an exception code
    BadCrc,
    BadLength,     // the byte count or header length does not fit the bytes or the request
};

struct ReplyView {
    ReplyStatus status = ReplyStatus::TooShort;
    const BYTE* data = nullptr;  // the data bytes of a read reply
    int dataLength = 0;
    int exceptionCode = 0;
};

// Checks an RTU reply to a request of the given station and function. expectedData is the
// number of data bytes the request asked for (ReplyDataBytes); -1 accepts any count that
// agrees with the frame.
ReplyView ParseRtuReply(const BYTE* bytes, int count, BYTE slave, int function, int expectedData);
// The same for a TCP reply (function 1 to 4; the vendor functions are checked by their caller).
ReplyView ParseTcpReply(const BYTE* bytes, int count, BYTE unit, int function, int expectedData);

}  // namespace modbus
