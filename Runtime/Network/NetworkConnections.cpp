/*
 * Moves one netkit peer between the disconnected, server and client states and keeps a record in
 * m_Connections for each remote system that is set up. A server starts in InitializeServer, and
 * setup requests then reach RegisterClient, which gives out a player ID, a slot and view ID
 * batches and answers with a setup message. A client sends its connect request, answers the
 * acceptance in ConnectionAccepted with a setup request, and becomes kClient only when
 * ProcessClientSetup reads the reply. With the relay in use, SendToPlayerAddress wraps messages
 * and sends them to the proxy. Notify can run scripts that call back into these methods, so the
 * order of state changes around it matters.
 */
#include "Runtime/Network/NetworkManagerParts.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <arpa/inet.h>

// The network manager's peers: a server's start and the clients it lets in (direct or through the
// relay, each in a slot of the player limit), a client's connection to a server and its set-up, the
// table of connections and what it tells about each, disconnection, and the incoming password.

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;
using namespace networkmanager;

void NetworkManager::FailedToConnect(int error) { Notify(kFailedToConnect, MessageData::Int(error)); }

// Tells by address and role what accepted the connection: the proxy or the facilitator of a
// server, the facilitator or the proxy of a client, or the game server itself. The order matters,
// because the last part sends a setup request to whatever no earlier branch has taken.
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
        // The server's own start is not complete yet: InitializeServer skipped kServerInitialized
        // for a relayed server, which waits for the proxy's answer to this message.
        return;
    }
    if (packet.systemAddress == m_FacilitatorAddress && (m_UseNat || IsServer()))
    {
        NetworkInfo(0, "Connected to facilitator at %s\n", Text(packet.systemAddress).c_str());
        if (!IsServer())
        {
            NetworkInfo(0, "Doing NAT punch through to %s using %s\n", m_PunchTargetGUID.ToString().c_str(),
                        Text(packet.systemAddress).c_str());
            // The facilitator is only a step on the way. The punch leads to a separate connection
            // to the server, so no setup request is sent in this branch.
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
        // Returning here keeps the setup request from going to the wrong system. A target GUID of
        // 0 means there is nothing to compare with, so the check is passed over.
        m_Peer->CloseConnection(packet.systemAddress, true);
        FailedToConnect(netkit::kNatPunchthroughFailed);
        return;
    }
    if (m_UseProxy && !IsServer() && packet.systemAddress == m_ProxyAddress)
    {
        // The server's password is not put in the request: it would cross in the clear, and the
        // proxy is not the server's to check it.
        m_Scratch.Reset();
        // The proxy has to read these fields in the order they are written. The target is the
        // address SendConnectRequest put into m_ServerAddress, since the connection itself goes to
        // the proxy and packet.systemAddress would name that instead.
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
    // Must be recorded, because ProcessClientSetup takes a setup only from this address when no
    // proxy is used. The address that accepted is the one that counts, whichever was asked for.
    m_ServerAddress = packet.systemAddress;
    if (!m_Peer->Send(m_Scratch.GetData(), m_Scratch.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0,
                      packet.systemAddress))
        EngineError("Failed to send client init to server.");
    NetworkInfo(0, "Connected to %s\n", Text(packet.systemAddress).c_str());
}

// Sends directly unless the receiver is reached through the proxy. A client's message gets one
// identifier byte in front, so 10 bytes become 11; a server's message to a relayed player gets the
// identifier and the player's address, by which the proxy can tell whom it is for. The result
// tells whether the peer took the message, not whether it arrived.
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
        // The player's address goes into the message before the variable is overwritten with the
        // proxy's, which is where the wrapped message is sent.
        wrapped.WriteAddress(address);
        address = m_ProxyAddress;
    }
    else
        return m_Peer->Send(data, length, reliability, 0, address);
    for (size_t i = 0; i < length; ++i)
        wrapped.Write(static_cast<const uint8_t*>(data)[i]);
    return m_Peer->Send(wrapped.GetData(), wrapped.GetNumberOfBytesUsed(), reliability, 0, address);
}

