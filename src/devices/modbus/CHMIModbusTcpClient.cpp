#include "devices/modbus/CHMIModbusTcpClient.h"
#include "devices/modbus/RegisterWords.h"

#include "platform/net/TcpSocket.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

using namespace modbus_words;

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

int CHMIModbusTcpClient::SendFrame(const std::vector<BYTE>& request, int n)
{
    if (n > 256 || n < 2 || n > int(request.size()))
        return 0;
    const int payload = m_nCrcMode ? n : n - 2;
    std::vector<BYTE> frame = {0xF5, 0x5F, 0x00, 0x00, 0x00, BYTE(payload)};
    frame.insert(frame.end(), request.begin(), request.begin() + payload);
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
    if (got < 6)
        return 0;
    const int length = work[4] * 256 + work[5];
    if (got < length + 6) {
        const int more = Recv(work + got, 512 - got, m_nTimeout);
        if (more < 0) {
            Disconnect();
            return 0;
        }
        got += more;
    }
    if (got != length + 6)
        return 0;
    const BYTE* payload = work + 6;
    if (crcMode != 0) {
        if (length < 2 || length > capacity)
            return 0;
        const WORD crc = Crc16(payload, length - 2);
        const WORD stored = crcMode == 12 ? WORD(payload[length - 2] | payload[length - 1] << 8)
                                          : WORD(payload[length - 2] << 8 | payload[length - 1]);
        if (crc != stored)
            return 0;
        std::memcpy(buffer, payload, size_t(length));
        return length;
    }
    if (work[0] != 0xF5 || work[1] != 0x5F)
        return 0;
    if (length + 2 > capacity)
        return 0;
    std::memcpy(buffer, payload, size_t(length));
    const WORD crc = Crc16(payload, length);
    buffer[length] = BYTE(crc >> 8);
    buffer[length + 1] = BYTE(crc & 0xFF);
    return length + 2;
}

BOOL CHMIModbusTcpClient::CheckCrc(const BYTE* bytes, int count) const
{
    const WORD crc = Crc16(bytes, count);
    return bytes[count] == BYTE(crc & 0xFF) && bytes[count + 1] == BYTE(crc >> 8);
}

std::vector<BYTE> CHMIModbusTcpClient::Exchange(std::vector<BYTE> request)
{
    const WORD crc = Crc16(request.data(), int(request.size()));
    request.push_back(BYTE(crc & 0xFF));
    request.push_back(BYTE(crc >> 8));
    if (SendFrame(request, int(request.size())) == 0)
        return {};
    std::vector<BYTE> reply(512, 0);
    const int n = ReceiveFrame(reply.data(), int(reply.size()), m_nCrcMode);
    // Both forms of the payload end in a CRC; what the checks may read is what comes before it.
    if (n < 2)
        return {};
    reply.resize(size_t(n - 2));
    return reply;
}

int CHMIModbusTcpClient::ReadBits(BYTE function, BYTE slave, WORD address, WORD count, std::vector<BYTE>& values)
{
    const std::vector<BYTE> r = Exchange(FieldsRequest(slave, function, address, count));
    // The data must be there as well as the right address and function.
    if (r.size() < size_t(3 + (count + 7) / 8) || r[0] != slave || r[1] != function)
        return 0;
    UnpackBits(r, count, values);
    return 1;
}

int CHMIModbusTcpClient::ReadRegisters(BYTE function, BYTE slave, WORD address, WORD count,
                                       std::vector<WORD>& values)
{
    const std::vector<BYTE> r = Exchange(FieldsRequest(slave, function, address, count));
    if (r.size() < size_t(3 + 2 * count) || r[0] != slave || r[1] != function)
        return 0;
    UnpackRegisters(r, count, values);
    return 1;
}

int CHMIModbusTcpClient::WriteEcho(const std::vector<BYTE>& request)
{
    const std::vector<BYTE> r = Exchange(request);
    if (r.size() < 6 || !std::equal(request.begin(), request.begin() + 6, r.begin()))
        return 0;
    return 1;
}

int CHMIModbusTcpClient::ReadCoilStatus(BYTE slave, WORD address, WORD count, std::vector<BYTE>& values)
{
    return ReadBits(1, slave, address, count, values);
}

int CHMIModbusTcpClient::ReadInputStatus(BYTE slave, WORD address, WORD count, std::vector<BYTE>& values)
{
    return ReadBits(2, slave, address, count, values);
}

int CHMIModbusTcpClient::ReadHoldingRegisters(BYTE slave, WORD address, WORD count, std::vector<WORD>& values)
{
    return ReadRegisters(3, slave, address, count, values);
}

