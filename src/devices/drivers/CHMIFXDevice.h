#pragma once
// Mitsubishi FX controller on its programming port: STX/ETX ASCII frames, hexadecimal
// addresses and data, two-digit arithmetic sum check.
#include "devices/core/CDevice.h"

class CHMIFXDevice : public CDevice {
    DECLARE_SERIAL(CHMIFXDevice)
public:
    CHMIFXDevice();

    BOOL NextBlock() override;
    BOOL BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice) override;
    ParsedReply ParseResponse(const BYTE* bytes, int count) override;
    // A read of the current block; FALSE for a length that two digits cannot carry (1-255).
    BOOL BuildRead(BYTE* txBuffer, int& txLength);
    void BuildWrite(BYTE* txBuffer, int& txLength);
    static WORD ByteAddress(int start, const CString& area);
    static WORD BitAddress(int address, const CString& area);
    CString AreaOfBlock(const CString& blockName) const;

    int m_bLastWasWrite = 0;
    int m_bAfterWrite = 0;
    CString m_strLastWriteBlock;
};