// Turns a setup request into a player. The checks for role, duplicate, free place and readable
// request all come before the first change of state, so a refused request uses up no ID, slot or
// batch.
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
        // A relayed client has no connection of its own on this peer, so there is nothing to close
        // for it here.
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
    // Counted up before use: the counter starts at 0, which is the server's own ID, so the first
    // client becomes player 1. A player who leaves does not give the number back, so a later one
    // cannot be mistaken for them while the server runs.
    connection.playerID = ++m_LastAssignedPlayerID;
    connection.slot = AllocateConnectionSlot();
    connection.address = packet.systemAddress;
    connection.guid = packet.guid.ToString();
    connection.relayed = relayed;
    // The record has to be in the table before anything is sent. SendToPlayerAddress looks the
    // address up there to learn that a player is relayed; without it the setup message would go
    // straight to the client's address instead of through the proxy.
    m_Connections.push_back(connection);

    ClientSetup setup;
    setup.serverPlayer = m_PlayerID;
    setup.clientPlayer = connection.playerID;
    setup.batchSize = uint32_t(m_ViewIDAllocator.GetBatchSize());
    // Rounds up to whole batches, so the client starts with at least the minimum number of view
    // IDs if all batches can be had. With a minimum of 100 and batches of 50 this is 99 / 50 + 1 =
    // 2; with 101 it is 100 / 50 + 1 = 3.
    uint32_t count = uint32_t(m_MinimumAllocatableViewIDs - 1) / setup.batchSize + 1;
    for (uint32_t i = 0; i < count; ++i)
    {
        int batch = m_ViewIDAllocator.AllocateBatch(connection.playerID);
        // A negative result means no batch was given. It is left out, so the list can be shorter
        // than count.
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

    // Buffered calls go out after the setup message, from which the client learns its player ID
    // and the server's. Scripts are told last, when the record, slot and batches are all in place.
    SendBufferedRPCs(connection);
    Notify(kPlayerConnected, MessageData::Int(connection.playerID));
}

// Returns the lowest free slot, or a new one at the end. With slots 0 to 2 taken and 1 freed, the
// next player gets 1; with none freed, the set grows to 4 bits and the player gets 3. Views keep
// their per-player flags by this index, so it must stay the same while the player is connected.
int NetworkManager::AllocateConnectionSlot()
{
    for (size_t slot = 0; slot < m_ConnectionSlots.size(); ++slot)
        if (!m_ConnectionSlots.test(slot))
        {
            m_ConnectionSlots.set(slot);
            // The player who had the slot before took its initial states along.
            for (ListNode<NetworkView>& node : m_AllViews)
            {
                // Without clearing this, a view would count its initial state as sent to the new
                // player, who has never received it. The scope is set as well, since the former
                // player's may have been turned off.
                node.GetData()->SetInitialStateSent(int(slot), false);
                node.GetData()->SetScopeByIndex(int(slot), true);
            }
            return int(slot);
        }
    // The added bit is already set, which marks the slot as taken. No earlier player has left
    // flags behind under this index, so only the scope is set below.
    m_ConnectionSlots.resize(m_ConnectionSlots.size() + 1, true);
    const int slot = int(m_ConnectionSlots.size() - 1);
    for (ListNode<NetworkView>& node : m_AllViews)
        node.GetData()->SetScopeByIndex(slot, true);
    return slot;
}

// Completes a client's connection. The peer type is still kDisconnected until this point, so a
// second setup message fails the first check and cannot change the player ID or add another server
// record.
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
    // From here on the proxy stands for the server. SendToPlayerAddress compares the receiver with
    // the proxy's address to decide on wrapping, and the server's record below holds the same
    // address.
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    // Uses the batch size the server sent, because the batch numbers that follow only make sense
    // with the size they were allocated with. The allocator must be initialized before it is fed.
    m_ViewIDAllocator.Initialize(int(setup.batchSize), m_MinimumAllocatableViewIDs, setup.serverPlayer, m_PlayerID);
    for (uint32_t batch : setup.batches)
        m_ViewIDAllocator.FeedAvailableBatchOnClient(int(batch));

    Connection server;
    server.playerID = setup.serverPlayer;
    server.slot = 0;
    server.address = packet.systemAddress;
    m_Connections.push_back(server);
    // The type, record and groups are set before Notify, so scripts that send from the callback
    // already find a working client. The mask has all 32 group bits set; Disconnect puts it back
    // to 0.
    m_PeerType = kClient;
    m_SendingGroups = 0xFFFFFFFFu;
    Notify(kConnectedToServer);
    NetworkInfo(0, "Set player ID to %d\n", m_PlayerID);
}

