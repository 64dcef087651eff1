#include "Runtime/Network/NetworkManagerParts.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/Word.h"
#include <charconv>

// The network manager's ways through NAT: the facilitator's punch-through by GUID and its outcome,
// the relay proxy's registration and the messages it relays, and the connection tester's address.

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;
using namespace networkmanager;

namespace
{
    // A default service's address, its host name resolved while the address is unset.
    SystemAddress Resolved(SystemAddress& address, const char* host, const char* error)
    {
        ResolveAddress(address, host, error);
        return address;
    }
}

void NetworkManager::ProcessProxyRegistration(const Packet& packet)
{
    BitStream reply(packet.data.data(), packet.data.size());
    int32_t version = 0;
    uint16_t port = 0;
    if (!IsServer() || !m_UseProxy || packet.systemAddress != m_ProxyAddress || !reply.IgnoreBits(8) ||
        !reply.Read(version) || !reply.Read(port))
    {
        NetworkError(0, "Ignored a proxy registration reply from %s", Text(packet.systemAddress).c_str());
        return;
    }
    NetworkLogFull(0, "Proxy version %d", version);
    m_RelayPort = port;
    if (port != 0)
    {
        NetworkLogFull(0, "Successfully initialized relay service from proxy server. Using port %u.", unsigned(port));
        Notify(kServerInitialized, MessageData::Int(kRelayedServerPlayer));
    }
    else
    {
        NetworkLogFull(0, "Failed to initialize relay service from proxy server. No available ports reported.");
        Notify(kServerInitialized, MessageData::Int(-1));
    }
}

void NetworkManager::ProcessRelayed(const Packet& packet)
{
    // The client's address ends at offset 7; its message's identifier follows, after a timestamp
    // when it has one.
    constexpr size_t kInnerOffset = 7;
    constexpr size_t kStampedInnerOffset = kInnerOffset + 9;
    const std::vector<uint8_t>& data = packet.data;
    if (!IsServer() || !m_UseProxy || packet.systemAddress != m_ProxyAddress)
    {
        NetworkError(0, "Ignored a relayed message from %s, which is not this server's proxy",
                     Text(packet.systemAddress).c_str());
        return;
    }
    BitStream stream(data.data(), data.size());
    SystemAddress client;
    if (data.size() <= kInnerOffset || !stream.IgnoreBits(8) || !stream.ReadAddress(client) ||
        (data[kInnerOffset] == netkit::kTimestamp && data.size() <= kStampedInnerOffset))
    {
        NetworkError(0, "Ignored a malformed relayed message from %s", Text(packet.systemAddress).c_str());
        return;
    }
    const int inner = data[kInnerOffset] == netkit::kTimestamp ? data[kStampedInnerOffset] : data[kInnerOffset];
    const Connection* connection = FindConnectionByAddress(client);
    // A proxy speaks for the clients it relays: it may set up a new one, and act for those alone.
    const char* refusal = nullptr;
    if (inner == ID_SETUP_REQUEST)
        refusal = connection ? "is set up already" : nullptr;
    else if (!connection)
        refusal = "is not connected";
    else if (!connection->relayed)
        refusal = "is not a client the proxy relays";
    if (refusal)
    {
        NetworkError(0, "Ignored relayed message %d for %s, which %s", inner, Text(client).c_str(), refusal);
        return;
    }
    Packet unwrapped { client, packet.guid, std::vector<uint8_t>(data.begin() + kInnerOffset, data.end()) };
    switch (inner)
    {
    case netkit::kCall:
        if (std::optional<std::string> error =
                m_Peer->ExecuteCallMessage(unwrapped.data.data(), unwrapped.data.size(), client))
            NetworkError(0, "Error receiving proxy RPC: %s", error->c_str());
        break;
    case netkit::kDisconnectionNotification:
        NetworkInfo(0, "A proxied client has disconnected from this server. Player ID %d, IP %s", FindPlayerID(client),
                    Text(client).c_str());
        HandleClientDisconnect(client);
        break;
    case ID_VIEW_STATE:
    case ID_VIEW_INITIAL_STATE:
        NetworkLogFull(0, "State update from client %s, through proxy", Text(client).c_str());
        ProcessStateUpdate(unwrapped);
        break;
    case ID_SETUP_REQUEST: {
        // The proxy's version stands between the identifier and the client's own request.
        BitStream request(unwrapped.data.data(), unwrapped.data.size());
        int32_t version = 0;
        if (!request.IgnoreBits(8) || !request.Read(version))
        {
            NetworkError(0, "Ignored a malformed relayed setup request for %s", Text(client).c_str());
            return;
        }
        NetworkLogFull(0, "Proxy version %d", version);
        // The proxy cannot vouch for a password, and none crosses to this server through it.
        if (HasIncomingPassword())
        {
            NetworkError(0, "Refused the relayed client %s: this server asks a password", Text(client).c_str());
            return;
        }
        unwrapped.data.erase(unwrapped.data.begin() + 1, unwrapped.data.begin() + 5);
        RegisterClient(unwrapped, true);
        break;
    }
    default: NetworkError(0, "Unhandled relayed message %d from %s", inner, Text(packet.systemAddress).c_str()); break;
    }
}

