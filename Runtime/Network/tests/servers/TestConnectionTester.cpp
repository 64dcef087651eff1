#include "Runtime/Network/tests/servers/TestConnectionTester.h"
#include "Platform/NetKit/BitStream.h"
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;

namespace
{
    constexpr uint8_t kDatagramMarker[4] = { 0xFF, 'N', 'K', 'D' };
    constexpr uint8_t kTesterRequest = 253;
    constexpr uint8_t kTesterNoReach = 254;
    // Long enough for a datagram across a namespace or two.
    constexpr uint64_t kStageMilliseconds = 400;

    int BoundSocket(uint32_t address, uint16_t port)
    {
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in local {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = address;
        local.sin_port = htons(port);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    uint16_t PortOf(int fd)
    {
        sockaddr_in local {};
        socklen_t length = sizeof local;
        return ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 ? ntohs(local.sin_port) : 0;
    }

    uint64_t Token()
    {
        static std::random_device device;
        return uint64_t(device()) << 32 | device();
    }

    void Send(netkit::Peer& peer, const BitStream& stream, SystemAddress to)
    {
        peer.Send(stream.GetData(), stream.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0, to);
    }
}

TestConnectionTester::TestConnectionTester(const std::string& address, const std::string& secondAddress)
{
    inet_pton(AF_INET, address.c_str(), &m_Address);
    inet_pton(AF_INET, secondAddress.c_str(), &m_SecondAddress);
    m_Peer.Startup(16, 0);
    m_Peer.SetMaximumIncomingConnections(8);
    m_Peer.AttachPlugin(m_Listener);
    for (int attempt = 0; attempt < 8 && m_SecondPort == 0; ++attempt)
    {
        m_SecondPortSocket = BoundSocket(m_Address, 0);
        const uint16_t port = m_SecondPortSocket >= 0 ? PortOf(m_SecondPortSocket) : 0;
        m_SecondAddressSocket = port ? BoundSocket(m_SecondAddress, port) : -1;
        m_EchoSocket = m_SecondAddressSocket >= 0 ? BoundSocket(m_SecondAddress, 0) : -1;
        if (m_EchoSocket >= 0)
            m_SecondPort = port;
        else if (m_SecondAddressSocket >= 0)
        {
            ::close(m_SecondAddressSocket);
            ::close(m_SecondPortSocket);
        }
        else if (m_SecondPortSocket >= 0)
            ::close(m_SecondPortSocket);
    }
}

TestConnectionTester::~TestConnectionTester()
{
    if (m_SecondPort)
    {
        ::close(m_SecondPortSocket);
        ::close(m_SecondAddressSocket);
        ::close(m_EchoSocket);
    }
}

void TestConnectionTester::Probe(int socket, SystemAddress to, uint64_t token)
{
    BitStream probe;
    probe.WriteBytes(kDatagramMarker, sizeof kDatagramMarker);
    probe.Write(uint8_t { netkit::kNatProbe });
    probe.Write(token);
    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = to.binaryAddress;
    target.sin_port = htons(to.port);
    ::sendto(socket, probe.GetData(), probe.GetNumberOfBytesUsed(), 0, reinterpret_cast<const sockaddr*>(&target),
             sizeof target);
}

void TestConnectionTester::StartTest(const Packet& packet)
{
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t count = 0;
    Test test;
    if (!stream.IgnoreBits(8) || !stream.Read(count))
        return;
    for (int i = 0; i < count; ++i)
    {
        SystemAddress own;
        if (!stream.ReadAddress(own))
            return;
        test.own.push_back(own);
    }
    test.fullConeToken = Token();
    test.restrictedToken = Token();
    test.echoToken = Token();
    test.deadline = netkit::Peer::GetTime() + kStageMilliseconds;
    Probe(m_SecondAddressSocket, packet.systemAddress, test.fullConeToken);
    Probe(m_SecondPortSocket, packet.systemAddress, test.restrictedToken);
    m_Tests[packet.systemAddress] = std::move(test);
}

void TestConnectionTester::ReadEchoes(int socket)
{
    uint8_t bytes[64];
    sockaddr_in from {};
    socklen_t length = sizeof from;
    ssize_t got;
    while ((got = ::recvfrom(socket, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&from), &length)) > 0)
    {
        BitStream stream(bytes, size_t(got));
        uint8_t marker[4];
        uint8_t kind = 0;
        uint64_t token = 0;
        if (stream.ReadBytes(marker, 4) && std::memcmp(marker, kDatagramMarker, 4) == 0 && stream.Read(kind) &&
            kind == netkit::kNatEcho && stream.Read(token))
            for (auto& [client, test] : m_Tests)
                if (test.echoToken == token)
                    test.echoFrom = SystemAddress { from.sin_addr.s_addr, ntohs(from.sin_port) };
        length = sizeof from;
    }
}

void TestConnectionTester::Advance(SystemAddress client, Test& test, uint64_t now)
{
    if (test.stage == 1 && now >= test.deadline)
    {
        // The echo goes out only after the probes, which it would otherwise let through.
        BitStream request;
        request.Write(uint8_t { netkit::kNatEchoRequest });
        request.WriteAddress(SystemAddress { m_SecondAddress, PortOf(m_EchoSocket) });
        request.Write(test.echoToken);
        Send(m_Peer, request, client);
        test.stage = 2;
        test.deadline = now + kStageMilliseconds;
        return;
    }
    if (test.stage != 2 || (!test.echoFrom && now < test.deadline))
        return;
    netkit::NatType type;
    if (std::find(test.own.begin(), test.own.end(), client) != test.own.end())
        type = netkit::kNoNat;
    else if (test.fullConeProbed)
        type = netkit::kFullCone;
    else if (test.echoFrom != client)
        type = netkit::kSymmetric;
    else if (test.restrictedProbed)
        type = netkit::kAddressRestrictedCone;
    else
        type = netkit::kPortRestrictedCone;
    const uint8_t result[] = { netkit::kNatTypeResult, type };
    m_Peer.Send(result, sizeof result, netkit::kReliableOrdered, 0, client);
    lastType = type;
    test.stage = 3;
}

void TestConnectionTester::Poll()
{
    while (std::unique_ptr<Packet> packet = m_Peer.Receive())
    {
        const SystemAddress from = packet->systemAddress;
        BitStream stream(packet->data.data(), packet->data.size());
        switch (packet->data[0])
        {
        case netkit::kNatTypeRequest: StartTest(*packet); break;
        case netkit::kNatProbeReceived: {
            uint64_t token = 0;
            auto test = m_Tests.find(from);
            if (test == m_Tests.end() || !stream.IgnoreBits(8) || !stream.Read(token))
                break;
            test->second.fullConeProbed |= token == test->second.fullConeToken;
            test->second.restrictedProbed |= token == test->second.restrictedToken;
            break;
        }
        case kTesterRequest: {
            int32_t port = 0;
            if (!stream.IgnoreBits(8) || !stream.Read(port) || port <= 0 || port > 0xFFFF)
                break;
            const SystemAddress target { from.binaryAddress, uint16_t(port) };
            if (m_Peer.Connect(target.ToString(false), target.port, nullptr, 0, 3, 200))
                m_ConnectBacks[target] = from;
            else
                m_Peer.Send(&kTesterNoReach, 1, netkit::kReliableOrdered, 0, from);
            break;
        }
        case netkit::kConnectionAccepted:
            if (m_ConnectBacks.erase(from))
                m_Peer.CloseConnection(from, true);
            break;
        case netkit::kConnectionAttemptFailed:
            if (auto found = m_ConnectBacks.find(from); found != m_ConnectBacks.end())
            {
                m_Peer.Send(&kTesterNoReach, 1, netkit::kReliableOrdered, 0, found->second);
                m_ConnectBacks.erase(found);
            }
            break;
        default: break;
        }
    }
    if (!m_SecondPort)
        return;
    ReadEchoes(m_EchoSocket);
    const uint64_t now = netkit::Peer::GetTime();
    for (auto it = m_Tests.begin(); it != m_Tests.end();)
    {
        Advance(it->first, it->second, now);
        it = it->second.stage == 3 ? m_Tests.erase(it) : std::next(it);
    }
}
