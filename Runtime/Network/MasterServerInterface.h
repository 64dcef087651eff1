#pragma once
#include "Platform/NetKit/NetKit.h"
#include "Platform/NetKit/TableStore.h"
#include "Runtime/BaseClasses/GameManager.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One host of a host list.
struct HostData
{
    int useNat = 0;
    std::string gameType;
    std::string gameName;
    int connectedPlayers = 0;
    int playerLimit = 0;
    std::vector<std::string> ip;
    int port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

// Registers the host the network manager runs with a master server, a table store that keeps one
// row per host in a table named after the game type, and asks it for the hosts of a game type.
// Registration goes over the network manager's peer, queries over a peer of its own. Scripts hear
// "OnMasterServerEvent", "OnFailedToConnectToMasterServer" and "OnDisconnectedFromMasterServer".
// A host list is outside input: a row is taken only when its cells have the types and sizes of a
// host, and every address slot is a dotted IPv4 text within its 16 bytes. Main thread only.
class MasterServerInterface : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(MasterServerInterface, GlobalGameManager, kMasterServerInterfaceClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum Event
    {
        kRegistrationFailedGameType = 0,
        kRegistrationFailedGameName = 1,
        kRegistrationFailedNoServer = 2,
        kRegistrationSucceeded = 3,
        kHostListReceived = 4,
    };
    static constexpr uint16_t kDefaultPort = 23466;
    static constexpr int kHostColumns = 8;

    MasterServerInterface(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void NetworkUpdate() override;
    void ApplicationQuit() override { Shutdown(); }
    void Shutdown();

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void UnregisterHost();
    void QueryHostList(const std::string& gameType);
    std::vector<HostData> GetHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }
    // Handles one message from the master server.
    void ProcessPacket(const netkit::Packet& packet);
    // The network manager disconnects: queries stop with it.
    void StopQueries(unsigned blockMilliseconds);

    netkit::SystemAddress GetMasterServerAddress() const { return m_MasterServerAddress; }
    std::string GetMasterServerIP() const { return m_MasterServerAddress.ToString(false); }
    // A dotted or resolvable IPv4 name; any other text leaves the address unset.
    void SetMasterServerIP(const std::string& host);
    int GetMasterServerPort() const { return m_MasterServerAddress.port; }
    void SetMasterServerPort(int port);
    int GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    int GetRowID() const { return m_RowID; }
    bool IsRegistered() const { return m_Registered; }
    netkit::Peer& GetQueryPeer() { return *m_QueryPeer; }

    // Seconds of the wall clock unless set; tests move it.
    void SetClock(std::function<double()> clock) { m_Clock = std::move(clock); }
    // The host name the master server is looked up by while its address is unset.
    static void SetDefaultHostName(const std::string& host);

protected:
    ~MasterServerInterface() override;

private:
    void Register(const std::string& gameType, const std::string& gameName, const std::string& comment);
    bool ResolveMasterServer();
    bool EnsureRegistrationConnection();
    // Fills the row with the host's current values; whether it changed.
    bool BuildHostRow();
    void SendRow(bool withRowID);
    void ProcessHostList(const netkit::Packet& packet);
    void ProcessRedirection(const netkit::Packet& packet);
    void ProcessText(const netkit::Packet& packet);
    double Now() const;

    std::unique_ptr<netkit::Peer> m_QueryPeer;
    netkit::TableStoreClient m_QueryClient;
    netkit::TableStoreClient m_RegistrationClient;
    bool m_PendingRegistration = false;
    bool m_PendingQuery = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int m_RowID = -1;
    // The table of a row unregistered before its identifier came.
    std::string m_RemoveOnIdentifier;
    bool m_Registered = false;
    double m_LastHostUpdateTime = 0;
    netkit::SystemAddress m_MasterServerAddress { 0, kDefaultPort };
    netkit::TableVersion m_TableVersion { 2, 0, 0 };
    int m_UpdateRate = 10;
    std::vector<netkit::Cell> m_HostRow;
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0;
    std::function<double()> m_Clock;
};

// Null when slot 16 of the manager context is empty.
MasterServerInterface* GetMasterServerInterfacePtr();
MasterServerInterface& GetMasterServerInterface();