void NetworkManager::ChangeFacilitatorAddress(SystemAddress address)
{
    const bool wasConnected = m_Peer->IsConnected(m_FacilitatorAddress);
    if (wasConnected)
        m_Peer->CloseConnection(m_FacilitatorAddress, true);
    m_PreviousFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (wasConnected && !m_Peer->Connect(address.ToString(false), address.port, nullptr, 0))
        EngineError("Internal problem connecting to new facilitator address");
}

SystemAddress NetworkManager::GetConnectionTesterAddress()
{
    return Resolved(m_ConnectionTesterAddress, "connectiontester.morvask.net",
                    "Cannot resolve connection tester address, you must be connected to the internet before "
                    "performing this or set the address to something accessible to you.");
}

void NetworkManager::EnsureConnectionTester(SystemAddress address)
{
    if (!m_ConnectionTester)
        m_ConnectionTester = std::make_unique<ConnectionTester>(*this, address, [this] {
            return m_Clock ? m_Clock() : double(std::time(nullptr));
        });
}

int NetworkManager::TestConnection(bool natTest, bool force)
{
    if (m_ConnectionTestResult != ConnectionTester::kUndetermined && !force)
        return m_ConnectionTestResult;
    EnsureConnectionTester(GetConnectionTesterAddress());
    m_ConnectionTestResult = m_ConnectionTester->StartTest(natTest);
    return m_ConnectionTestResult;
}

void NetworkManager::SetConnectionTesterAddress(SystemAddress address)
{
    m_ConnectionTesterAddress = address;
    EnsureConnectionTester(address);
    m_ConnectionTester->SetAddress(address);
    m_ConnectionTester->SetStatus(ConnectionTester::kUndetermined);
    m_ConnectionTestResult = ConnectionTester::kUndetermined;
}

void NetworkManager::SetConnectionTesterIP(const std::string& host)
{
    SystemAddress address { 0, m_ConnectionTesterAddress.port };
    ResolveAddress(address, host, "Cannot resolve the connection tester address given.");
    SetConnectionTesterAddress(address);
}

void NetworkManager::SetConnectionTesterPort(int port)
{
    if (port < 0 || port > 0xFFFF)
    {
        EngineError(FormatString("Connection tester port %d is out of range", port));
        return;
    }
    SetConnectionTesterAddress(SystemAddress { m_ConnectionTesterAddress.binaryAddress, uint16_t(port) });
}

void NetworkManager::SetUseNat(bool useNat)
{
    if (useNat == m_UseNat)
        return;
    m_UseNat = useNat;
    if (useNat)
        m_Peer->AttachPlugin(m_NatPunchthroughClient);
    else
        m_Peer->DetachPlugin(m_NatPunchthroughClient);
}

SystemAddress NetworkManager::GetFacilitatorAddress(bool resolve)
{
    if (resolve)
        ResolveAddress(m_FacilitatorAddress, "facilitator.morvask.net",
                       "Cannot resolve facilitator address, make sure you are connected to the internet before "
                       "connecting to a server with NAT punchthrough enabled");
    return m_FacilitatorAddress;
}

void NetworkManager::SetFacilitatorIP(const std::string& host)
{
    m_FacilitatorAddress.binaryAddress = 0;
    ResolveAddress(m_FacilitatorAddress, host, "Cannot resolve the facilitator address given.");
}

