#pragma once
// Mitsubishi FX controller on its programming port: STX/ETX ASCII frames, hexadecimal
// addresses and data, two-digit arithmetic sum check.
#include "devices/channels/CDevice.h"

class CHMIFXDevice : public CDevice {
    DECLARE_SERIAL(CHMIFXDevice)
public:
    CHMIFXDevice();

    int m_bLastWasWrite = 0;
    int m_bAfterWrite = 0;
    CString m_strLastWriteBlock;
};
