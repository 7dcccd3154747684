#pragma once
// A Modbus TCP client of one device, with its own result convention: 1 success, 0 failure.
//
// Request frame: transaction F5 5F, protocol 00 00, 00, payload length L (1 byte), payload:
// unit, function, data; in a CRC mode the payload ends with the RTU CRC (low-order byte
// first). Reply: the same header, L payload bytes. Mode 0 checks the transaction identifier;
// mode 12 reads the reply's CRC low-order byte first, any other non-zero mode high first.
#include "devices/framing/CHMIModbusCrc.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <memory>
#include <vector>

class TcpSocket;

class CHMIModbusTcpClient {
public:
    CHMIModbusTcpClient();
    ~CHMIModbusTcpClient();
    CHMIModbusTcpClient(const CHMIModbusTcpClient&) = delete;
    CHMIModbusTcpClient& operator=(const CHMIModbusTcpClient&) = delete;

    void Setup(const CString& address, int port, int crcMode, int receiveTimeoutMs);
    BOOL Connect();
    void Disconnect();
    BOOL IsConnected() const;

    int SendFrame(const std::vector<BYTE>& request, int length);
    int ReceiveFrame(BYTE* buffer, int capacity, int crcMode);
    BOOL CheckCrc(const BYTE* bytes, int count) const;

    int ReadCoilStatus(BYTE slave, WORD address, WORD count, std::vector<BYTE>& values);
    int ReadInputStatus(BYTE slave, WORD address, WORD count, std::vector<BYTE>& values);
    int ReadHoldingRegisters(BYTE slave, WORD address, WORD count, std::vector<WORD>& values);
    int ReadHoldingRegisters(BYTE slave, WORD address, WORD count, std::vector<SHORT>& values);
    int ReadInputRegisters(BYTE slave, WORD address, WORD count, std::vector<WORD>& values);
    int ReadInputRegisters(BYTE slave, WORD address, WORD count, std::vector<SHORT>& values);
    int ReadHoldingFloats(BYTE slave, WORD address, WORD count, std::vector<float>& values, BOOL swap);
    int ReadInputFloats(BYTE slave, WORD address, WORD count, std::vector<float>& values, BOOL swap);
    int ReadHoldingDoubles(BYTE slave, WORD address, WORD count, std::vector<double>& values, BOOL swap);
    int ReadInputDoubles(BYTE slave, WORD address, WORD count, std::vector<double>& values, BOOL swap);
    int ForceSingleCoil(BYTE slave, WORD address, int state);
    int PresetSingleRegister(BYTE slave, WORD address, WORD value);
    int PresetSingleRegister(BYTE slave, WORD address, SHORT value);
    int PresetMultipleRegisters(BYTE slave, WORD address, WORD count, const std::vector<WORD>& values);
    int PresetMultipleRegisters(BYTE slave, WORD address, WORD count, const std::vector<SHORT>& values);
    int PresetFloat(BYTE slave, WORD address, float value, BOOL swap);
    int PresetDouble(BYTE slave, WORD address, double value, BOOL swap);
    int PresetFloats(BYTE slave, WORD address, WORD count, const std::vector<float>& values, BOOL swap);
    int PresetDoubles(BYTE slave, WORD address, WORD count, const std::vector<double>& values, BOOL swap);

    CString m_strAddress;
    int m_nPort = 502;
    int m_nCrcMode = 0;
    int m_nTimeout = 1000;
    std::unique_ptr<TcpSocket> m_socket;
    CHMIModbusCrc m_crc;

private:
    int Send(const BYTE* bytes, int count, int timeoutMs);
    int Recv(BYTE* buffer, int capacity, int timeoutMs);
    // Sends a request (CRC appended here) and answers the reply payload, or empty.
    std::vector<BYTE> Exchange(std::vector<BYTE> request);
    int ReadBits(BYTE function, BYTE slave, WORD address, WORD count, std::vector<BYTE>& values);
    int ReadRegisters(BYTE function, BYTE slave, WORD address, WORD count, std::vector<WORD>& values);
    int WriteEcho(const std::vector<BYTE>& request);
};
