#pragma once
// A Modbus TCP client of one device: the requests of the master (ModbusRequests.h) over its
// own connection, each answering 1 for success and 0 for failure.
//
// Its frame is the client frame of devices/framing/ModbusFrame.h: transaction F5 5F, protocol
// 00 00, 00, payload length L (1 byte), payload: the request unit, in a CRC mode followed by
// its CRC. A reply has the same header and L payload bytes; mode 0 checks the transaction
// identifier, mode 12 reads the reply's CRC low-order byte first, any other mode high first.
#include "devices/modbus/CHMIModbusCrc.h"
#include "devices/modbus/ModbusRequests.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <memory>
#include <vector>

class TcpSocket;

class CHMIModbusTcpClient : public ModbusRequests<int> {
public:
    CHMIModbusTcpClient();
    ~CHMIModbusTcpClient() override;
    CHMIModbusTcpClient(const CHMIModbusTcpClient&) = delete;
    CHMIModbusTcpClient& operator=(const CHMIModbusTcpClient&) = delete;

    void Setup(const CString& address, int port, int crcMode, int receiveTimeoutMs);
    BOOL Connect();
    void Disconnect();
    BOOL IsConnected() const;

    int SendFrame(const std::vector<BYTE>& request, int length);
    int ReceiveFrame(BYTE* buffer, int capacity, int crcMode);
    BOOL CheckCrc(const BYTE* bytes, int count) const;

    CString m_strAddress;
    int m_nPort = 502;
    int m_nCrcMode = 0;
    int m_nTimeout = 1000;
    std::unique_ptr<TcpSocket> m_socket;
    CHMIModbusCrc m_crc;

    // 123 registers make the longest request that fits a frame.
    static constexpr WORD kMaxWriteRegisters = 123;

protected:
    // One exchange, no repeat: a request that cannot be sent, a reply that does not come or
    // that the check refuses is a failure.
    WORD Request(std::vector<BYTE>& request, WORD expectedReply, const ReplyCheck& check) override;
    bool KeepsValuesOnFailure() const override { return true; }
    WORD MaxWriteRegisters() const override { return kMaxWriteRegisters; }

private:
    int Send(const BYTE* bytes, int count, int timeoutMs);
    int Recv(BYTE* buffer, int capacity, int timeoutMs);
};
