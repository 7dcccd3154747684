#pragma once
// Siemens S7-200 on the PPI bus: request, 0xE5 acknowledgement, fetch, data frame.
#include "devices/channels/CDevice.h"

class CHMIPPIDevice : public CDevice {
    DECLARE_SERIAL(CHMIPPIDevice)
public:
    CHMIPPIDevice();

    int m_nState = 0;
    int m_nPduRef = 1;
};
