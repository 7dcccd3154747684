#pragma once
// Modbus frames: the request and reply units, and the RTU, ASCII and TCP forms that carry
// them. Every 16-bit field is high byte first; the CRC is low byte first.
//
// Request unit (the serial master's request as it stands, and what every form carries):
//   offset size  field
//      0    1    slave (unit) address
//      1    1    function code
//      2    2    first coil, input or register
//      4    2    reads: quantity; single writes: the value (a coil: FF 00 on, 00 00 off);
//                diagnostics: sub-function 00 00, then the test data (4: A5 37)
//      6    1    functions 15 and 16: byte count (16: 2 x count, taken modulo 256)
//      7    n    functions 15 and 16: the coils packed eight to a byte, or the registers
// Reply unit:
//      0    1    slave address
//      1    1    function code; with bit 7 set an exception reply
//      2    1    reads: byte count; exception replies: the exception code; writes: the
//                echo of the request's first six bytes goes on
//      3    n    reads: the data (registers high byte first, coils eight to a byte with the
//                lowest address in bit 0)
// RTU frame:     the unit, then the CRC-16 of the unit (2, low byte first).
// ASCII frame:   ':' (0x3A), each unit byte as two upper-case hexadecimal characters, the LRC
//                of the unit as two more, CR LF.
// TCP frame:     transaction (2, 00 00), protocol (2, 00 00), length (2: the bytes after it),
//                then the unit.
// Client frame:  the master's TCP client writes the transaction F5 5F, protocol 00 00, 00 and
//                a one-byte payload length; its payload is the unit, followed in its CRC modes
//                by the unit's CRC (mode 12 reads a reply's CRC low byte first, any other
//                non-zero mode high byte first).
#include "devices/framing/FrameStatus.h"
#include "platform/base/Types.h"

#include <vector>

