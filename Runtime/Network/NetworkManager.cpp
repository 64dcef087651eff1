#include "Runtime/Network/NetworkManager.h"
#include "Platform/NetKit/CallMessage.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkScriptBridge.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <arpa/inet.h>
#include <charconv>

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;

namespace
{
    const char kRequestViewIDBatch[] = "__RPCRequestViewIDBatch";
    const char kReceiveViewIDBatch[] = "__RPCReceiveViewIDBatch";
    const char kNetworkInstantiate[] = "__RPCNetworkInstantiate";
    const char kNetworkDestroy[] = "__RPCNetworkDestroy";
    constexpr uint8_t kWholeGameObject = 255;
    constexpr int kInstantiateMode = 6;
    // The shortest compact view identifier.
    constexpr size_t kMinViewIDBits = 16;
    constexpr int kTimestampedMessageLength = 9;

    void EngineLog(const std::string& message) { LogStringAt(message, __FILE__, __LINE__); }

    void Notify(const MessageIdentifier& message, MessageData data = MessageData())
    {
        SendMessageToEveryone(message, data);
    }

    bool GroupBit(uint32_t mask, int group) { return group >= 0 && group < 32 && (mask >> group & 1u) != 0; }

    void SetGroupBit(uint32_t& mask, int group, bool enabled)
    {
        if (group < 0 || group >= 32)
            return;
        if (enabled)
            mask |= 1u << group;
        else
            mask &= ~(1u << group);
    }

    std::string Text(SystemAddress address) { return address.ToString(true); }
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
    Disconnect(0, true);
}

NetworkManager::~NetworkManager()
{
    StopPingWorker();
    for (PingTime* ping : m_PendingPings)
        ping->Release();
}

void NetworkManager::QueuePing(PingTime& ping)
{
    ping.Retain();
    if (m_PingThreadRunning.load(std::memory_order_acquire))
        m_PendingPings.push_back(&ping);
    else
        StartPing(ping);
}

void NetworkManager::StartPing(PingTime& ping)
{
    // The last worker has ended (its flag is down); what is left of its thread goes first.
    if (m_PingThread.joinable())
        m_PingThread.join();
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

    while (packet)
    {
        HandleMessage(*packet);
        packet = m_MessageQueueRunning ? m_Peer->Receive() : nullptr;
    }

    if (m_Peer->IsActive())
        SendStates();

    if (!m_PendingPings.empty() && !m_PingThreadRunning.load(std::memory_order_acquire))
    {
        PingTime* next = m_PendingPings.front();
        m_PendingPings.pop_front();
        StartPing(*next);
    }
}

void NetworkManager::SendStates()
{
    // The kit's clock is as monotonic as the engine's real time and differs from it by its origin alone.
    const double now = GetTime();
    if (!(m_LastStateSendTime + 1.0 / m_Sendrate < now) || m_Connections.empty())
        return;
    // Scripts that pack a state may destroy any view: the round goes by instance IDs taken first.
    std::vector<int> views;
    for (ListNode<NetworkView>& node : m_SyncViews)
        views.push_back(node.GetData()->GetInstanceID());
    // A round of states leaves in as few datagrams as they fit.
    m_Peer->HoldSends();
    for (int id : views)
    {
        NetworkView* view = dynamic_object_cast<NetworkView>(FindLoadedObjectByInstanceID(id));
        if (!view || !view->GetSyncListNode().IsInList() || !GroupBit(m_SendingGroups, int(view->GetGroup())))
            continue;
        if (IsServer())
            view->SendStateToAllButOwner();
        else if (IsViewIDMine(view->GetViewID()))
            view->SendState(m_ServerAddress, false);
    }
    m_Peer->ReleaseSends();
    m_LastStateSendTime = now;
}

void NetworkManager::HandleMessage(const Packet& packet)
{
    if (packet.data.empty())
        return;
    int id = packet.data[0];
    if (id == netkit::kTimestamp && packet.data.size() > kTimestampedMessageLength)
        id = packet.data[kTimestampedMessageLength];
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
        if (m_PingConnectPending)
        {
            m_PingConnectPending = false;
            SendConnectRequest(sender.ToString(false), sender.port, m_ConnectPassword);
        }
        break;
    case ID_VIEW_STATE:
    case ID_VIEW_INITIAL_STATE: ProcessStateUpdate(packet); break;
    case ID_CLIENT_SETUP: ProcessClientSetup(packet); break;
    case ID_RPC_REMOVAL: ProcessRemoveRPCs(packet); break;
    case ID_SETUP_REQUEST: RegisterClient(packet); break;
    case ID_PROXY_REGISTER: ProcessProxyRegistration(packet); break;
    case ID_RELAYED: ProcessRelayed(packet); break;
    default: NetworkError(0, "Unhandled message %d from %s", packet.data[0], Text(sender).c_str()); break;
    }
}

void NetworkManager::FailedToConnect(int error) { Notify(kFailedToConnect, MessageData::Int(error)); }

