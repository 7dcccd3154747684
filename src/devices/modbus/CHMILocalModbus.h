#pragma once
// The serial transport of the Modbus master: RTU frames (bytes with a CRC, a reply ended by
// line silence) or ASCII frames (':' hexadecimal text, LRC, CR LF).
//
// Stored form (inside the project record; no class record, no schema; little-endian):
//   offset size field
//      0    2  wRetries                 (the base's part)
//      2    4  bThrowModbusException    (the base's part)
//      6    4  dwDelay                  (the base's part)
//     10    4  dwSilentInterval
//     14    4  lTimeOut
//     18    1  ComPort
//     19    1  byParity
//     20    4  BaudRate
//     24    4  IsActive (1 when the port was open when storing; read and dropped)
//     28    1  byStopBits
//     29    1  byFlowControl
//     30    2  wTranmitionMode (0 RTU, 1 ASCII)
//     32    2  wByteSize
//   34 bytes in all.
#include "devices/modbus/CHMIModbus.h"
#include "devices/modbus/CHMIModbusCrc.h"

#include <memory>

class SerialPort;

class CHMILocalModbus : public CHMIModbus {
    DECLARE_SERIAL(CHMILocalModbus)
public:
    CHMILocalModbus();
    ~CHMILocalModbus() override;

    void Serialize(CArchive& ar) override;
    WORD Transact(std::vector<BYTE>& request, WORD requestLength, std::vector<BYTE>& reply,
                  WORD expectedLength, WORD* replyLength) override;
    BOOL IsPortOpen() const override;

    // port 0: ComPort; baud 0: BaudRate; parity 0xFF: byParity.
    BOOL OpenPort(BYTE port = 0, DWORD baud = 0, BYTE parity = 0xFF);
    BOOL ClosePort();
    // Opens a named device instead of COMn (tests, and ports outside COM1 to COM8 mapped by
    // the player's settings).
    BOOL OpenPortPath(const CString& path, DWORD baud = 0, BYTE parity = 0xFF);

    DWORD GetTimeOut() const { return lTimeOut; }
    void SetTimeOut(DWORD ms) { lTimeOut = ms; }
    DWORD GetSilentInterval() const { return dwSilentInterval; }
    void SetSilentInterval(DWORD ms) { if (ms != 0) dwSilentInterval = ms; }

    // The device path of COM port n on this machine.
    static CString ComPortPath(int n);

    static const char* const kSettingNames[13];

    WORD wByteSize = 8;
    std::unique_ptr<SerialPort> m_port;
    DWORD lTimeOut = 1000;
    DWORD dwSilentInterval = 1000;
    CHMIModbusCrc m_crc;
    BYTE ComPort = 1;
    DWORD BaudRate = 9600;
    BYTE byParity = 0;
    BYTE byFlowControl = 0;
    BYTE byStopBits = 0;
    WORD wTranmitionMode = 0;
    std::vector<BYTE> m_rxBuffer;

private:
    BOOL ConfigurePort(DWORD baud, BYTE parity);
    WORD TransactAscii(std::vector<BYTE>& request, WORD requestLength, std::vector<BYTE>& reply,
                       WORD expectedLength, WORD* replyLength);
    BOOL WriteQuery(const BYTE* bytes, int count);
    void TraceReadError() const;
    BOOL ReadResponseRtu(int& received);
    BOOL ReadResponse(int& received);
    WORD FailureExit(WORD code);
};