void NetworkManager::SetProxyIP(const std::string& host)
{
    m_ProxyAddress.binaryAddress = 0;
    ResolveAddress(m_ProxyAddress, host, "Cannot resolve the proxy address given.");
}

void NetworkManager::SetProxyPort(int port)
{
    if (port < 0 || port > 0xFFFF)
        EngineError(FormatString("Proxy port %d is out of range", port));
    else
        m_ProxyAddress.port = uint16_t(port);
}

SystemAddress NetworkManager::GetProxyAddress()
{
    return Resolved(m_ProxyAddress, "proxy.morvask.net",
                    "Cannot resolve proxy address, make sure you are connected to the internet before connecting to a "
                    "server.");
}

void NetworkManager::SetFacilitatorPort(int port)
{
    if (port < 0 || port > 0xFFFF)
        EngineError(FormatString("Facilitator port %d is out of range", port));
    else
        m_FacilitatorAddress.port = uint16_t(port);
}

int NetworkManager::ConnectToGuid(const std::string& guid, int listenPort, const std::string& password)
{
    uint64_t target = 0;
    const auto [end, error] = std::from_chars(guid.data(), guid.data() + guid.size(), target);
    if (guid.empty() || error != std::errc() || end != guid.data() + guid.size() || target == 0)
    {
        EngineError(FormatString("Invalid server GUID \"%s\" given in Connect", guid.c_str()));
        return kEmptyConnectTarget;
    }
    SetUseNat(true);
    DisconnectBeforeConnecting();
    if (listenPort < 0 || listenPort > 0xFFFF || !m_Peer->Startup(2, uint16_t(listenPort)))
    {
        EngineError("Failed to initialize network connection before connecting.");
        return kCreateSocketOrThreadFailure;
    }
    const SystemAddress facilitator = GetFacilitatorAddress(true);
    if (!m_Peer->Connect(facilitator.ToString(false), facilitator.port, nullptr, 0))
    {
        EngineError(FormatString("Failed to connect to NAT facilitator at %s\n", Text(facilitator).c_str()));
        return kCreateSocketOrThreadFailure;
    }
    NetworkInfo(0, "Sent connect request to facilitator at %s\n", Text(facilitator).c_str());
    if (!password.empty())
        m_ConnectPassword = password;
    m_PunchTargetGUID = netkit::KitGUID { target, 0xFFFF };
    return kNoError;
}

void NetworkManager::ProcessPunchOutcome(int id, const Packet& packet)
{
    BitStream stream(packet.data.data(), packet.data.size());
    stream.IgnoreBits(8);
    uint64_t guid = 0;
    const std::string sender = Text(packet.systemAddress);
    if (id == netkit::kNatPunchthroughSucceeded)
    {
        uint8_t asked = 0;
        if (!stream.Read(asked) || asked == 0)
        {
            NetworkInfo(0, "Successfully accepted NAT punchthrough connection from %s\n", sender.c_str());
            return;
        }
        NetworkInfo(0, "Successfully performed NAT punchthrough to %s\n", sender.c_str());
        m_ServerAddress = packet.systemAddress;
        if (!m_Peer->Connect(packet.systemAddress.ToString(false), packet.systemAddress.port, m_ConnectPassword.data(),
                             m_ConnectPassword.size()))
            EngineError("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                        "existing connections.");
        return;
    }
    if (id == netkit::kNatPunchthroughFailed)
    {
        bool asked = false;
        if (!stream.ReadBit(asked) || !stream.Read(guid))
            return;
        if (asked)
        {
            EngineError(FormatString("Initiating NAT punchthrough attempt to target %s failed\n",
                                     std::to_string(guid).c_str()));
            FailedToConnect(id);
        }
        else
            EngineError(FormatString("Receiving NAT punchthrough attempt from target %s failed\n",
                                     std::to_string(guid).c_str()));
        return;
    }
    if (!stream.Read(guid))
        return;
    if (id == netkit::kNatTargetNotConnected)
        EngineError(FormatString("NAT target %s not connected to NAT facilitator %s\n", std::to_string(guid).c_str(),
                                 sender.c_str()));
    else
        EngineError(FormatString("Connection to target %s lost\n", std::to_string(guid).c_str()));
    FailedToConnect(id);
}
