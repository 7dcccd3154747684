#pragma once
// Siemens PPI frames of an S7-200 exchange: a request frame carrying an S7 job, the station's
// one-byte acknowledgement, the master's fetch frame, and the station's data frame. The frame
// check (FCS) is the sum modulo 256 of the bytes from the destination (byte 4) up to the byte
// before it. The master is station 0.
//
//   request     offset size  field
//                  0    1    0x68
//                  1    2    length, twice (0x1B read; 0x21 write, 0x23 four-byte write)
//                  3    1    0x68
//                  4    1    destination (the station)
//                  5    1    source (0x00)
//                  6    1    function: 0x6C read job, 0x7C write job
//                  7    1    0x32 (S7), then 0x01 (job), 00 00
//                 11    2    00, reference (reads: the PDU reference; writes: 0)
//                 13    2    parameter length 00 0E
//                 15    2    data length (reads 00 00; writes 00 06)
//                 17    1    0x04 read, 0x05 write; then 0x01 (one item), 12 0A 10
//                 22    1    transport size: 0x01 bit, 0x02 byte, 0x04 word, 0x06 double word
//                 23    2    reads: 00, byte count; writes: 00 01 (one element)
//                 25    1    0x00
//                 26    1    0x01 (reads of "V" and word writes), else 0x00
//                 27    1    area code
//                 28    3    00, then the address (reads: start byte x 8; writes: a bit
//                            address, or the byte address x 8)
//   read         31    1    FCS, then 0x16                                     33 bytes
//   write        31    1    0x00, then the data transport size: 0x03 bit, 0x04 otherwise
//                33    2    00, the data's length in bits
//                35    n    the data (2 bytes, or 4), FCS, 0x16              39 or 41 bytes
//   ack           0    1    0xE5
//   fetch         0    6    10 02 00 5C 5E 16
//   data frame    0    4    68 L L 68
//                  4    1    destination (the master, 0)
//                  5    1    source (the station)
//                 21    1    return code: 0xFF success
//                 22    1    transport size: 0x04 bytes
//                 23    2    length of the data in bits
//                 25    n    the data
//                4+L    2    FCS of bytes 4 to 3+L, then 0x16                L + 6 bytes
#include "devices/framing/FrameStatus.h"
#include "platform/base/Types.h"

namespace ppi {

constexpr BYTE kStart = 0x68;
constexpr BYTE kEnd = 0x16;
constexpr BYTE kAck = 0xE5;
constexpr BYTE kSuccess = 0xFF;
enum Function : BYTE { kReadJob = 0x6C, kWriteJob = 0x7C };
enum Transport : BYTE { kBit = 0x01, kByte = 0x02, kWord = 0x04, kDoubleWord = 0x06 };
// The transport size of a data frame's item of bytes.
constexpr BYTE kDataItemBytes = 0x04;
constexpr int kReadLength = 33;
constexpr int kFetchLength = 6;
// A data frame carries its data from this byte on; a shorter one carries none.
constexpr int kDataOffset = 25;

int BuildRead(BYTE* out, BYTE station, BYTE reference, BYTE areaCode, bool vArea, unsigned startByte, int count);
// dataLength is 2 or 4; a bit write (transport kBit) takes a bit address, any other the byte
// address x 8 as address.
int BuildWrite(BYTE* out, BYTE station, BYTE areaCode, BYTE transport, unsigned address, BYTE bits,
               const BYTE* data, int dataLength);
int BuildFetch(BYTE* out);
// The station's answer to a request: Complete for the acknowledgement byte.
FrameStatus ParseAck(const BYTE* bytes, int count);
// A data frame of the station whose data item is expectedBytes long.
ParsedReply ParseDataReply(const BYTE* bytes, int count, BYTE station, int expectedBytes);

}  // namespace ppi
