#pragma once
#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NatPunchthrough.h"
#include "Platform/NetKit/NetKit.h"
#include "Runtime/BaseClasses/DynamicBitSet.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/SerializeGUID.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"
#include "Runtime/Network/PingTime.h"
#include <atomic>
#include <deque>
#include <thread>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The engine's peer-to-peer hub: one kit peer that is a server or a client, the table of connected
// players, the message pump run once a frame from the player loop's network hook, the connection
// handshake, the routing, relaying and buffering of remote procedure calls, and the view-identifier
// batches. Scripts hear of connections through the messages "OnServerInitialized",
// "OnPlayerConnected", "OnConnectedToServer", "OnPlayerDisconnected", "OnDisconnectedFromServer" and
// "OnFailedToConnect", sent to every active game object.
//
// Trust: a server takes the setup request (once per connection), RPC-removal requests (for the
// sender's own calls alone) and batch requests only from connected clients; a client takes its setup
// and batches only from the server it connected to. What a peer refuses is logged, never relayed or
// buffered. A server creates a client's network instantiation only when every identifier it carries
// is one the client owns and no view holds, and destroys only the client's own views; a client takes
// both from its server alone. Main thread only.
//
// Its sources, one part each: NetworkManager.cpp (registration, pings and the message pump),
// NetworkConnections.cpp (peers and connection set-up), NetworkNat.cpp (punch-through and the relay
// proxy), NetworkRPC.cpp (the RPC table), NetworkStateSync.cpp (views, their states and view
// identifiers) and NetworkInstantiate.cpp (instantiation and destruction across the network).
class Transform;

class NetworkManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(NetworkManager, GlobalGameManager, kNetworkManagerClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum PeerType
    {
        kDisconnected = 0,
        kServer = 1,
        kClient = 2
    };
    // The set-up operations' results beside the kit's message identifiers.
    enum ConnectionError
    {
        kNoError = 0,
        kCreateSocketOrThreadFailure = -2,
        kConnectFailed = -3,
        kEmptyConnectTarget = -4,
        kInternalDirectConnectFailed = -5,
    };
    // One connected player, in order of connection.
    struct Connection
    {
        int playerID = -1;
        int slot = 0;
        netkit::SystemAddress address;
        uint32_t receivingGroups = 0xFFFFFFFFu;
        uint32_t sendingGroups = 0xFFFFFFFFu;
        bool disconnected = false; // its disconnection is being announced
        // Reached through the relay proxy; the address is the player's as the proxy reports it.
        bool relayed = false;
        std::string guid;
    };
    // A call kept for players who connect later.
    struct BufferedRPC
    {
        std::string name;
        NetworkViewID viewID;
        int player;
        uint32_t group;
        netkit::BitStream payload;
    };

    // Calls one remote player may keep in the buffer, and batches one client may ask for; past
    // them a client is flooding the server.
    static constexpr int kMaxBufferedRPCsPerPlayer = 4096;
    static constexpr int kMaxBatchesPerPlayer = 1024;

    NetworkManager(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    bool SkipInAssetGarbageTracking() const override { return true; }
    void NetworkUpdate() override;
    // At quit: disconnects and returns every setting to its default.
    void ApplicationQuit() override;

    // Set-up and teardown; results are ConnectionError values.
    // With NAT, the server keeps a connection to the facilitator so that clients can punch through.
    int InitializeServer(int connections, int listenPort, bool useNat = false);
    int ConnectToSingleIP(const std::string& ip, int remotePort, int listenPort, const std::string& password);
    // With several addresses, pings each and connects to the first that answers.
    int ConnectToIPs(const std::vector<std::string>& ips, int remotePort, int listenPort, const std::string& password);
    // A server known by its GUID, reached through the facilitator. A punch that reaches another
    // peer than that GUID's is refused.
    int ConnectToGuid(const std::string& guid, int listenPort, const std::string& password);
    void Disconnect(int timeoutMilliseconds, bool resetSettings);
    void CloseConnection(int player, bool sendNotice);

    // Handles one message as the pump does.
    void HandleMessage(const netkit::Packet& packet);

    int GetPeerType() const { return m_PeerType; }
    bool IsServer() const { return m_PeerType == kServer; }
    bool IsClient() const { return m_PeerType == kClient; }
    int GetPlayerID() const { return m_PlayerID; }
    int GetConnectionCount() const { return int(m_Connections.size()); }
    const std::vector<Connection>& GetConnections() const { return m_Connections; }
    const Connection* FindConnection(int player) const;
    const Connection* FindConnectionByAddress(netkit::SystemAddress address) const;
    int FindPlayerID(netkit::SystemAddress address) const;
    netkit::SystemAddress GetPlayerAddress(int player) const;
    std::string GetIPAddress(int player) const;
    int GetPort(int player) const;
    std::string GetGUID(int player) const;
    int GetLastPing(int player) const;
    int GetAveragePing(int player) const { return GetLastPing(player); }
    int GetLocalPort() const;
    // This peer's address and port as the server that accepted it saw them; the unassigned address
    // (255.255.255.255, port 65535) before any did.
    std::string GetExternalIP() const;
    int GetExternalPort() const;
    std::string GetLocalGUID() const;
    // The kit's clock in seconds and milliseconds.
    double GetTime() const { return double(netkit::Peer::GetTime()) / 1000.0; }
    uint64_t GetTimestamp() const { return netkit::Peer::GetTime(); }
    netkit::SystemAddress GetServerAddress() const { return m_ServerAddress; }

    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    bool GetMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    float GetSendRate() const { return m_Sendrate; }
    void SetDebugLevel(int level);
    int GetDebugLevel() const { return m_DebugLevel; }
    void SetLevelPrefix(int prefix) { m_LevelPrefix = prefix; }
    int GetLevelPrefix() const { return m_LevelPrefix; }
    void SetMinimumAllocatableViewIDs(int count);
    int GetMinimumAllocatableViewIDs() const { return m_MinimumAllocatableViewIDs; }
    // -1 stands for the current number of connections.
    void SetMaxConnections(int count);
    int GetMaxConnections() const { return m_MaxConnections; }
    // Connections made from now on are encrypted and authenticated, with keys made for each;
    // refused while the peer runs. Disconnecting with reset settings switches it off.
    void InitializeSecurity();
    bool IsSecure() const { return m_Peer->IsSecure(); }
    void SetIncomingPassword(const std::string& password);
    std::string GetIncomingPassword() const;
    bool HasIncomingPassword() const { return !GetIncomingPassword().empty(); }
    netkit::Peer& GetPeer() { return *m_Peer; }

    // Where the master server sends this host: the facilitator it names replaces the current one
    // (reconnecting when connected to that), and the master server it replaces is remembered, so
    // that the ends of both old connections are not taken for a client's.
    void ChangeFacilitatorAddress(netkit::SystemAddress address);
    // Resolves the facilitator's default host name while the address is unset.
    netkit::SystemAddress GetFacilitatorAddress(bool resolve = false);
    void SetFacilitatorAddress(netkit::SystemAddress address) { m_FacilitatorAddress = address; }
    // A dotted or resolvable IPv4 name (any other text leaves the address unset), and a port.
    void SetFacilitatorIP(const std::string& host);
    void SetFacilitatorPort(int port);
    void SetUseNat(bool useNat);
    bool GetUseNat() const { return m_UseNat; }
    void SetPreviousMasterServerAddress(netkit::SystemAddress address) { m_PreviousMasterServerAddress = address; }

    // The relay proxy. A server that uses it registers with it and then takes the clients it
    // relays: their messages come wrapped from that proxy alone, each for a client it relays, and
    // what goes to them goes back through it.
    void SetUseProxy(bool useProxy) { m_UseProxy = useProxy; }
    bool GetUseProxy() const { return m_UseProxy; }
    // A dotted or resolvable IPv4 name (any other text leaves the address unset), and a port.
    void SetProxyIP(const std::string& host);
    void SetProxyPort(int port);
    // Resolves the proxy's default host name while the address is unset.
    netkit::SystemAddress GetProxyAddress();
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    const std::string& GetProxyPassword() const { return m_ProxyPassword; }
    // The port the proxy relays for this server; 0 until it says.
    int GetRelayPort() const { return m_RelayPort; }
    // The server as the proxy relays it, for the address, port and GUID queries.
    static constexpr int kRelayedServerPlayer = -2;
    bool IsRelayedServer() const { return IsServer() && m_UseProxy && m_Peer->IsConnected(m_ProxyAddress); }

    // The connection test's status (ConnectionTester::Status): the last one unless forced; -1 while
    // a test runs. A NAT test asks for the NAT type even with a public address.
    int TestConnection(bool natTest, bool force);
    void SetConnectionTesterAddress(netkit::SystemAddress address);
    // A dotted or resolvable IPv4 name (any other text leaves the address unset), and a port.
    void SetConnectionTesterIP(const std::string& host);
    void SetConnectionTesterPort(int port);
    // Resolves the tester's default host name while the address is unset.
    netkit::SystemAddress GetConnectionTesterAddress();
    // Wall-clock seconds for the connection test unless set; tests move it.
    void SetClock(std::function<double()> clock) { m_Clock = std::move(clock); }

    // Runs the ping on the ping worker, at once when it is idle, else after the pings before it;
    // the worker holds a reference until the ping ends.
    void QueuePing(PingTime& ping);

    // Sends a whole message to a player's address (the server's, on a client): wrapped for the
    // proxy when it relays that player, or relays this client.
    bool SendToPlayerAddress(const void* data, size_t length, netkit::SystemAddress address,
                             netkit::Reliability reliability = netkit::kReliableOrdered);

    // Calls. A payload is a call's argument bits; modes are RPCMode values (low two bits: 0 the
    // server, 1 everybody else, 2 everybody, 3 one player; bit 2 buffered).
    void PerformRPC(const std::string& name, int mode, const netkit::BitStream& payload, NetworkViewID viewID,
                    uint32_t group);
    void SendRPCToConnection(const std::string& name, const Connection& connection, const netkit::BitStream& payload,
                             uint32_t group);
    void BroadcastRPC(const std::string& name, const netkit::BitStream& payload, netkit::SystemAddress excluded,
                      std::optional<uint64_t> timestamp, uint32_t group);
    // A call a view accepted: the server passes it on and buffers it by its mode.
    void RelayAndBufferRPC(const std::string& name, int mode, NetworkViewID viewID, uint32_t group,
                           std::optional<uint64_t> timestamp, netkit::SystemAddress sender,
                           const netkit::BitStream& payload);
    void RelayRPCToPlayer(const std::string& name, const netkit::BitStream& payload, int player);
    void AddRPC(const std::string& name, int player, NetworkViewID viewID, uint32_t group,
                const netkit::BitStream& payload);
    void SendBufferedRPCs(const Connection& connection);
    // Player -1 and the unassigned identifier match every call; a client asks its server instead.
    void RemoveRPCs(int player, NetworkViewID viewID, uint32_t groupMask);
    const std::vector<BufferedRPC>& GetBufferedRPCs() const { return m_BufferedRPCs; }

    void SetSendingGlobal(int group, bool enabled);
    bool GetSendingGlobal(int group) const;
    void SetSendingEnabled(int player, int group, bool enabled);
    bool GetSendingEnabled(netkit::SystemAddress address, int group) const;
    void SetReceivingEnabled(int player, int group, bool enabled);
    bool GetReceivingEnabled(netkit::SystemAddress address, int group) const;

    // Views join the list of all views when they load, and the list of synchronised or of
    // unsynchronised views while they are enabled.
    void AddSyncView(NetworkView& view);
    void AddUnsyncView(NetworkView& view);
    void AddToAllViews(NetworkView& view);
    // The enabled view with the identifier, or null (reported).
    NetworkView* FindView(NetworkViewID id);
    int GetConnectionSlotCount() const { return int(m_ConnectionSlots.size()); }
    // Scene identifiers: one past the largest scene number of all views, and an identifier kept
    // when it is a scene identifier no other enabled view holds.
    NetworkViewID GetNewSceneViewID();
    NetworkViewID ValidateSceneViewID(NetworkView& view, NetworkViewID id);

    // Network instantiation: only prefabs listed in m_AssetToPrefab. The prefab is a game object or
    // one of its components; the result is the local clone (null, reported, when refused).
    Object* Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, uint32_t group);
    // The clone a payload describes; the stream stands at its start.
    Object* InstantiateFromMessage(netkit::BitStream& payload, netkit::SystemAddress sender, uint64_t timestamp);
    // Destroys the view's game object here and on every peer that should see it go.
    void Destroy(NetworkViewID id);
    void DestroyPlayerObjects(int player);
    // Network views of the hierarchy in traversal order (components, then children depth first).
    static std::vector<NetworkView*> CollectNetworkViews(Transform& root);
    const std::map<GUID, PPtr<GameObject>, GUIDLess>& GetAssetToPrefab() const { return m_AssetToPrefab; }

    // View identifiers: asks for batches before the stock runs low.
    NetworkViewID AllocateViewID();
    int GetViewIDOwner(NetworkViewID id) const { return m_ViewIDAllocator.FindOwner(id); }
    bool IsViewIDMine(NetworkViewID id) const { return GetViewIDOwner(id) == m_PlayerID; }
    const NetworkViewIDAllocator& GetViewIDAllocator() const { return m_ViewIDAllocator; }

protected:
    ~NetworkManager() override;

private:
    void ProcessPacket(int id, const netkit::Packet& packet);
    void EnsureConnectionTester(netkit::SystemAddress address);
    void ConnectionAccepted(const netkit::Packet& packet);
    void RegisterClient(const netkit::Packet& packet, bool relayed = false);
    void ProcessProxyRegistration(const netkit::Packet& packet);
    void ProcessRelayed(const netkit::Packet& packet);

    void ProcessClientSetup(const netkit::Packet& packet);
    void ProcessRemoveRPCs(const netkit::Packet& packet);
    void ProcessStateUpdate(const netkit::Packet& packet);
    void SendStates();
    void ProcessDisconnection(int id, const netkit::Packet& packet);
    void HandleClientDisconnect(netkit::SystemAddress address);
    void HandleServerDisconnect(int id);
    int SendConnectRequest(const std::string& ip, int port, const std::string& password);
    // Resets the settings, but keeps the security asked for.
    void DisconnectBeforeConnecting();
    int AllocateConnectionSlot();
    void FailedToConnect(int error);
    bool Call(const std::string& name, const netkit::BitStream& payload, netkit::SystemAddress address,
              std::optional<uint64_t> timestamp);
    void RPCRequestViewIDBatch(const netkit::CallInfo& call);
    void RPCNetworkInstantiate(const netkit::CallInfo& call);
    void RPCNetworkDestroy(const netkit::CallInfo& call);
    // Whether a client may have made the instantiation: identifiers it owns that no view holds.
    bool IsInstantiationOfSender(netkit::BitStream& payload, int player);
    void DestroyView(NetworkView& view);
    void RPCReceiveViewIDBatch(const netkit::CallInfo& call);

    bool m_MessageQueueRunning = true;
    float m_Sendrate = 15.0F;
    double m_LastStateSendTime = -1.0;
    int m_PeerType = kDisconnected;
    int m_PlayerID = -1;
    int m_LastAssignedPlayerID = 0;
    int m_MinimumAllocatableViewIDs = 100;
    std::unique_ptr<netkit::Peer> m_Peer;
    int m_LevelPrefix = 0;
    netkit::BitStream m_Scratch;
    netkit::SystemAddress m_ServerAddress;
    std::string m_ConnectPassword;
    std::vector<BufferedRPC> m_BufferedRPCs;
    List<NetworkView> m_SyncViews;
    List<NetworkView> m_UnsyncViews;
    List<NetworkView> m_AllViews;
    std::vector<Connection> m_Connections;
    int m_DebugLevel = 0;
    NetworkViewIDAllocator m_ViewIDAllocator;
    uint32_t m_SendingGroups = 0;
    bool m_PingConnectPending = false;
    std::time_t m_PingConnectTime = 0;
    DynamicBitSet m_ConnectionSlots;
    int m_MaxConnections = 0;
    std::map<GUID, PPtr<GameObject>, GUIDLess> m_AssetToPrefab;
    std::map<int, GUID> m_PrefabToAsset;
    netkit::SystemAddress m_FacilitatorAddress { 0, 50005 };
    bool m_UseNat = false;
    netkit::NatPunchthroughClient m_NatPunchthroughClient;
    netkit::KitGUID m_PunchTargetGUID;
    void ProcessPunchOutcome(int id, const netkit::Packet& packet);
    netkit::SystemAddress m_ConnectionTesterAddress { 0, 10737 };
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    int m_ConnectionTestResult = ConnectionTester::kUndetermined;
    std::function<double()> m_Clock;
    netkit::SystemAddress m_PreviousFacilitatorAddress;
    netkit::SystemAddress m_PreviousMasterServerAddress;
    netkit::SystemAddress m_ProxyAddress { 0, 10746 };
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    uint16_t m_RelayPort = 0;
    void StartPing(PingTime& ping);
    void StopPingWorker();
    std::deque<PingTime*> m_PendingPings;
    std::thread m_PingThread;
    // Set here when a ping starts, cleared by the worker when it ends.
    std::atomic<bool> m_PingThreadRunning { false };
};

// Null when slot 15 of the manager context is empty.
NetworkManager* GetNetworkManagerPtr();
// The manager of slot 15, which every player's data holds.
NetworkManager& GetNetworkManager();
