// The driver names a project may use and the protocol class of each, in their fixed order.
#include "devices/channels/CDevice.h"
#include "devices/channels/CHMISerial.h"
#include "devices/channels/CHMISocketChannel.h"
#include "devices/protocols/CHMIFXDevice.h"
#include "devices/protocols/CHMIIec104Device.h"
#include "devices/protocols/CHMIModbusRtuDevice.h"
#include "devices/protocols/CHMIModbusTCPDevice.h"
#include "devices/protocols/CHMIOmronPlcDevice.h"
#include "devices/protocols/CHMIPPIDevice.h"
#include "devices/protocols/CHMIPanasonicDevice.h"

void RegisterStandardDevices()
{
    struct Row {
        const char* driver;
        const char* group;
        int flag1;
        int flag2;
        CRuntimeClass* cls;
    };
    const Row rows[] = {
        {"Modbus_ASCII", "Modbus", 0, 1, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"Modbus_RTU", "Modbus", 0, 0, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"Modbus_TCP/IP", "Modbus", 0, 1, RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"AB-1761_RTU", "AlienBradiey", 0, 0, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"Ethemet_PLC2_TCP", "AlienBradiey", 0, 1, RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"CAN301_RTU", "CAN", 0, 1, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"CAN301_TCP", "CAN", 0, 1, RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"GE90_RTU", "GE", 0, 0, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"GE90_TCP_IP", "GE", 0, 1, RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"KV-1000_RTU", "KEYENCE", 0, 0, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"KV3000_TCP", "KEYENCE", 0, 1, RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"IEC101", "IEC", 0, 0, RUNTIME_CLASS(CHMIIec104Device)},
        {"IEC103", "IEC", 0, 0, RUNTIME_CLASS(CHMIIec104Device)},
        {"IEC104", "IEC", 0, 0, RUNTIME_CLASS(CHMIIec104Device)},
        {"Modbus_ASCII&RTU", "Modicon", 1, 0, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"Modbus_ASCII_RTU_TCP/IP)", "Modicon", 1, 0, RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"FX_FX2c", "MITSUBISHI", 1, 1, RUNTIME_CLASS(CHMIFXDevice)},
        {"FX2n", "MITSUBISHI", 1, 1, RUNTIME_CLASS(CHMIFXDevice)},
        {"FXon", "MITSUBISHI", 1, 1, RUNTIME_CLASS(CHMIFXDevice)},
        {"FX", "MITSUBISHI", 1, 1, RUNTIME_CLASS(CHMIFXDevice)},
        {"LG_PLC_RTU", "LG", 0, 0, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"LG_PLC_TCP", "LG", 0, 0, RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"Host_Link_FINS", "OMRON", 1, 1, RUNTIME_CLASS(CHMIOmronPlcDevice)},
        {"Host_Link_RTU", "OMRON", 1, 1, RUNTIME_CLASS(CHMIOmronPlcDevice)},
        {"OMRON_TCP/IP", "OMRON", 1, 1, RUNTIME_CLASS(CHMIOmronPlcDevice)},
        {"EMERSON_RTU", "EMERSON", 0, 0, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"EMERSON_EC20_TCP", "EMERSON", 0, 1, RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"RTU_SPB_RTU", "FUJIFILM", 0, 1, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"TCP_SPB_TCP", "FUJIFILM", 0, 1, RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"DVP_RTU", "Delta", 0, 0, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"DVP_TCP-IP", "Delta", 0, 1, RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"PanasonicFP", "Panasonic", 1, 1, RUNTIME_CLASS(CHMIPanasonicDevice)},
        {"NEWTOCOL/TCP_FP", "Panasonic", 1, 1, RUNTIME_CLASS(CHMIPanasonicDevice)},
        {"DLU-MEWTOCOL/TCP_FP", "Panasonic", 1, 1, RUNTIME_CLASS(CHMIPanasonicDevice)},
        {"S7-200_PPI", "SIEMENS", 1, 1, RUNTIME_CLASS(CHMIPPIDevice)},
        {"S7-200_TCP", "SIEMENS", 1, 1, RUNTIME_CLASS(CHMIPPIDevice)},
        {"S7-200_MPI", "SIEMENS", 1, 1, RUNTIME_CLASS(CHMIPPIDevice)},
    };
    for (const Row& r : rows)
        RegisterDeviceType(r.flag1, r.flag2, r.group, r.driver, r.cls);
}
