#include "devices/protocols/CHMIPPIDevice.h"

IMPLEMENT_SERIAL(CHMIPPIDevice, CDevice, 0)

CHMIPPIDevice::CHMIPPIDevice()
{
    m_areas = {"V", "M", "SM", "Q", "I", "S", "T", "C", "AQ", "AI"};
}