void NetworkManager::ProcessDisconnection(int id, const Packet& packet)
{
    // The services this server was redirected away from.
    if (IsServer() &&
        (packet.systemAddress == m_PreviousMasterServerAddress || packet.systemAddress == m_PreviousFacilitatorAddress))
        return;
    // Losing the proxy is handled apart from losing a player: its address belongs to no single
    // client, so a server must not look for one to remove.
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

// Removes a player in two steps with the script callback between them. During the callback the
// record is marked as disconnected but still present, so scripts can ask for the player's address
// or GUID.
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
    // The slot is freed only after the callback, so a player set up meanwhile cannot be given the
    // same index. The bounds check matters because Disconnect replaces the bit set with an empty
    // one.
    if (found->slot >= 0 && size_t(found->slot) < m_ConnectionSlots.size())
        m_ConnectionSlots.set(size_t(found->slot), false);
    m_Connections.erase(found);
}

// Scripts are told first, while the client state and the server's record are still there to be
// asked about; both are cleared afterwards.
void NetworkManager::HandleServerDisconnect(int id)
{
    Notify(kDisconnectedFromServer, MessageData::Int(id));
    m_PeerType = kDisconnected;
    m_Connections.clear();
}

// Starts the peer as player 0 and returns an error only if the peer cannot start. Failing to reach
// the facilitator or the proxy is logged and the server keeps running.
int NetworkManager::InitializeServer(int connections, int listenPort, bool useNat)
{
    // Ends whatever ran before but passes false, so security and the incoming password set for
    // this server beforehand are kept.
    Disconnect(200, false);
    m_MaxConnections = connections;
    SetUseNat(useNat);
    // Ranges are checked before the cast, which would turn port 65536 into 0. The peer starts with
    // two places more than there are players, as the server also makes connections of its own over
    // it; for 32 players it starts with 34, while 32 may come in.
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
    // There is no client player on a server, hence the -1. The server then allocates a batch to
    // itself and feeds it in directly, where a client receives its batches in the setup message.
    m_ViewIDAllocator.Initialize(50, m_MinimumAllocatableViewIDs, 0, -1);
    m_ViewIDAllocator.FeedAvailableBatchOnServer(m_ViewIDAllocator.AllocateBatch(0));
    m_PeerType = kServer;
    NetworkInfo(0, "Running as server. Player ID is 0.");
    if (m_UseNat)
    {
        const SystemAddress facilitator = GetFacilitatorAddress(true);
        m_NatPunchthroughClient.SetFacilitator(facilitator);
        // The peer may already hold a connection to the facilitator, in which case no second one
        // is asked for.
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

// Sends the request and returns without waiting. kNoError means only that the request was made;
// the outcome comes later as a message, such as the one ConnectionAccepted handles.
int NetworkManager::SendConnectRequest(const std::string& ip, int port, const std::string& password)
{
    // Connecting by address involves no punch through, and with NAT off ConnectionAccepted does
    // not compare the server's GUID either.
    SetUseNat(false);
    if (m_UseProxy)
    {
        const SystemAddress proxy = GetProxyAddress();
        SystemAddress server;
        // inet_pton takes dotted IPv4 text and no host names, and returns 1 only on success. The
        // conditions are tested from left to right, so the proxy is not contacted when the port or
        // the address is unusable.
        if (port < 0 || port > 0xFFFF || inet_pton(AF_INET, ip.c_str(), &server.binaryAddress) != 1 ||
            !m_Peer->Connect(proxy.ToString(false), proxy.port, m_ProxyPassword.data(), m_ProxyPassword.size()))
        {
            EngineError(FormatString("Failed to connect to proxy server at %s\n", Text(proxy).c_str()));
            return kCreateSocketOrThreadFailure;
        }
        NetworkInfo(0, "Sent connect request to proxy at %s\n", Text(proxy).c_str());
        server.port = uint16_t(port);
        // Kept for ConnectionAccepted, which names this server to the proxy once the proxy has
        // accepted. The password given to the peer above is the proxy's; the server's is stored
        // separately, and an empty one leaves the stored value as it was.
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

// A single address is connected to at once. With several, each usable one is pinged and no
// connection is requested here; the pending flag and time record that pings are out.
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
    // Stored because no connect request is made in this method that could carry it.
    if (!password.empty())
        m_ConnectPassword = password;
    for (const std::string& ip : ips)
    {
        if (ip.empty())
            continue;
        // Starts the peer at the first entry that is not empty; later entries find it active and
        // skip this. With three entries of which the first is empty, the second starts the peer
        // and two pings go out.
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

// Brings the manager back to its unconnected state, whatever it was before. It also runs ahead of
// a server start and a single-address connect, so anything left out here would carry over into the
// next session.
void NetworkManager::Disconnect(int timeoutMilliseconds, bool resetSettings)
{
    if (MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
        masterServer && m_PeerType != kDisconnected)
    {
        // Must come before the peer shuts down, since the registration is held over this same peer
        // and could no longer be withdrawn afterwards.
        masterServer->UnregisterHost();
        masterServer->StopQueries(200);
    }
    // A negative time is raised to 0 first; cast to unsigned, -1 would become a wait of about 49
    // days.
    m_Peer->Shutdown(unsigned(std::max(timeoutMilliseconds, 0)));
    // Only an established server or client tells scripts, so calling this while disconnected is
    // silent. The player ID and the records are still readable in the callback and are cleared
    // below.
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
    // An empty set makes the next session hand out slots from 0 again. The views are reset along
    // with it, as they keep state for the slots.
    m_ConnectionSlots = DynamicBitSet();
    for (ListNode<NetworkView>& node : m_AllViews)
        node.GetData()->ResetOnDisconnect();
}

// Disconnects first, while the settings in use still apply, then puts them back to their starting
// values. The service addresses lose their host but keep a port.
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

// Only asks the peer to close the connection; the player's record and slot are not touched here
// but are released in HandleClientDisconnect.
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

// Returns null for an unknown player. The pointer leads into m_Connections, so it must not be kept
// across a change to that vector or a Notify, whose scripts may cause one.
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

// An unknown player yields an unassigned address, which CloseConnection relies on to detect that
// the player is not connected.
SystemAddress NetworkManager::GetPlayerAddress(int player) const
{
    const Connection* connection = FindConnection(player);
    return connection ? connection->address : SystemAddress();
}

// A relayed server is reached at its proxy, so for kRelayedServerPlayer the proxy's address is
// reported; GetPort and GetGUID treat that ID the same way. An unknown player gives an empty text.
std::string NetworkManager::GetIPAddress(int player) const
{
    if (player == kRelayedServerPlayer && IsRelayedServer())
        return m_ProxyAddress.ToString(false);
    const Connection* connection = FindConnection(player);
    return connection ? connection->address.ToString(false) : std::string();
}

// The relay port is set to 0 when a relayed server starts, so 0 can mean that no port is known yet
// as well as that the player is unknown.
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

// A count of -1 closes the server to newcomers by making the present number the limit: with 3
// players connected the limit becomes 3, and RegisterClient refuses a fourth. No one is dropped by
// a lower limit.
void NetworkManager::SetMaxConnections(int count)
{
    if (count == -1)
        count = GetConnectionCount();
    m_Peer->SetMaximumIncomingConnections(int(uint16_t(count)));
    // Needed beside the peer's own limit, because relayed players are held back only by the
    // comparison with this value in RegisterClient.
    m_MaxConnections = count;
}

// Disconnect with true turns security off, so the setting is read beforehand and restored
// afterwards. The incoming password is cleared and not restored.
void NetworkManager::DisconnectBeforeConnecting()
{
    // Security asked for while disconnected is meant for the connection about to be made.
    const bool secure = m_Peer->IsSecure();
    Disconnect(200, true);
    if (secure)
        m_Peer->InitializeSecurity();
}

// Security can only be set up while the peer is stopped; on an active peer the call logs an error
// and changes nothing.
void NetworkManager::InitializeSecurity()
{
    if (m_Peer->IsActive())
        EngineError("You may not be connected when initializing security layer.");
    else
        m_Peer->InitializeSecurity();
}

// An empty text is passed as null with length 0, the same call Disconnect uses to clear the
// password.
void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password.empty() ? nullptr : password.data(), password.size());
}

std::string NetworkManager::GetIncomingPassword() const { return m_Peer->GetIncomingPassword(); }
