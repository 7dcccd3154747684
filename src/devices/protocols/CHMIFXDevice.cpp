#include "devices/protocols/CHMIFXDevice.h"

IMPLEMENT_SERIAL(CHMIFXDevice, CDevice, 0)

CHMIFXDevice::CHMIFXDevice()
{
    m_areas = {"X", "Y", "M", "S", "T", "C", "D"};
}
