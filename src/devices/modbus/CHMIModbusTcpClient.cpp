/*
 * Carries request units to one device over a TCP connection and brings the reply units back for
 * checking. Request adds a CRC and passes the frame to SendFrame, which puts the TCP header in
 * front; ReceiveFrame collects the reply and hands it back with a CRC behind it in every mode,
 * which Request cuts off before the check. Connect must have succeeded first. A send or receive
 * that answers a negative count drops the connection, and later requests fail until Connect is
 * called again.
 */
#include "devices/modbus/CHMIModbusTcpClient.h"

#include "devices/framing/ModbusFrame.h"

#include "platform/net/TcpSocket.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

// The constructor and destructor are defined here because TcpSocket is a complete type here, which
// unique_ptr needs in order to delete it.
CHMIModbusTcpClient::CHMIModbusTcpClient() = default;

CHMIModbusTcpClient::~CHMIModbusTcpClient()
{
    Disconnect();
}

void CHMIModbusTcpClient::Setup(const CString& address, int port, int crcMode, int receiveTimeoutMs)
{
    m_strAddress = address;
    m_nPort = port;
    m_nCrcMode = crcMode;
    m_nTimeout = receiveTimeoutMs;
}

BOOL CHMIModbusTcpClient::Connect()
{
    Disconnect();
    // The new socket becomes m_socket only after it has connected, so a failed attempt leaves no
    // connection at all, not even the previous one.
    auto socket = std::make_unique<TcpSocket>();
    if (!socket->Connect(m_strAddress, m_nPort, 2000))
        return FALSE;
    m_socket = std::move(socket);
    return TRUE;
}

void CHMIModbusTcpClient::Disconnect()
{
    m_socket.reset();
}

BOOL CHMIModbusTcpClient::IsConnected() const
{
    return m_socket && m_socket->IsOpen();
}

int CHMIModbusTcpClient::Send(const BYTE* bytes, int count, int timeoutMs)
{
    if (!IsConnected())
        return -1;
    return m_socket->Send(bytes, count, timeoutMs);
}

// A negative result means there is no usable connection and makes ReceiveFrame disconnect. 0 means
// nothing usable came, after a time-out or when the data exceeds capacity, and the connection
// stays open.
int CHMIModbusTcpClient::Recv(BYTE* buffer, int capacity, int timeoutMs)
{
    if (!IsConnected())
        return -1;
    BYTE local[264];
    int count = 0;
    switch (m_socket->Receive(local, sizeof local, count, timeoutMs)) {
    case NetResult::NoData:
        qWarning("Read timeout");
        return 0;
    case NetResult::Closed:
        return -1;
    case NetResult::Error:
        qWarning("Error: receive data.");
        return -1;
    case NetResult::Data:
        break;
    }
    if (count > capacity)
        return 0;
    std::memcpy(buffer, local, size_t(count));
    return count;
}

// n counts the two CRC bytes. A read request of 6 bytes arrives here as 8: mode 0 sends 6 of them
// behind the header, the other modes all 8. The lower bound of 2 keeps n - 2 from going negative.
int CHMIModbusTcpClient::SendFrame(const std::vector<BYTE>& request, int n)
{
    if (n > 256 || n < 2 || n > int(request.size()))
        return 0;
    // In mode 0 the frame carries the unit without its CRC.
    const int payload = m_nCrcMode ? n : n - 2;
    std::vector<BYTE> frame(size_t(modbus::kTcpHeaderLength + payload));
    modbus::PutTcpHeader(frame.data(), modbus::kClientTransaction, BYTE(payload));
    std::copy(request.begin(), request.begin() + payload, frame.begin() + modbus::kTcpHeaderLength);
    const int sent = Send(frame.data(), int(frame.size()), 400);
    if (sent < 0) {
        Disconnect();
        return 0;
    }
    return sent;
}

int CHMIModbusTcpClient::ReceiveFrame(BYTE* buffer, int capacity, int crcMode)
{
    BYTE work[512];
    int got = Recv(work, 264, m_nTimeout);
    if (got < 0) {
        Disconnect();
        return 0;
    }
    if (got < modbus::kTcpHeaderLength)
        return 0;
    const int length = work[4] * 256 + work[5];
    // TCP may deliver one reply in pieces, so a reply shorter than its header announces gets one
    // more read. If that read times out, got stays as it is and the parser judges what is there.
    if (got < length + modbus::kTcpHeaderLength) {
        const int more = Recv(work + got, 512 - got, m_nTimeout);
        if (more < 0) {
            Disconnect();
            return 0;
        }
        got += more;
    }
    const ParsedReply reply = modbus::ParseClientTcpReply(work, got, crcMode);
    if (!reply.IsComplete())
        return 0;
    if (crcMode != 0) {
        if (reply.dataLength > capacity)
            return 0;
        std::memcpy(buffer, reply.data, size_t(reply.dataLength));
        return reply.dataLength;
    }
    // The payload of mode 0 has no CRC; one is put behind it (high-order byte first), so that
    // the caller finds the same form as in the CRC modes.
    if (reply.dataLength + 2 > capacity)
        return 0;
    std::memcpy(buffer, reply.data, size_t(reply.dataLength));
    const WORD crc = Crc16(reply.data, reply.dataLength);
    buffer[reply.dataLength] = BYTE(crc >> 8);
    buffer[reply.dataLength + 1] = BYTE(crc & 0xFF);
    return reply.dataLength + 2;
}

// Expects the CRC low-order byte first directly behind the counted bytes, so the buffer must hold
// count + 2 bytes.
BOOL CHMIModbusTcpClient::CheckCrc(const BYTE* bytes, int count) const
{
    const WORD crc = Crc16(bytes, count);
    return bytes[count] == BYTE(crc & 0xFF) && bytes[count + 1] == BYTE(crc >> 8);
}

WORD CHMIModbusTcpClient::Request(std::vector<BYTE>& request, WORD expectedReply, const ReplyCheck& check)
{
    // The CRC goes into a copy, so the caller's request keeps its length.
    std::vector<BYTE> frame(request.size() + modbus::kRtuCrcLength);
    std::copy(request.begin(), request.end(), frame.begin());
    modbus::AppendCrc(frame.data(), int(request.size()));
    if (SendFrame(frame, int(frame.size())) == 0)
        return MODBUS_WRITE_ERROR;
    std::vector<BYTE> reply(512, 0);
    const int n = ReceiveFrame(reply.data(), int(reply.size()), m_nCrcMode);
    // Both forms of the payload end in a CRC; what the checks may read is what comes before it.
    if (n < modbus::kRtuCrcLength)
        return MODBUS_READ_ERROR;
    // A reply with two registers has 3 + 4 = 7 bytes; ReceiveFrame answers 9 and the check sees 7
    // again. The test above keeps this length from going below zero.
    reply.resize(size_t(n - modbus::kRtuCrcLength));
    return check(reply) ? MODBUS_OK : MODBUS_BAD_RESPONSE;
}
