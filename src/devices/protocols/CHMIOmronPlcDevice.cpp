#include "devices/protocols/CHMIOmronPlcDevice.h"

IMPLEMENT_SERIAL(CHMIOmronPlcDevice, CDevice, 0)

CHMIOmronPlcDevice::CHMIOmronPlcDevice()
{
    m_areas = {"DM", "IR"};
}
