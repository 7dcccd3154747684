#pragma once
// What the Modbus RTU and TCP devices share: the function code of each data area, and the
// request unit of a queued write (the RTU device sends it with its CRC, the TCP device behind
// the TCP header).
#include "devices/core/CHMIWriteCommand.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

namespace modbus {

// The read function of one of the four standard area names, or 0.
int AreaFunction(const CString& area);
// The register contents of a word write of an integer raw value, laid out so that the
// variable's data format reads the same value back from the block: a 4-byte integer format
// takes two registers (its four bytes in the format's order), a 2-byte format one register in
// its byte order, a 1-byte format the low byte of one register. A name outside the table keeps
// the low 16 bits of raw in one register. Answers the register count, 1 or 2.
int WordWriteRegisters(int raw, const CString& dataType, WORD regs[2]);
// The request unit of a standard write into out (at least 11 bytes): function 5 for a bit,
// 16 with two registers for a float format ("double" in the name) or a 4-byte integer format,
// 6 for any other word. function receives the code; 0 (and length 0) for another kind.
int BuildCommandUnit(const CHMIWriteCommand& command, BYTE slave, BYTE* out, int& function);

}  // namespace modbus
