#pragma once
// A queued device write, made by the write runner and consumed by the device's protocol class.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CHMIWriteCommand {
public:
    int m_nKind = -1;       // 0 bit write, 1 word write
    int m_nAddress = 0;     // bit address (kind 0) or word address (kind 1) on the device
    BYTE m_byBit = 0;       // kind 0: 0 or 1
    int m_nWord = 0;        // kind 1: raw value
    float m_fValue = 0.0f;  // kind 1 with a float data format: the value in device units
    CString m_strDataType;  // kind 1: data-format name of the variable
    CString m_strBlock;     // block the write belongs to
    int m_nByteIndex = -1;  // kind 1: the variable's byte index in its block, for byte-addressed
                            // controllers (m_nAddress counts 16-bit units); -1 when not known
};
