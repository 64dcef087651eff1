/*
 * Drives the network manager from the main thread. Construction registers the call handlers with
 * the peer; after that each NetworkUpdate checks the connect timeout, drains received packets
 * through HandleMessage and ProcessPacket, sends view states and starts a waiting ping. Pings run
 * one at a time on a worker thread, and an atomic flag tells the main thread when the next may
 * start. Stopping the worker means joining it, which waits for the running ping.
 */
#include "Runtime/Network/NetworkManagerParts.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

// The network manager's own round: its registration and settings, the engine's calls it registers,
// the ping worker, and the message pump that each frame takes the kit's packets and hands each to the
// part that owns it (connection set-up and NAT in NetworkConnections.cpp and NetworkNat.cpp, the RPC
// table in NetworkRPC.cpp, states and view identifiers in NetworkStateSync.cpp, instantiation in
// NetworkInstantiate.cpp).

using netkit::Packet;
using netkit::SystemAddress;
using namespace networkmanager;

namespace
{
    constexpr int kTimestampedMessageLength = 9;
}

IMPLEMENT_CLASS(NetworkManager)
IMPLEMENT_OBJECT_SERIALIZE(NetworkManager)

template<class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
}

NetworkManager::NetworkManager(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode), m_Peer(std::make_unique<netkit::Peer>())
{
    m_Peer->RegisterCall(kRequestViewIDBatch, [this](const netkit::CallInfo& call) { RPCRequestViewIDBatch(call); });
    m_Peer->RegisterCall(kReceiveViewIDBatch, [this](const netkit::CallInfo& call) { RPCReceiveViewIDBatch(call); });
    m_Peer->RegisterCall(kNetworkInstantiate, [this](const netkit::CallInfo& call) { RPCNetworkInstantiate(call); });
    m_Peer->RegisterCall(kNetworkDestroy, [this](const netkit::CallInfo& call) { RPCNetworkDestroy(call); });
    for (const std::string& name : NetworkView::GetRPCNames())
        m_Peer->RegisterCall(name, &NetworkView::ReceiveRPC);
    // Starts from the state a full disconnect leaves, with the settings reset as well.
    Disconnect(0, true);
}

NetworkManager::~NetworkManager()
{
    // The worker uses this manager and clears its flag at the end, so it is joined before any
    // member is destroyed. Pings still queued were never started and hold the reference QueuePing
    // took, which is released here.
    StopPingWorker();
    for (PingTime* ping : m_PendingPings)
        ping->Release();
}

void NetworkManager::QueuePing(PingTime& ping)
{
    // Retained before it is queued or started, so the record outlives the caller's own reference
    // while the worker needs it.
    ping.Retain();
    if (m_PingThreadRunning.load(std::memory_order_acquire))
        m_PendingPings.push_back(&ping);
    else
        StartPing(ping);
}

// To be called only while the running flag is down. Assigning a new thread over one still joinable
// would terminate the program.
void NetworkManager::StartPing(PingTime& ping)
{
    // The last worker has ended (its flag is down); what is left of its thread goes first.
    if (m_PingThread.joinable())
        m_PingThread.join();
    // Raised before the thread starts: set afterwards, it could overwrite the clear of a worker
    // that ended quickly, and no queued ping would start again.
    m_PingThreadRunning.store(true, std::memory_order_release);
    m_PingThread = std::thread([this, record = &ping] {
        PingRoutine(record);
        m_PingThreadRunning.store(false, std::memory_order_release);
    });
}

void NetworkManager::StopPingWorker()
{
    if (m_PingThread.joinable())
        m_PingThread.join();
    m_PingThreadRunning.store(false, std::memory_order_release);
}

void NetworkManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    SetNetworkLogLevel(m_DebugLevel);
    // Rebuilt from nothing so that a reload leaves no stale prefabs. When two GUIDs name one
    // prefab, emplace keeps the first in the map's order.
    m_PrefabToAsset.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        m_PrefabToAsset.emplace(prefab.GetInstanceID(), guid);
}

void NetworkManager::SetDebugLevel(int level)
{
    m_DebugLevel = level;
    SetNetworkLogLevel(level);
}

void NetworkManager::NetworkUpdate()
{
    std::unique_ptr<Packet> packet = m_MessageQueueRunning ? m_Peer->Receive() : nullptr;

    // Whole seconds are compared: with m_PingConnectTime at 100, the wait still holds at 105 and
    // fails at 106.
    if (m_PingConnectPending && std::time(nullptr) - m_PingConnectTime > 5)
    {
        m_PingConnectPending = false;
        NetworkError(0, "Unable to connect internally to NAT target(s), no response.");
        FailedToConnect(kInternalDirectConnectFailed);
    }

    if (m_ConnectionTester)
        m_ConnectionTestResult = m_ConnectionTester->Update();
    if (m_UseNat)
        m_NatPunchthroughClient.Update(*m_Peer);

    // The queue flag is read again after each message, because a handler may pause the queue; no
    // further packet is taken until it runs again.
    while (packet)
    {
        HandleMessage(*packet);
        packet = m_MessageQueueRunning ? m_Peer->Receive() : nullptr;
    }

    // States go out after the received messages are handled, so they reflect what those changed.
    if (m_Peer->IsActive())
        SendStates();

    // At most one waiting ping starts per frame. The worker does not take from the deque itself,
    // so the deque needs no lock.
    if (!m_PendingPings.empty() && !m_PingThreadRunning.load(std::memory_order_acquire))
    {
        PingTime* next = m_PendingPings.front();
        m_PendingPings.pop_front();
        StartPing(*next);
    }
}