namespace modbus {

enum Function : BYTE {
    kReadCoils = 1,
    kReadDiscreteInputs = 2,
    kReadHoldingRegisters = 3,
    kReadInputRegisters = 4,
    kWriteSingleCoil = 5,
    kWriteSingleRegister = 6,
    kDiagnostics = 8,
    kWriteMultipleCoils = 15,
    kWriteMultipleRegisters = 16,
    kReadFileRecord = 20,
    kWriteFileRecord = 21,
    // The vendor register areas of the TCP devices.
    kReadExtendRegister1 = 0x41,
    kWriteExtendRegister1 = 0x42,
    kReadExtendRegister2 = 0x43,
    kWriteExtendRegister2 = 0x44,
};
constexpr BYTE kExceptionFlag = 0x80;

constexpr int kFieldsLength = 6;     // a request unit of slave, function and two fields
constexpr int kTcpHeaderLength = 6;  // the TCP forms' header, before the unit
constexpr int kRtuCrcLength = 2;
constexpr WORD kClientTransaction = 0xF55F;

// Quantity field of a read of a block of lengthBytes: registers for functions 3 and 4, bits
// for 1 and 2; cut to 16 bits as the field cuts it.
int ReadQuantity(int function, int lengthBytes);
// Data bytes the reply to a read of that quantity carries.
int ReplyDataBytes(int function, int quantity);
BOOL IsWriteFunction(int function);

// ---- request units (no check, no header); each answers its length ----
int BuildFieldsRequest(BYTE* out, BYTE slave, BYTE function, WORD first, WORD second);
int BuildRead(BYTE* out, BYTE slave, BYTE function, WORD address, WORD quantity);
int BuildWriteCoil(BYTE* out, BYTE slave, WORD address, bool on);
int BuildWriteRegister(BYTE* out, BYTE slave, WORD address, WORD value);
int BuildLoopback(BYTE* out, BYTE slave);
// count registers, of which valueCount are given (the others are 0); out needs 7 + 2 count.
int BuildWriteRegisters(BYTE* out, BYTE slave, WORD address, WORD count, const WORD* values, int valueCount);
// count coils, on where states[i] is not 0 (missing states off); out needs 7 + (count + 7) / 8.
int BuildWriteCoils(BYTE* out, BYTE slave, WORD address, WORD count, const BYTE* states, int stateCount);
// Function 20 with one sub-request: byte count 7, reference type 6, file, record, length in
// registers. 10 bytes.
int BuildReadFileRecord(BYTE* out, BYTE slave, WORD file, WORD record, WORD length);
// Function 21 with one sub-request of n data bytes (n even): byte count 7 + n, the reference
// type, file, record, length n / 2, the data. 10 + n bytes.
int BuildWriteFileRecord(BYTE* out, BYTE slave, BYTE referenceType, WORD file, WORD record, const BYTE* data, int n);
// A vendor write of one byte: slave, function, address (2), the byte. 5 bytes.
int BuildByteWrite(BYTE* out, BYTE slave, BYTE function, WORD address, BYTE value);

// ---- the forms that carry a unit ----
// Appends the CRC of the n bytes at frame (frame needs n + 2); answers n + 2.
int AppendCrc(BYTE* frame, int n);
// The ASCII form of a unit of n bytes; out needs 2n + 5. Answers 2n + 5.
int AsciiWrap(const BYTE* unit, int n, BYTE* out);
// The unit an ASCII frame carries, without its LRC, into out ((count - 5) / 2 bytes): Complete
// with n set, NeedMore, NotAFrame (no ':' or CR LF, an odd or non-hexadecimal text) or BadCheck.
FrameStatus AsciiUnwrap(const BYTE* text, int count, BYTE* out, int& n);
// The header of a TCP form: transaction, protocol 0, and length (its low 16 bits).
int PutTcpHeader(BYTE* out, WORD transaction, int length);
// The TCP form of a unit of n bytes (transaction 0); out needs n + 6.
int TcpWrap(const BYTE* unit, int n, BYTE* out);

// ---- replies ----
// A reply unit of n bytes to a request of the given slave and function. expectedData is the
// number of data bytes a read asked for (ReplyDataBytes), or -1 for any count that agrees with
// the unit. A read is Complete when its byte count describes exactly the bytes that follow it;
// a write when it is the six-byte echo.
ParsedReply ParseReplyUnit(const BYTE* unit, int n, BYTE slave, int function, int expectedData);
ParsedReply ParseRtuReply(const BYTE* bytes, int count, BYTE slave, int function, int expectedData);
// scratch receives the unit and needs (count - 5) / 2 bytes.
ParsedReply ParseAsciiReply(const BYTE* text, int count, BYTE slave, int function, int expectedData, BYTE* scratch);
ParsedReply ParseTcpReply(const BYTE* bytes, int count, BYTE unit, int function, int expectedData);
// A TCP reply of a layout the device maker chose (the vendor areas, the file record): the
// header and the unit's slave and function are checked, and the data are the unit's bytes
// from dataOffset on (NeedMore when there are none).
ParsedReply ParseTcpVendorReply(const BYTE* bytes, int count, BYTE unit, int function, int dataOffset);

// The master's check of a read reply unit: slave and function as asked, and at least
// expectedData data bytes (the transport hands back as many as it expected; the byte count is
// not examined). data is the unit's from byte 3 on, expectedData long.
ParsedReply ParseMasterReply(const BYTE* unit, int n, BYTE slave, int function, int expectedData);
// A write's reply unit repeats the first compare bytes of its request.
FrameStatus ParseEchoReply(const BYTE* unit, int n, const BYTE* request, int compare);

// The serial master's check of what an RTU transaction brought into rx (capacity bytes, zero
// beyond the received ones): an exception reply with its five bytes, or expected bytes and
// their CRC (expected 0: the received bytes less their CRC). length receives the unit's length.
FrameStatus CheckRtuTransaction(const BYTE* rx, int received, int capacity, int expected, int& length,
                                int& exceptionCode);
// The same for an ASCII transaction's text: its LRC, then an exception reply's code.
FrameStatus CheckAsciiTransaction(const BYTE* text, int count, int& exceptionCode);
// Decodes the (count - 5) / 2 unit bytes of an ASCII text into out, at most capacity of them
// (characters other than '0'-'9', 'A'-'F' count as 0); answers (count - 5) / 2.
int DecodeAsciiUnit(const BYTE* text, int count, BYTE* out, int capacity);
// A client frame as received: its header length agrees with the bytes; in a CRC mode the
// payload's CRC is right, in mode 0 the transaction is the client's own. data is the payload.
ParsedReply ParseClientTcpReply(const BYTE* frame, int count, int crcMode);

// The values of a read's data: bit i of the packed coils, or register i high byte first.
void UnpackBits(const BYTE* data, int count, std::vector<BYTE>& values);
void UnpackRegisters(const BYTE* data, int count, std::vector<WORD>& values);

}  // namespace modbus
