// The driver names a project may use and the protocol class of each, in their fixed order.
#include "devices/drivers/DriverTable.h"

#include "devices/core/CDevice.h"
#include "devices/drivers/CHMIFXDevice.h"
#include "devices/drivers/CHMIIec104Device.h"
#include "devices/drivers/CHMIModbusRtuDevice.h"
#include "devices/drivers/CHMIModbusTCPDevice.h"
#include "devices/drivers/CHMIOmronPlcDevice.h"
#include "devices/drivers/CHMIPPIDevice.h"
#include "devices/drivers/CHMIPanasonicDevice.h"

void RegisterStandardDevices()
{
    // The two numbers of DriverInfo (see CDevice.h), by name.
    constexpr int kShared = 0, kMakersOwn = 1;  // makerProtocol
    constexpr int kPlain = 0, kAlt = 1;         // altFraming
    struct Row {
        const char* driver;
        const char* group;
        int makerProtocol;
        int altFraming;
        CRuntimeClass* protocolClass;
    };
    static const Row rows[] = {
        {"Modbus_ASCII",             "Modbus",       kShared,    kAlt,   RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"Modbus_RTU",               "Modbus",       kShared,    kPlain, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"Modbus_TCP/IP",            "Modbus",       kShared,    kAlt,   RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"AB-1761_RTU",              "AlienBradiey", kShared,    kPlain, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"Ethemet_PLC2_TCP",         "AlienBradiey", kShared,    kAlt,   RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"CAN301_RTU",               "CAN",          kShared,    kAlt,   RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"CAN301_TCP",               "CAN",          kShared,    kAlt,   RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"GE90_RTU",                 "GE",           kShared,    kPlain, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"GE90_TCP_IP",              "GE",           kShared,    kAlt,   RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"KV-1000_RTU",              "KEYENCE",      kShared,    kPlain, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"KV3000_TCP",               "KEYENCE",      kShared,    kAlt,   RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"IEC101",                   "IEC",          kShared,    kPlain, RUNTIME_CLASS(CHMIIec104Device)},
        {"IEC103",                   "IEC",          kShared,    kPlain, RUNTIME_CLASS(CHMIIec104Device)},
        {"IEC104",                   "IEC",          kShared,    kPlain, RUNTIME_CLASS(CHMIIec104Device)},
        {"Modbus_ASCII&RTU",         "Modicon",      kMakersOwn, kPlain, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"Modbus_ASCII_RTU_TCP/IP)", "Modicon",      kMakersOwn, kPlain, RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"FX_FX2c",                  "MITSUBISHI",   kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIFXDevice)},
        {"FX2n",                     "MITSUBISHI",   kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIFXDevice)},
        {"FXon",                     "MITSUBISHI",   kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIFXDevice)},
        {"FX",                       "MITSUBISHI",   kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIFXDevice)},
        {"LG_PLC_RTU",               "LG",           kShared,    kPlain, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"LG_PLC_TCP",               "LG",           kShared,    kPlain, RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"Host_Link_FINS",           "OMRON",        kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIOmronPlcDevice)},
        {"Host_Link_RTU",            "OMRON",        kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIOmronPlcDevice)},
        {"OMRON_TCP/IP",             "OMRON",        kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIOmronPlcDevice)},
        {"EMERSON_RTU",              "EMERSON",      kShared,    kPlain, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"EMERSON_EC20_TCP",         "EMERSON",      kShared,    kAlt,   RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"RTU_SPB_RTU",              "FUJIFILM",     kShared,    kAlt,   RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"TCP_SPB_TCP",              "FUJIFILM",     kShared,    kAlt,   RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"DVP_RTU",                  "Delta",        kShared,    kPlain, RUNTIME_CLASS(CHMIModbusRtuDevice)},
        {"DVP_TCP-IP",               "Delta",        kShared,    kAlt,   RUNTIME_CLASS(CHMIModbusTCPDevice)},
        {"PanasonicFP",              "Panasonic",    kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIPanasonicDevice)},
        {"NEWTOCOL/TCP_FP",          "Panasonic",    kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIPanasonicDevice)},
        {"DLU-MEWTOCOL/TCP_FP",      "Panasonic",    kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIPanasonicDevice)},
        {"S7-200_PPI",               "SIEMENS",      kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIPPIDevice)},
        {"S7-200_TCP",               "SIEMENS",      kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIPPIDevice)},
        {"S7-200_MPI",               "SIEMENS",      kMakersOwn, kAlt,   RUNTIME_CLASS(CHMIPPIDevice)},
    };
    for (const Row& r : rows)
        RegisterDeviceType(r.makerProtocol, r.altFraming, r.group, r.driver, r.protocolClass);
}