void NetworkManager::HandleMessage(const Packet& packet)
{
    if (packet.data.empty())
        return;
    int id = packet.data[0];
    // In a timestamped message the real identifier is the byte at offset 9, so at least 10 bytes
    // are needed to read it.
    if (id == netkit::kTimestamp && packet.data.size() > kTimestampedMessageLength)
        id = packet.data[kTimestampedMessageLength];
    // Packets from the master server are told apart by their address, before the identifier is
    // considered.
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    if (masterServer && packet.systemAddress == masterServer->GetMasterServerAddress())
        masterServer->ProcessPacket(packet);
    else
        ProcessPacket(id, packet);
}

void NetworkManager::ProcessPacket(int id, const Packet& packet)
{
    const SystemAddress sender = packet.systemAddress;
    switch (id)
    {
    // Dropped silently; without this case the default would report it as unhandled.
    case 1: break;
    case netkit::kCall:
        if (std::optional<std::string> error =
                m_Peer->ExecuteCallMessage(packet.data.data(), packet.data.size(), sender))
            NetworkError(0, "%s", error->c_str());
        break;
    case netkit::kConnectionAccepted: ConnectionAccepted(packet); break;
    case netkit::kConnectionAttemptFailed:
        EngineError(FormatString("The connection request to %s failed. Are you sure the server can be connected to?",
                                 Text(sender).c_str()));
        FailedToConnect(id);
        break;
    case netkit::kAlreadyConnected:
        NetworkError(0,
                     "Failed to connect to %s because this system is already connected. This can occur when the "
                     "network connection is disconnected too quickly for the remote system to receive the disconnect "
                     "notification, for example when using Network.Disconnect(0).",
                     Text(sender).c_str());
        FailedToConnect(id);
        break;
    case netkit::kNewIncomingConnection:
        if (sender == m_ConnectionTesterAddress)
        {
            // The tester reached this peer at its public address.
            if (m_ConnectionTester)
            {
                m_ConnectionTestResult = ConnectionTester::kPublicIPIsConnectable;
                m_ConnectionTester->SetStatus(ConnectionTester::kPublicIPIsConnectable);
            }
        }
        else if (IsServer())
            NetworkInfo(0, "New connection established (%s)", Text(sender).c_str());
        else
        {
            m_Peer->CloseConnection(sender, true);
            NetworkError(0, "New incoming connection but not a server.");
        }
        break;
    case netkit::kNoFreeIncomingConnections:
        EngineError("The system we attempted to connect to is not accepting new connections.");
        FailedToConnect(id);
        break;
    case netkit::kDisconnectionNotification:
    case netkit::kConnectionLost: ProcessDisconnection(id, packet); break;
    case netkit::kNatTargetNotConnected:
    case netkit::kNatConnectionToTargetLost:
    case netkit::kNatPunchthroughFailed:
    case netkit::kNatPunchthroughSucceeded: ProcessPunchOutcome(id, packet); break;
    case netkit::kModifiedPacket: EngineError("A packet has been tampered with in transit."); break;
    case netkit::kConnectionBanned:
        EngineError("We are banned from the system we attempted to connect to.");
        FailedToConnect(id);
        break;
    case netkit::kInvalidPassword:
        EngineError("The remote system is using a password and has refused our connection because we did not set "
                    "the correct password.");
        FailedToConnect(id);
        break;
    case netkit::kPong:
        EngineLog(FormatString("Received pong from %s", Text(sender).c_str()));
        // The first pong picks the address to connect to; clearing the flag means later pongs are
        // merely logged.
        if (m_PingConnectPending)
        {
            m_PingConnectPending = false;
            SendConnectRequest(sender.ToString(false), sender.port, m_ConnectPassword);
        }
        break;
    // Both identifiers share a handler that receives only the packet, so any difference between
    // them has to be read from its data.
    case ID_VIEW_STATE:
    case ID_VIEW_INITIAL_STATE: ProcessStateUpdate(packet); break;
    case ID_CLIENT_SETUP: ProcessClientSetup(packet); break;
    case ID_RPC_REMOVAL: ProcessRemoveRPCs(packet); break;
    // The relayed argument stays at its default of false, as this request did not come wrapped by
    // the proxy.
    case ID_SETUP_REQUEST: RegisterClient(packet); break;
    case ID_PROXY_REGISTER: ProcessProxyRegistration(packet); break;
    case ID_RELAYED: ProcessRelayed(packet); break;
    default: NetworkError(0, "Unhandled message %d from %s", packet.data[0], Text(sender).c_str()); break;
    }
}

NetworkManager* GetNetworkManagerPtr()
{
    // The cast is unchecked and relies on the slot holding a NetworkManager; an empty slot stays
    // null.
    return static_cast<NetworkManager*>(GetManagerPtrFromContext(ManagerContext::kNetworkManager));
}

NetworkManager& GetNetworkManager()
{
    return static_cast<NetworkManager&>(GetManagerFromContext(ManagerContext::kNetworkManager));
}