int CHMIModbusTcpClient::ReadInputRegisters(BYTE slave, WORD address, WORD count, std::vector<WORD>& values)
{
    return ReadRegisters(4, slave, address, count, values);
}

int CHMIModbusTcpClient::ReadHoldingRegisters(BYTE slave, WORD address, WORD count, std::vector<SHORT>& values)
{
    std::vector<WORD> words;
    if (!ReadRegisters(3, slave, address, count, words))
        return 0;
    values.assign(words.begin(), words.end());
    return 1;
}

int CHMIModbusTcpClient::ReadInputRegisters(BYTE slave, WORD address, WORD count, std::vector<SHORT>& values)
{
    std::vector<WORD> words;
    if (!ReadRegisters(4, slave, address, count, words))
        return 0;
    values.assign(words.begin(), words.end());
    return 1;
}

template <typename T, int Regs>
static int ReadValues(CHMIModbusTcpClient& c, bool holding, BYTE slave, WORD address, WORD count,
                      std::vector<T>& values, BOOL swap)
{
    std::vector<WORD> words;
    const WORD regs = WORD(count * Regs);
    if (!(holding ? c.ReadHoldingRegisters(slave, address, regs, words) : c.ReadInputRegisters(slave, address, regs, words)))
        return 0;
    values.resize(std::max<size_t>(values.size(), count));
    for (size_t i = 0; i < count; ++i)
        values[i] = FromRegisters<T, Regs>(&words[i * Regs], swap);
    return 1;
}

int CHMIModbusTcpClient::ReadHoldingFloats(BYTE s, WORD a, WORD n, std::vector<float>& v, BOOL swap)
{
    return ReadValues<float, 2>(*this, true, s, a, n, v, swap);
}

int CHMIModbusTcpClient::ReadInputFloats(BYTE s, WORD a, WORD n, std::vector<float>& v, BOOL swap)
{
    return ReadValues<float, 2>(*this, false, s, a, n, v, swap);
}

int CHMIModbusTcpClient::ReadHoldingDoubles(BYTE s, WORD a, WORD n, std::vector<double>& v, BOOL swap)
{
    return ReadValues<double, 4>(*this, true, s, a, n, v, swap);
}

int CHMIModbusTcpClient::ReadInputDoubles(BYTE s, WORD a, WORD n, std::vector<double>& v, BOOL swap)
{
    return ReadValues<double, 4>(*this, false, s, a, n, v, swap);
}

int CHMIModbusTcpClient::ForceSingleCoil(BYTE slave, WORD address, int state)
{
    return WriteEcho(FieldsRequest(slave, 5, address, state == 1 ? 0xFF00 : 0x0000));
}

int CHMIModbusTcpClient::PresetSingleRegister(BYTE slave, WORD address, WORD value)
{
    return WriteEcho(FieldsRequest(slave, 6, address, value));
}

int CHMIModbusTcpClient::PresetSingleRegister(BYTE slave, WORD address, SHORT value)
{
    return PresetSingleRegister(slave, address, WORD(value));
}

int CHMIModbusTcpClient::PresetMultipleRegisters(BYTE slave, WORD address, WORD count, const std::vector<WORD>& values)
{
    // 123 registers make the longest request that fits a frame.
    if (count > 123)
        return 0;
    return WriteEcho(RegistersRequest(slave, address, count, values));
}

int CHMIModbusTcpClient::PresetMultipleRegisters(BYTE slave, WORD address, WORD count, const std::vector<SHORT>& values)
{
    return PresetMultipleRegisters(slave, address, count, std::vector<WORD>(values.begin(), values.end()));
}

int CHMIModbusTcpClient::PresetFloats(BYTE slave, WORD address, WORD count, const std::vector<float>& values, BOOL swap)
{
    return PresetMultipleRegisters(slave, address, WORD(count * 2), PackRegisters<float, 2>(count, values, swap));
}

int CHMIModbusTcpClient::PresetDoubles(BYTE slave, WORD address, WORD count, const std::vector<double>& values, BOOL swap)
{
    return PresetMultipleRegisters(slave, address, WORD(count * 4), PackRegisters<double, 4>(count, values, swap));
}

int CHMIModbusTcpClient::PresetFloat(BYTE slave, WORD address, float value, BOOL swap)
{
    return PresetFloats(slave, address, 1, std::vector<float>{value}, swap);
}

int CHMIModbusTcpClient::PresetDouble(BYTE slave, WORD address, double value, BOOL swap)
{
    return PresetDoubles(slave, address, 1, std::vector<double>{value}, swap);
}