void NetworkManager::ConnectionAccepted(const Packet& packet)
{
    if (packet.systemAddress == m_ProxyAddress && IsServer())
    {
        if (!m_UseProxy)
        {
            EngineError("Connected to proxy server but proxy support not enabled.");
            return;
        }
        m_Scratch.Reset();
        m_Scratch.Write(uint8_t(ID_PROXY_REGISTER));
        m_Scratch.Write(int32_t(1));
        if (m_Peer->Send(m_Scratch.GetData(), m_Scratch.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0,
                         m_ProxyAddress))
            NetworkInfo(0, "Sending init req. to proxy server at %s", Text(m_ProxyAddress).c_str());
        else
            EngineError("Failed to send server init to proxy server.");
        return;
    }
    if (packet.systemAddress == m_FacilitatorAddress && (m_UseNat || IsServer()))
    {
        NetworkInfo(0, "Connected to facilitator at %s\n", Text(packet.systemAddress).c_str());
        if (!IsServer())
        {
            NetworkInfo(0, "Doing NAT punch through to %s using %s\n", m_PunchTargetGUID.ToString().c_str(),
                        Text(packet.systemAddress).c_str());
            m_NatPunchthroughClient.OpenNat(*m_Peer, m_PunchTargetGUID.g, packet.systemAddress);
        }
        return;
    }
    // A punch opens a path to an address; the server is the GUID asked for alone.
    if (m_UseNat && !IsServer() && packet.systemAddress == m_ServerAddress && m_PunchTargetGUID.g != 0 &&
        packet.guid.g != m_PunchTargetGUID.g)
    {
        NetworkError(0, "The system reached by NAT punchthrough at %s is %s, not the server %s; disconnecting",
                     Text(packet.systemAddress).c_str(), packet.guid.ToString().c_str(),
                     m_PunchTargetGUID.ToString().c_str());
        m_Peer->CloseConnection(packet.systemAddress, true);
        FailedToConnect(netkit::kNatPunchthroughFailed);
        return;
    }
    if (m_UseProxy && !IsServer() && packet.systemAddress == m_ProxyAddress)
    {
        // The server's password is not put in the request: it would cross in the clear, and the
        // proxy is not the server's to check it.
        m_Scratch.Reset();
        m_Scratch.Write(uint8_t(ID_PROXIED_SETUP_REQUEST));
        m_Scratch.Write(int32_t(1));
        m_Scratch.WriteAddress(m_ServerAddress);
        m_Scratch.Write0();
        m_Scratch.WriteBit(m_UseNat);
        m_Scratch.Write(int32_t(1));
        NetworkInfo(0, "Sending init req. to %s, relayed through proxy", Text(m_ServerAddress).c_str());
        if (!m_Peer->Send(m_Scratch.GetData(), m_Scratch.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0,
                          m_ProxyAddress))
            EngineError("Failed to send client init to server.");
        return;
    }
    m_Scratch.Reset();
    WriteSetupRequest(m_Scratch);
    m_ServerAddress = packet.systemAddress;
    if (!m_Peer->Send(m_Scratch.GetData(), m_Scratch.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0,
                      packet.systemAddress))
        EngineError("Failed to send client init to server.");
    NetworkInfo(0, "Connected to %s\n", Text(packet.systemAddress).c_str());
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

bool NetworkManager::SendToPlayerAddress(const void* data, size_t length, SystemAddress address,
                                         netkit::Reliability reliability)
{
    BitStream wrapped;
    if (IsClient() && m_UseProxy && address == m_ProxyAddress)
        wrapped.Write(uint8_t(ID_RELAY_TO_SERVER));
    else if (const Connection* connection = IsServer() ? FindConnectionByAddress(address) : nullptr;
             connection && connection->relayed)
    {
        wrapped.Write(uint8_t(ID_RELAY_TO_CLIENT));
        wrapped.WriteAddress(address);
        address = m_ProxyAddress;
    }
    else
        return m_Peer->Send(data, length, reliability, 0, address);
    for (size_t i = 0; i < length; ++i)
        wrapped.Write(static_cast<const uint8_t*>(data)[i]);
    return m_Peer->Send(wrapped.GetData(), wrapped.GetNumberOfBytesUsed(), reliability, 0, address);
}

void NetworkManager::RegisterClient(const Packet& packet, bool relayed)
{
    if (!IsServer() || FindConnectionByAddress(packet.systemAddress))
    {
        NetworkError(0, "Ignored a setup request from %s: %s", Text(packet.systemAddress).c_str(),
                     IsServer() ? "that player is set up already" : "this peer is not a server");
        return;
    }
    // Relayed players take no slot of the kit's peer, so its own limit does not hold the server's.
    if (GetConnectionCount() >= m_MaxConnections)
    {
        NetworkError(0, "Refused the %sclient %s: the server is full", relayed ? "relayed " : "",
                     Text(packet.systemAddress).c_str());
        if (!relayed)
            m_Peer->CloseConnection(packet.systemAddress, true);
        return;
    }
    BitStream request(packet.data.data(), packet.data.size());
    int32_t version = 0;
    if (!ReadSetupRequest(request, version))
    {
        NetworkError(0, "Ignored a malformed setup request from %s", Text(packet.systemAddress).c_str());
        return;
    }
    NetworkLogFull(0, "Network protocol version %d connected", version);

    Connection connection;
    connection.playerID = ++m_LastAssignedPlayerID;
    connection.slot = AllocateConnectionSlot();
    connection.address = packet.systemAddress;
    connection.guid = packet.guid.ToString();
    connection.relayed = relayed;
    m_Connections.push_back(connection);

    ClientSetup setup;
    setup.serverPlayer = m_PlayerID;
    setup.clientPlayer = connection.playerID;
    setup.batchSize = uint32_t(m_ViewIDAllocator.GetBatchSize());
    uint32_t count = uint32_t(m_MinimumAllocatableViewIDs - 1) / setup.batchSize + 1;
    for (uint32_t i = 0; i < count; ++i)
    {
        int batch = m_ViewIDAllocator.AllocateBatch(connection.playerID);
        if (batch >= 0)
            setup.batches.push_back(uint32_t(batch));
    }
    NetworkLogFull(0, "Allocated %d batches of size %d for player %d", int(setup.batches.size()), int(setup.batchSize),
                   connection.playerID);
    m_Scratch.Reset();
    WriteClientSetup(m_Scratch, setup);
    if (SendToPlayerAddress(m_Scratch.GetData(), m_Scratch.GetNumberOfBytesUsed(), packet.systemAddress))
        NetworkInfo(0, "Sent initalization to player %d", connection.playerID);
    else
        EngineError("Failed to send initialization message to new client");

    SendBufferedRPCs(connection);
    Notify(kPlayerConnected, MessageData::Int(connection.playerID));
}

int NetworkManager::AllocateConnectionSlot()
{
    for (size_t slot = 0; slot < m_ConnectionSlots.size(); ++slot)
        if (!m_ConnectionSlots.test(slot))
        {
            m_ConnectionSlots.set(slot);
            // The player who had the slot before took its initial states along.
            for (ListNode<NetworkView>& node : m_AllViews)
            {
                node.GetData()->SetInitialStateSent(int(slot), false);
                node.GetData()->SetScopeByIndex(int(slot), true);
            }
            return int(slot);
        }
    m_ConnectionSlots.resize(m_ConnectionSlots.size() + 1, true);
    const int slot = int(m_ConnectionSlots.size() - 1);
    for (ListNode<NetworkView>& node : m_AllViews)
        node.GetData()->SetScopeByIndex(slot, true);
    return slot;
}

void NetworkManager::ProcessStateUpdate(const Packet& packet)
{
    const SystemAddress sender = packet.systemAddress;
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t id = 0;
    uint64_t time = 0;
    NetworkViewID viewID;
    if (!stream.Read(id) || (id == netkit::kTimestamp && (!stream.Read(time) || !stream.Read(id))) ||
        !viewID.Read(stream))
    {
        NetworkError(0, "Ignored a malformed state update from %s", Text(sender).c_str());
        return;
    }
    NetworkView* view = FindView(viewID);
    if (!view)
    {
        NetworkError(0, "Received state update for view id' %s' but the NetworkView doesn't exist",
                     viewID.ToString().c_str());
        return;
    }
    const int player = FindPlayerID(sender);
    if (player == -1 || !GetReceivingEnabled(sender, int(view->GetGroup())))
    {
        NetworkInfo(0, "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                    viewID.ToString().c_str(), int(view->GetGroup()));
        return;
    }
    if (IsClient())
    {
        if (IsViewIDMine(viewID))
        {
            NetworkError(0, "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        if (sender != m_ServerAddress)
        {
            NetworkError(
                0, "State update was received from someone else than the server. Packet was ignored. Sender was %s",
                Text(sender).c_str());
            return;
        }
    }
    else if (IsServer() && GetViewIDOwner(viewID) != player)
    {
        NetworkError(0, "State update for view %s from player %d, who does not own it, was ignored",
                     viewID.ToString().c_str(), player);
        return;
    }
    NetworkMessageInfo info;
    info.timestamp = double(time) / 1000.0;
    info.sender = player;
    info.viewID = viewID;
    view->ReceiveState(stream, info, id);
}

void NetworkManager::AddSyncView(NetworkView& view)
{
    view.GetSyncListNode().RemoveFromList();
    m_SyncViews.push_back(view.GetSyncListNode());
}

void NetworkManager::AddUnsyncView(NetworkView& view)
{
    view.GetSyncListNode().RemoveFromList();
    m_UnsyncViews.push_back(view.GetSyncListNode());
}

void NetworkManager::AddToAllViews(NetworkView& view)
{
    view.GetAllViewsNode().RemoveFromList();
    m_AllViews.push_back(view.GetAllViewsNode());
}

NetworkView* NetworkManager::FindView(NetworkViewID id)
{
    for (List<NetworkView>* list : { &m_SyncViews, &m_UnsyncViews })
        for (ListNode<NetworkView>& node : *list)
            if (node.GetData()->GetViewID() == id)
                return node.GetData();
    EngineError(FormatString("View ID %s not found during lookup. Strange behaviour may occur", id.ToString().c_str()));
    return nullptr;
}

NetworkViewID NetworkManager::GetNewSceneViewID()
{
    uint32_t highest = 0;
    for (ListNode<NetworkView>& node : m_AllViews)
        if (node.GetData()->GetViewID().IsScene())
            highest = std::max(highest, node.GetData()->GetViewID().m_ID);
    return NetworkViewID::Scene(highest + 1);
}

NetworkViewID NetworkManager::ValidateSceneViewID(NetworkView& self, NetworkViewID id)
{
    bool valid = id.m_Type == NetworkViewID::kScene && id.m_ID != 0;
    for (List<NetworkView>* list : { &m_SyncViews, &m_UnsyncViews })
        for (ListNode<NetworkView>& node : *list)
            if (node.GetData() != &self && node.GetData()->GetViewID() == id)
                valid = false;
    if (valid)
        return id;
    EngineLog(FormatString("Fixing invalid scene view ID %s", id.ToString().c_str()));
    return GetNewSceneViewID();
}

void NetworkManager::ProcessClientSetup(const Packet& packet)
{
    if (m_PeerType != kDisconnected || packet.systemAddress != (m_UseProxy ? m_ProxyAddress : m_ServerAddress))
    {
        NetworkError(0, "Ignored a client setup from %s, which is not a server being connected to",
                     Text(packet.systemAddress).c_str());
        return;
    }
    BitStream stream(packet.data.data(), packet.data.size());
    ClientSetup setup;
    if (!ReadClientSetup(stream, setup))
    {
        NetworkError(0, "Ignored a malformed client setup from %s", Text(packet.systemAddress).c_str());
        return;
    }
    m_PlayerID = setup.clientPlayer;
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    m_ViewIDAllocator.Initialize(int(setup.batchSize), m_MinimumAllocatableViewIDs, setup.serverPlayer, m_PlayerID);
    for (uint32_t batch : setup.batches)
        m_ViewIDAllocator.FeedAvailableBatchOnClient(int(batch));

    Connection server;
    server.playerID = setup.serverPlayer;
    server.slot = 0;
    server.address = packet.systemAddress;
    m_Connections.push_back(server);
    m_PeerType = kClient;
    m_SendingGroups = 0xFFFFFFFFu;
    Notify(kConnectedToServer);
    NetworkInfo(0, "Set player ID to %d\n", m_PlayerID);
}

void NetworkManager::ProcessRemoveRPCs(const Packet& packet)
{
    const int sender = FindPlayerID(packet.systemAddress);
    BitStream stream(packet.data.data(), packet.data.size());
    RPCRemoval removal;
    if (!IsServer() || sender < 0 || !ReadRPCRemoval(stream, removal) ||
        (removal.player != -1 && removal.player != sender))
    {
        NetworkError(0, "Ignored an RPC removal request from %s: only a connected client may remove its own calls",
                     Text(packet.systemAddress).c_str());
        return;
    }
    RemoveRPCs(sender, removal.viewID, removal.groupMask);
}

void NetworkManager::ProcessDisconnection(int id, const Packet& packet)
{
    // The services this server was redirected away from.
    if (IsServer() &&
        (packet.systemAddress == m_PreviousMasterServerAddress || packet.systemAddress == m_PreviousFacilitatorAddress))
        return;
    if (m_UseProxy && packet.systemAddress == m_ProxyAddress)
    {
        NetworkLogFull(0, "Lost connection to proxy server at %s", Text(packet.systemAddress).c_str());
        if (IsClient())
            Notify(kDisconnectedFromServer, MessageData::Int(id));
        return;
    }
    if (IsServer())
    {
        NetworkInfo(0, "A client has disconnected from this server. Player ID %d, IP %s",
                    FindPlayerID(packet.systemAddress), Text(packet.systemAddress).c_str());
        HandleClientDisconnect(packet.systemAddress);
    }
    else
    {
        EngineLog("The server has disconnected from the client. Most likely the server has shut down.");
        HandleServerDisconnect(id);
    }
}

void NetworkManager::HandleClientDisconnect(SystemAddress address)
{
    const int player = FindPlayerID(address);
    if (player == -1)
    {
        EngineError("A client which was not in the connected player list disconnected. ???");
        return;
    }
    for (Connection& connection : m_Connections)
        if (connection.playerID == player)
            connection.disconnected = true;
    Notify(kPlayerDisconnected, MessageData::Int(player));
    // Scripts may have disconnected everything meanwhile: look the record up again.
    auto found = std::find_if(m_Connections.begin(), m_Connections.end(),
                              [&](const Connection& c) { return c.address == address; });
    if (found == m_Connections.end())
        return;
    if (found->slot >= 0 && size_t(found->slot) < m_ConnectionSlots.size())
        m_ConnectionSlots.set(size_t(found->slot), false);
    m_Connections.erase(found);
}

void NetworkManager::HandleServerDisconnect(int id)
{
    Notify(kDisconnectedFromServer, MessageData::Int(id));
    m_PeerType = kDisconnected;
    m_Connections.clear();
}

int NetworkManager::InitializeServer(int connections, int listenPort, bool useNat)
{
    Disconnect(200, false);
    m_MaxConnections = connections;
    SetUseNat(useNat);
    if (connections < 0 || listenPort < 0 || listenPort > 0xFFFF ||
        !m_Peer->Startup(connections + 2, uint16_t(listenPort)))
    {
        EngineError("Failed to initialize network interface. Is the listen port already in use?");
        return kCreateSocketOrThreadFailure;
    }
    m_Peer->SetMaximumIncomingConnections(connections);
    m_PlayerID = 0;
    m_SendingGroups = 0xFFFFFFFFu;
    m_LastAssignedPlayerID = 0;
    m_ViewIDAllocator.Initialize(50, m_MinimumAllocatableViewIDs, 0, -1);
    m_ViewIDAllocator.FeedAvailableBatchOnServer(m_ViewIDAllocator.AllocateBatch(0));
    m_PeerType = kServer;
    NetworkInfo(0, "Running as server. Player ID is 0.");
    if (m_UseNat)
    {
        const SystemAddress facilitator = GetFacilitatorAddress(true);
        m_NatPunchthroughClient.SetFacilitator(facilitator);
        if (!m_Peer->IsConnected(facilitator) &&
            !m_Peer->Connect(facilitator.ToString(false), facilitator.port, nullptr, 0))
            EngineError("Failed to connect to NAT facilitator\n");
    }
    if (!m_UseProxy)
    {
        Notify(kServerInitialized, MessageData::Int(m_PlayerID));
        return kNoError;
    }
    // Scripts hear of the server once the proxy answers.
    m_RelayPort = 0;
    const SystemAddress proxy = GetProxyAddress();
    if (!m_Peer->Connect(proxy.ToString(false), proxy.port, m_ProxyPassword.data(), m_ProxyPassword.size()))
        EngineError(FormatString("Failed to connect to proxy server at %s.", Text(proxy).c_str()));
    return kNoError;
}

int NetworkManager::ConnectToSingleIP(const std::string& ip, int remotePort, int listenPort,
                                      const std::string& password)
{
    DisconnectBeforeConnecting();
    if (listenPort < 0 || listenPort > 0xFFFF || !m_Peer->Startup(2, uint16_t(listenPort)))
    {
        EngineError("Failed to initialize network connection before connecting.");
        return kCreateSocketOrThreadFailure;
    }
    return SendConnectRequest(ip, remotePort, password);
}

int NetworkManager::SendConnectRequest(const std::string& ip, int port, const std::string& password)
{
    SetUseNat(false);
    if (m_UseProxy)
    {
        const SystemAddress proxy = GetProxyAddress();
        SystemAddress server;
        if (port < 0 || port > 0xFFFF || inet_pton(AF_INET, ip.c_str(), &server.binaryAddress) != 1 ||
            !m_Peer->Connect(proxy.ToString(false), proxy.port, m_ProxyPassword.data(), m_ProxyPassword.size()))
        {
            EngineError(FormatString("Failed to connect to proxy server at %s\n", Text(proxy).c_str()));
            return kCreateSocketOrThreadFailure;
        }
        NetworkInfo(0, "Sent connect request to proxy at %s\n", Text(proxy).c_str());
        server.port = uint16_t(port);
        m_ServerAddress = server;
        if (!password.empty())
            m_ConnectPassword = password;
        NetworkInfo(0, "Running as client. No player ID set yet.");
        return kNoError;
    }
    if (port < 0 || port > 0xFFFF || !m_Peer->Connect(ip, uint16_t(port), password.data(), password.size()))
    {
        EngineError("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                    "existing connections.");
        return kConnectFailed;
    }
    NetworkInfo(0, "Running as client. No player ID set yet.");
    return kNoError;
}

int NetworkManager::ConnectToIPs(const std::vector<std::string>& ips, int remotePort, int listenPort,
                                 const std::string& password)
{
    if (ips.size() == 1)
        return ConnectToSingleIP(ips[0], remotePort, listenPort, password);
    if (ips.empty())
    {
        EngineError("Empty host IP list given in Connect\n");
        return kEmptyConnectTarget;
    }
    if (!password.empty())
        m_ConnectPassword = password;
    for (const std::string& ip : ips)
    {
        if (ip.empty())
            continue;
        if (!m_Peer->IsActive() && (listenPort < 0 || listenPort > 0xFFFF || !m_Peer->Startup(2, uint16_t(listenPort))))
        {
            EngineError("Failed to initialize network connection before connecting.");
            return kCreateSocketOrThreadFailure;
        }
        if (remotePort >= 0 && remotePort <= 0xFFFF)
            m_Peer->Ping(ip, uint16_t(remotePort), false);
        m_PingConnectPending = true;
        m_PingConnectTime = std::time(nullptr);
    }
    return kNoError;
}

void NetworkManager::Disconnect(int timeoutMilliseconds, bool resetSettings)
{
    if (MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
        masterServer && m_PeerType != kDisconnected)
    {
        masterServer->UnregisterHost();
        masterServer->StopQueries(200);
    }
    m_Peer->Shutdown(unsigned(std::max(timeoutMilliseconds, 0)));
    if (m_PeerType == kServer || m_PeerType == kClient)
        Notify(kDisconnectedFromServer, MessageData::Int(netkit::kDisconnectionNotification));
    if (resetSettings)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(nullptr, 0);
    }
    m_Connections.clear();
    m_PeerType = kDisconnected;
    m_MessageQueueRunning = true;
    m_SendingGroups = 0;
    m_LevelPrefix = 0;
    m_BufferedRPCs.clear();
    m_ServerAddress = SystemAddress();
    m_ConnectPassword.clear();
    m_PlayerID = -1;
    m_LastAssignedPlayerID = 0;
    m_PingConnectPending = false;
    m_LastStateSendTime = -1.0;
    m_ConnectionSlots = DynamicBitSet();
    for (ListNode<NetworkView>& node : m_AllViews)
        node.GetData()->ResetOnDisconnect();
}

void NetworkManager::ApplicationQuit()
{
    Disconnect(100, true);
    SetUseNat(false);
    m_FacilitatorAddress = SystemAddress { 0, 50005 };
    m_ConnectionTesterAddress = SystemAddress { 0, 10737 };
    m_ConnectionTester.reset();
    m_ConnectionTestResult = ConnectionTester::kUndetermined;
    SetMinimumAllocatableViewIDs(100);
    m_MaxConnections = 0;
    StopPingWorker();
    m_ProxyAddress = SystemAddress { 0, 10746 };
    m_UseProxy = false;
    m_ProxyPassword.clear();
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
    ResolveAddress(m_ConnectionTesterAddress, "connectiontester.morvask.net",
                   "Cannot resolve connection tester address, you must be connected to the internet before "
                   "performing this or set the address to something accessible to you.");
    return m_ConnectionTesterAddress;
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
    ResolveAddress(m_ProxyAddress, "proxy.morvask.net",
                   "Cannot resolve proxy address, make sure you are connected to the internet before connecting to a "
                   "server.");
    return m_ProxyAddress;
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

void NetworkManager::CloseConnection(int player, bool sendNotice)
{
    SystemAddress address = GetPlayerAddress(player);
    if (address.IsUnassigned())
    {
        EngineError("Couldn't close connection because the player is not connected.");
        return;
    }
    m_Peer->CloseConnection(address, sendNotice);
}

const NetworkManager::Connection* NetworkManager::FindConnection(int player) const
{
    for (const Connection& connection : m_Connections)
        if (connection.playerID == player)
            return &connection;
    return nullptr;
}

const NetworkManager::Connection* NetworkManager::FindConnectionByAddress(SystemAddress address) const
{
    for (const Connection& connection : m_Connections)
        if (connection.address == address)
            return &connection;
    return nullptr;
}

int NetworkManager::FindPlayerID(SystemAddress address) const
{
    const Connection* connection = FindConnectionByAddress(address);
    return connection ? connection->playerID : -1;
}

SystemAddress NetworkManager::GetPlayerAddress(int player) const
{
    const Connection* connection = FindConnection(player);
    return connection ? connection->address : SystemAddress();
}

std::string NetworkManager::GetIPAddress(int player) const
{
    if (player == kRelayedServerPlayer && IsRelayedServer())
        return m_ProxyAddress.ToString(false);
    const Connection* connection = FindConnection(player);
    return connection ? connection->address.ToString(false) : std::string();
}

int NetworkManager::GetPort(int player) const
{
    if (player == kRelayedServerPlayer && IsRelayedServer())
        return m_RelayPort;
    const Connection* connection = FindConnection(player);
    return connection ? connection->address.port : 0;
}

std::string NetworkManager::GetGUID(int player) const
{
    if (player == kRelayedServerPlayer && IsRelayedServer())
        return m_Peer->GetGuidFromSystemAddress(m_ProxyAddress).ToString();
    const Connection* connection = FindConnection(player);
    return connection ? connection->guid : std::string("0");
}

int NetworkManager::GetLastPing(int player) const { return m_Peer->GetLastPing(GetPlayerAddress(player)); }

int NetworkManager::GetLocalPort() const { return m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0; }

std::string NetworkManager::GetExternalIP() const { return m_Peer->GetExternalID().ToString(false); }

int NetworkManager::GetExternalPort() const { return m_Peer->GetExternalID().port; }

std::string NetworkManager::GetLocalGUID() const { return m_Peer->GetMyGUID().ToString(); }

void NetworkManager::SetMinimumAllocatableViewIDs(int count)
{
    m_MinimumAllocatableViewIDs = count;
    m_ViewIDAllocator.SetMinAvailable(count);
}

void NetworkManager::SetMaxConnections(int count)
{
    if (count == -1)
        count = GetConnectionCount();
    m_Peer->SetMaximumIncomingConnections(int(uint16_t(count)));
    m_MaxConnections = count;
}

void NetworkManager::DisconnectBeforeConnecting()
{
    // Security asked for while disconnected is meant for the connection about to be made.
    const bool secure = m_Peer->IsSecure();
    Disconnect(200, true);
    if (secure)
        m_Peer->InitializeSecurity();
}

void NetworkManager::InitializeSecurity()
{
    if (m_Peer->IsActive())
        EngineError("You may not be connected when initializing security layer.");
    else
        m_Peer->InitializeSecurity();
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password.empty() ? nullptr : password.data(), password.size());
}

std::string NetworkManager::GetIncomingPassword() const { return m_Peer->GetIncomingPassword(); }

bool NetworkManager::Call(const std::string& name, const BitStream& payload, SystemAddress address,
                          std::optional<uint64_t> timestamp)
{
    std::vector<uint8_t> message;
    if (payload.GetNumberOfBitsUsed() > UINT32_MAX ||
        !netkit::WriteCall(message, name, timestamp, payload.GetData(), uint32_t(payload.GetNumberOfBitsUsed())))
        return false;
    return SendToPlayerAddress(message.data(), message.size(), address);
}

void NetworkManager::PerformRPC(const std::string& name, int mode, const BitStream& payload, NetworkViewID viewID,
                                uint32_t group)
{
    const uint64_t timestamp = netkit::Peer::GetTime();
    if (IsClient())
    {
        // Every mode goes to the server, which passes the call on.
        if (!Call(name, payload, m_ServerAddress, timestamp))
            NetworkError(0, "Couldn't send RPC function '%s' to server\n", name.c_str());
    }
    else if (IsServer())
    {
        BroadcastRPC(name, payload, SystemAddress(), timestamp, group);
        NetworkInfo(0, "Sent RPC call '%s' to all connected clients\n", name.c_str());
        if (mode & 4)
            AddRPC(name, m_PlayerID, viewID, group, payload);
    }
}

void NetworkManager::BroadcastRPC(const std::string& name, const BitStream& payload, SystemAddress excluded,
                                  std::optional<uint64_t> timestamp, uint32_t group)
{
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        const Connection connection = m_Connections[i];
        if (connection.address == excluded || connection.disconnected ||
            !GetSendingEnabled(connection.address, int(group)))
            continue;
        if (!Call(name, payload, connection.address, timestamp))
            NetworkError(0, "Couldn't send RPC function '%s'\n", name.c_str());
    }
}

void NetworkManager::SendRPCToConnection(const std::string& name, const Connection& connection,
                                         const BitStream& payload, uint32_t group)
{
    if (!GetSendingEnabled(connection.address, int(group)))
        return;
    if (!Call(name, payload, connection.address, netkit::Peer::GetTime()))
        NetworkError(0, "Couldn't send RPC function '%s'\n", name.c_str());
}

void NetworkManager::RelayAndBufferRPC(const std::string& name, int mode, NetworkViewID viewID, uint32_t group,
                                       std::optional<uint64_t> timestamp, SystemAddress sender,
                                       const BitStream& payload)
{
    NetworkLogFull(0, "Relay RPC - name: %s - mode %d - sender %s", name.c_str(), mode & 3, Text(sender).c_str());
    if (!IsServer())
        return;
    if ((mode & 3) == 1 || (mode & 3) == 2)
        BroadcastRPC(name, payload, sender, timestamp, group);
    if (mode & 4)
        AddRPC(name, FindPlayerID(sender), viewID, group, payload);
}

void NetworkManager::RelayRPCToPlayer(const std::string& name, const BitStream& payload, int player)
{
    const Connection* connection = FindConnection(player);
    if (!connection)
    {
        NetworkError(0, "Couldn't relay RPC call '%s' because the player %d is not connected", name.c_str(), player);
        return;
    }
    if (!Call(name, payload, connection->address, netkit::Peer::GetTime()))
        NetworkError(0, "Couldn't relay RPC call '%s'", name.c_str());
}

void NetworkManager::AddRPC(const std::string& name, int player, NetworkViewID viewID, uint32_t group,
                            const BitStream& payload)
{
    if (player != m_PlayerID)
    {
        int held = int(std::count_if(m_BufferedRPCs.begin(), m_BufferedRPCs.end(),
                                     [&](const BufferedRPC& call) { return call.player == player; }));
        if (held >= kMaxBufferedRPCsPerPlayer)
        {
            NetworkError(0, "RPC '%s' of player %d was not buffered: the buffer holds %d calls of that player already",
                         name.c_str(), player, held);
            return;
        }
    }
    m_BufferedRPCs.push_back(
        BufferedRPC { name, viewID, player, group, BitStream(payload.GetData(), payload.GetNumberOfBytesUsed()) });
    NetworkInfo(0, "Added RPC '%s' to buffer.", name.c_str());
}

void NetworkManager::SendBufferedRPCs(const Connection& connection)
{
    const uint64_t timestamp = netkit::Peer::GetTime();
    for (const BufferedRPC& call : m_BufferedRPCs)
        if (!Call(call.name, call.payload, connection.address, timestamp))
            EngineError("Couldn't send buffered RPCs to client");
}

void NetworkManager::RemoveRPCs(int player, NetworkViewID viewID, uint32_t groupMask)
{
    if (IsClient())
    {
        m_Scratch.Reset();
        WriteRPCRemoval(m_Scratch, RPCRemoval { player, viewID, groupMask });
        if (m_Peer->Send(m_Scratch.GetData(), m_Scratch.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0,
                         m_ServerAddress))
            NetworkInfo(0, "Sent remove RPCs player command to server");
        else
            NetworkError(0, "Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    auto matches = [&](const BufferedRPC& call) {
        if (!GroupBit(groupMask, int(call.group)))
            return false;
        if (call.viewID != viewID && !viewID.IsUnassigned())
            return false;
        if (call.player != player && player != -1)
            return false;
        NetworkInfo(0, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", call.name.c_str(),
                    call.viewID.ToString().c_str(), call.player, int(call.group));
        ++removed;
        return true;
    };
    m_BufferedRPCs.erase(std::remove_if(m_BufferedRPCs.begin(), m_BufferedRPCs.end(), matches), m_BufferedRPCs.end());
    NetworkInfo(0, "%d RPC function were removed with RemoveRPC", removed);
}

void NetworkManager::SetSendingGlobal(int group, bool enabled) { SetGroupBit(m_SendingGroups, group, enabled); }

bool NetworkManager::GetSendingGlobal(int group) const { return GroupBit(m_SendingGroups, group); }

void NetworkManager::SetSendingEnabled(int player, int group, bool enabled)
{
    for (Connection& connection : m_Connections)
        if (connection.playerID == player)
        {
            NetworkInfo(0,
                        enabled ? "Enabling sending group %d for player %d"
                                : "Disabling sending group %d for player %d",
                        group, player);
            SetGroupBit(connection.sendingGroups, group, enabled);
            return;
        }
    EngineError("SetSendingEnabled failed because the player is not connected.");
}

bool NetworkManager::GetSendingEnabled(SystemAddress address, int group) const
{
    const Connection* connection = FindConnectionByAddress(address);
    if (!connection)
    {
        NetworkInfo(0, "NetworkPlayer instance not found for address %s, probably not connected",
                    Text(address).c_str());
        return false;
    }
    return GroupBit(connection->sendingGroups, group);
}

void NetworkManager::SetReceivingEnabled(int player, int group, bool enabled)
{
    for (Connection& connection : m_Connections)
        if (connection.playerID == player)
        {
            SetGroupBit(connection.receivingGroups, group, enabled);
            return;
        }
    EngineError("SetReceivingEnabled failed because the player is not connected.");
}

bool NetworkManager::GetReceivingEnabled(SystemAddress address, int group) const
{
    const Connection* connection = FindConnectionByAddress(address);
    return connection && GroupBit(connection->receivingGroups, group);
}

NetworkViewID NetworkManager::AllocateViewID()
{
    const int batches = m_ViewIDAllocator.NumberOfBatchesToRequest();
    if (batches > 0)
    {
        if (IsServer())
        {
            for (int i = 0; i < batches; ++i)
                m_ViewIDAllocator.FeedAvailableBatchOnServer(m_ViewIDAllocator.AllocateBatch(m_PlayerID));
        }
        else if (IsClient())
        {
            m_ViewIDAllocator.AddRequestedBatches(batches);
            BitStream empty;
            for (int i = 0; i < batches; ++i)
                if (!Call(kRequestViewIDBatch, empty, m_ServerAddress, std::nullopt))
                    EngineError("Failed to request view id batch");
        }
    }
    NetworkViewID id = m_ViewIDAllocator.AllocateViewID();
    if (id.IsUnassigned())
        EngineError("Failed to allocate view id because no NetworkView's were available to allocate from. You "
                    "should increase the minimum client NetworkViewID count.");
    NetworkInfo(0, "Allocating view ID %s.\n", id.ToString().c_str());
    return id;
}

void NetworkManager::RPCRequestViewIDBatch(const netkit::CallInfo& call)
{
    const int player = FindPlayerID(call.sender);
    if (!IsServer() || player == -1 || player == m_PlayerID)
    {
        NetworkError(0, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    int held = m_ViewIDAllocator.CountBatchesOf(player);
    int batch = held < kMaxBatchesPerPlayer ? m_ViewIDAllocator.AllocateBatch(player) : -1;
    if (batch < 0)
    {
        NetworkError(0, "Refused a view ID batch to player %d, who holds %d batches", player, held);
        return;
    }
    BitStream reply;
    reply.Write(uint32_t(batch));
    if (Call(kReceiveViewIDBatch, reply, call.sender, std::nullopt))
        NetworkLogFull(0, "Sent batch %d of size %d to %d\n", batch, m_ViewIDAllocator.GetBatchSize(), player);
    else
        NetworkError(0, "Failed to send RPC batch to client!");
}

void NetworkManager::RPCReceiveViewIDBatch(const netkit::CallInfo& call)
{
    BitStream stream(call.data, (call.bitLength + 7) / 8);
    uint32_t batch = 0;
    if (call.bitLength >= 32 && stream.Read(batch) && IsClient() && call.sender == m_ServerAddress &&
        m_ViewIDAllocator.IsBatchInWireRange(batch))
    {
        m_ViewIDAllocator.FeedAvailableBatchOnClient(int(batch));
        m_ViewIDAllocator.ReceivedRequestedBatch();
    }
    else
        NetworkError(0, "Failed receiving RPC batch index");
}

std::vector<NetworkView*> NetworkManager::CollectNetworkViews(Transform& root)
{
    std::vector<NetworkView*> views;
    std::vector<Transform*> pending { &root };
    while (!pending.empty())
    {
        Transform& transform = *pending.back();
        pending.pop_back();
        GameObject& gameObject = transform.GetGameObject();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (gameObject.GetComponentClassIDAtIndex(i) == NetworkView::kClassID)
                if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                    views.push_back(static_cast<NetworkView*>(component));
        for (int i = transform.GetChildrenCount() - 1; i >= 0; --i)
            pending.push_back(&transform.GetChild(i));
    }
    return views;
}

Object* NetworkManager::Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation,
                                    uint32_t group)
{
    if (m_PeerType == kDisconnected)
    {
        NetworkError(0, "Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    GameObject* gameObject = dynamic_object_cast<GameObject>(&prefab);
    Component* component = dynamic_object_cast<Component>(&prefab);
    if (component)
        gameObject = component->GetGameObjectPtr();
    if (!gameObject)
    {
        NetworkError(0, "The prefab '%s' reference must be a component or game object.", prefab.GetName().c_str());
        return nullptr;
    }
    auto asset = m_PrefabToAsset.find(gameObject->GetInstanceID());
    if (asset == m_PrefabToAsset.end())
    {
        NetworkError(0, "The object %s must be a prefab in the project view.", gameObject->GetName().c_str());
        return nullptr;
    }
    uint8_t componentIndex = kWholeGameObject;
    if (component)
        componentIndex = uint8_t(gameObject->GetComponentIndex(component));
    Transform* root = gameObject->QueryComponent<Transform>();
    const size_t count = root ? CollectNetworkViews(*root).size() : 0;
    std::vector<NetworkViewID> ids;
    for (size_t i = 0; i < count; ++i)
        ids.push_back(AllocateViewID());

    BitStream payload;
    BitstreamPacker packer(payload, false);
    GUID guid = asset->second;
    Vector3f where = position;
    Quaternionf orientation = rotation;
    uint32_t idCount = uint32_t(ids.size());
    packer.Serialize(group);
    for (uint32_t& word : guid.data)
        packer.Serialize(word);
    packer.Serialize(componentIndex);
    packer.Serialize(where);
    packer.Serialize(orientation);
    packer.Serialize(idCount);
    for (NetworkViewID& id : ids)
        packer.Serialize(id);
    PerformRPC(kNetworkInstantiate, kInstantiateMode, payload, ids.empty() ? NetworkViewID() : ids.front(), group);
    payload.SetReadOffset(0);
    return InstantiateFromMessage(payload, m_Peer->GetInternalID(), netkit::Peer::GetTime());
}

Object* NetworkManager::InstantiateFromMessage(BitStream& payload, SystemAddress sender, uint64_t timestamp)
{
    BitstreamPacker packer(payload, true);
    // The group routes the call; the clone's views keep the prefab's.
    uint32_t group = 0, count = 0;
    GUID guid {};
    uint8_t componentIndex = 0;
    Vector3f position;
    Quaternionf rotation;
    packer.Serialize(group);
    for (uint32_t& word : guid.data)
        packer.Serialize(word);
    packer.Serialize(componentIndex);
    packer.Serialize(position);
    packer.Serialize(rotation);
    packer.Serialize(count);
    // Each identifier takes 16 bits at least: a count the payload cannot hold is refused before
    // anything is allocated for it.
    if (!packer.IsReadOk() || count > payload.GetNumberOfUnreadBits() / kMinViewIDBits)
    {
        NetworkError(0, "Ignored a malformed Network.Instantiate from %s", Text(sender).c_str());
        return nullptr;
    }
    std::vector<NetworkViewID> ids(count);
    for (NetworkViewID& id : ids)
        packer.Serialize(id);
    if (!packer.IsReadOk())
    {
        NetworkError(0, "Ignored a malformed Network.Instantiate from %s", Text(sender).c_str());
        return nullptr;
    }
    auto asset = m_AssetToPrefab.find(guid);
    if (asset == m_AssetToPrefab.end())
    {
        NetworkError(0, "Network.Instantiate on the receiving client failed because the asset couldn't be found in "
                        "the project");
        return nullptr;
    }
    GameObject* prefab = asset->second;
    if (!prefab)
    {
        NetworkError(0, "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* original = prefab;
    if (componentIndex != kWholeGameObject)
    {
        if (componentIndex >= prefab->GetComponentCount() || !prefab->GetComponentPtrAtIndex(componentIndex))
        {
            NetworkError(0, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        original = prefab->GetComponentPtrAtIndex(componentIndex);
    }
    Transform* prefabRoot = prefab->QueryComponent<Transform>();
    if (!prefabRoot || ids.size() > CollectNetworkViews(*prefabRoot).size())
    {
        NetworkError(0, "Network.Instantiate received non-matching number of view id's as contained in prefab");
        return nullptr;
    }

    TempRemapTable table;
    Object* clone = CloneObjectImpl(*original, position, rotation, table);
    GameObject* cloneObject = dynamic_object_cast<GameObject>(clone);
    if (!cloneObject)
        cloneObject = static_cast<Component*>(clone)->GetGameObjectPtr();
    Transform& root = *cloneObject->QueryComponent<Transform>();
    std::vector<NetworkView*> views = CollectNetworkViews(root);
    for (size_t i = 0; i < views.size() && i < ids.size(); ++i)
        views[i]->SetViewID(ids[i]);
    if (views.size() != ids.size())
        NetworkError(0, "Network.Instantiate received non-matching number of view id's as contained in prefab");
    const int cloneID = clone->GetInstanceID();
    const int rootID = root.GetInstanceID();
    AwakeAndActivateClonedObjects(table);
    if (const NetworkScriptBridge* bridge = GetNetworkScriptBridge())
    {
        NetworkMessageInfo info;
        info.timestamp = double(timestamp) / 1000.0;
        info.sender = sender == m_Peer->GetInternalID() ? m_PlayerID : FindPlayerID(sender);
        bridge->sendOnNetworkInstantiate(rootID, info);
    }
    // The scripts told of their instantiation may have destroyed it.
    return FindLoadedObjectByInstanceID(cloneID);
}

bool NetworkManager::IsInstantiationOfSender(BitStream& payload, int player)
{
    BitstreamPacker packer(payload, true);
    uint32_t word = 0, count = 0;
    uint8_t byte = 0;
    float value = 0.0F;
    for (int i = 0; i < 5; ++i)
        packer.Serialize(word);
    packer.Serialize(byte);
    for (int i = 0; i < 7; ++i)
        packer.Serialize(value);
    packer.Serialize(count);
    if (!packer.IsReadOk() || count > payload.GetNumberOfUnreadBits() / kMinViewIDBits)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        NetworkViewID id;
        packer.Serialize(id);
        if (!packer.IsReadOk() || id.IsScene() || GetViewIDOwner(id) != player)
            return false;
        for (ListNode<NetworkView>& node : m_AllViews)
            if (node.GetData()->GetViewID() == id)
                return false;
    }
    return true;
}

void NetworkManager::RPCNetworkInstantiate(const netkit::CallInfo& call)
{
    BitStream payload;
    payload.WriteBits(call.data, call.bitLength, false);
    uint32_t group = 0;
    const int player = FindPlayerID(call.sender);
    if (!payload.Read(group) || player == -1 || (IsClient() && call.sender != m_ServerAddress))
    {
        NetworkError(0, "Ignored a Network.Instantiate from %s", Text(call.sender).c_str());
        return;
    }
    if (!GetReceivingEnabled(call.sender, int(group)))
    {
        NetworkInfo(0, "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    payload.SetReadOffset(0);
    if (IsServer() && !IsInstantiationOfSender(payload, player))
    {
        NetworkError(0, "Refused a Network.Instantiate of player %d whose view IDs are not its own free ones", player);
        return;
    }
    const uint64_t timestamp = call.timestamp.value_or(netkit::Peer::GetTime());
    payload.SetReadOffset(0);
    const bool made = InstantiateFromMessage(payload, call.sender, timestamp) != nullptr;
    payload.SetReadOffset(0);
    if (made)
        RelayAndBufferRPC(kNetworkInstantiate, kInstantiateMode, NetworkViewID(), group, timestamp, call.sender,
                          payload);
}

void NetworkManager::DestroyView(NetworkView& view)
{
    const int gameObjectID = view.GetGameObject().GetInstanceID();
    if (const NetworkScriptBridge* bridge = GetNetworkScriptBridge())
        bridge->destroyGameObject(gameObjectID);
    else
        DestroyObjectImmediately(&view.GetGameObject());
}

void NetworkManager::Destroy(NetworkViewID id)
{
    if (GetNetworkLogLevel() >= 1)
        EngineLog(FormatString("Destroying object with view ID '%s'", id.ToString().c_str()));
    NetworkView* view = FindView(id);
    if (!view)
    {
        EngineError("Couldn't destroy object because the associate network view was not found");
        return;
    }
    const uint32_t group = view->GetGroup();
    DestroyView(*view);
    m_Scratch.Reset();
    id.Write(m_Scratch);
    if (IsClient())
    {
        if (const Connection* server = FindConnection(0))
            SendRPCToConnection(kNetworkDestroy, *server, m_Scratch, group);
    }
    else
        BroadcastRPC(kNetworkDestroy, m_Scratch, SystemAddress(), std::nullopt, group);
}

void NetworkManager::RPCNetworkDestroy(const netkit::CallInfo& call)
{
    BitStream payload;
    payload.WriteBits(call.data, call.bitLength, false);
    NetworkViewID id;
    const int player = FindPlayerID(call.sender);
    if (!id.Read(payload) || player == -1 || (IsClient() && call.sender != m_ServerAddress))
    {
        NetworkError(0, "Ignored a Network.Destroy from %s", Text(call.sender).c_str());
        return;
    }
    // A client may destroy only what it owns.
    if (IsServer() && GetViewIDOwner(id) != player)
    {
        NetworkError(0, "Refused a Network.Destroy of view ID '%s' from player %d, who does not own it",
                     id.ToString().c_str(), player);
        return;
    }
    NetworkLogFull(0, "Network destroying view ID '%s'", id.ToString().c_str());
    uint32_t group = 0;
    if (NetworkView* view = FindView(id))
    {
        group = view->GetGroup();
        DestroyView(*view);
    }
    else
        NetworkError(0, "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                     id.ToString().c_str());
    if (IsServer())
        BroadcastRPC(kNetworkDestroy, payload, call.sender, std::nullopt, group);
}

void NetworkManager::DestroyPlayerObjects(int player)
{
    if (IsClient() && player != m_PlayerID)
    {
        NetworkError(0, "A client can only destroy his own player objects, %d is a remote player", player);
        return;
    }
    NetworkInfo(0, "Destroying objects belonging to player %d", player);
    std::vector<NetworkViewID> owned;
    for (List<NetworkView>* list : { &m_SyncViews, &m_UnsyncViews })
        for (ListNode<NetworkView>& node : *list)
            if (GetViewIDOwner(node.GetData()->GetViewID()) == player)
                owned.push_back(node.GetData()->GetViewID());
    for (NetworkViewID id : owned)
        Destroy(id);
    if (owned.empty())
        EngineLog(FormatString("No objects for the given player ID were deleted %d", player));
}

NetworkManager* GetNetworkManagerPtr()
{
    return static_cast<NetworkManager*>(GetManagerPtrFromContext(ManagerContext::kNetworkManager));
}

NetworkManager& GetNetworkManager()
{
    return static_cast<NetworkManager&>(GetManagerFromContext(ManagerContext::kNetworkManager));
}
