/*
 * Keeps a running game listed on the master server and fetches lists of hosts from it.
 * Registration travels over the NetworkManager's peer and queries over m_QueryPeer, while both use
 * the same m_MasterServerAddress and m_GameType. A request that finds no connection stores its
 * arguments, sets a pending flag and starts connecting; the kConnectionAccepted packet then runs
 * it again. NetworkUpdate drives the rest: it resends the host's row after the update interval and
 * hands the query peer's packets to ProcessPacket. Outcomes are announced to everyone through
 * Notify.
 */
#include "Runtime/Network/MasterServerInterface.h"
#include "Platform/NetKit/BitStream.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <arpa/inet.h>
#include <cstring>
#include <ctime>

using netkit::Cell;
using netkit::Packet;
using netkit::SystemAddress;

namespace
{
    // Messages the master server sends beside the table store's.
    constexpr uint8_t kRowIdentifier = 200;
    constexpr uint8_t kRedirection = 201;
    constexpr uint8_t kTextMessage = 202;
    constexpr uint8_t kUpdateModeRegister = 1;
    constexpr int kAttempts = 12;
    constexpr unsigned kAttemptInterval = 500;
    // Seconds without a new query after which NetworkUpdate shuts the query peer down.
    constexpr int kQueryIdleSeconds = 20;
    // Seconds that must lie between the last row sent and a RegisterHost call; shorter gaps drop
    // the call.
    constexpr int kMinimumRegistrationInterval = 2;

    // The row's columns, in order; the host list has the store's own four before them and the
    // host's GUID after them.
    const char* const kColumnNames[MasterServerInterface::kHostColumns] = {
        "NAT", "Game name", "Connected players", "Player limit", "Password protected", "IP address", "Port", "Comment"
    };
    // The order must follow kColumnNames. Four store columns come first, so "NAT" is cell 4,
    // "Comment" 11 and the GUID 12, and a full row has at least 13 cells.
    enum HostListColumn
    {
        kUseNatColumn = 4,
        kGameNameColumn,
        kConnectedPlayersColumn,
        kPlayerLimitColumn,
        kPasswordProtectedColumn,
        kAddressColumn,
        kPortColumn,
        kCommentColumn,
        kGUIDColumn,
        kHostListColumns
    };

    std::string s_DefaultHostName = "masterserver.morvask.net";

    void Notify(const MessageIdentifier& message, int value)
    {
        MessageData data = MessageData::Int(value);
        SendMessageToEveryone(message, data);
    }

    bool IsType(const Cell& cell, netkit::CellType type) { return cell.present && cell.type == type; }

    // The numeric cell as a whole number of 32 bits; false for a fraction or a value out of range.
    bool ReadInt(const Cell& cell, int& out)
    {
        // The range is tested before the cast, because converting an out-of-range double to int is
        // undefined; in this negated form a NaN fails too. 7.0 passes, while 7.5 casts to 7,
        // differs and is refused.
        if (!IsType(cell, netkit::CellType::kNumeric) || !(cell.number >= INT32_MIN && cell.number <= INT32_MAX) ||
            cell.number != double(int(cell.number)))
            return false;
        out = int(cell.number);
        return true;
    }

    // Slots of 16 bytes, each a zero-terminated dotted IPv4 text, up to the first empty one.
    bool ReadAddressSlots(const std::string& cell, std::vector<std::string>& addresses)
    {
        for (size_t at = 0; at + kLocalAddressLength <= cell.size(); at += kLocalAddressLength)
        {
            const char* slot = cell.data() + at;
            const void* end = std::memchr(slot, 0, kLocalAddressLength);
            if (!end)
                return false;
            std::string text(slot, static_cast<const char*>(end));
            if (text.empty())
                break;
            in_addr parsed {};
            // The parse only checks the text; the list keeps the text itself.
            if (inet_pton(AF_INET, text.c_str(), &parsed) != 1)
                return false;
            addresses.push_back(std::move(text));
        }
        return true;
    }
}

IMPLEMENT_CLASS(MasterServerInterface)
IMPLEMENT_OBJECT_SERIALIZE(MasterServerInterface)

template<class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

MasterServerInterface::MasterServerInterface(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode), m_QueryPeer(std::make_unique<netkit::Peer>())
{
    // The same eight cells, in the same order, as BuildHostRow makes. The empty strings keep this
    // starting row from ever passing as an unchanged one.
    m_HostRow = { Cell::Numeric(0), Cell::String(""), Cell::Numeric(0), Cell::Numeric(0),
                  Cell::Numeric(0), Cell::Binary(""), Cell::Numeric(0), Cell::String("") };
    // The idle time of the query peer counts from creation until the first query.
    m_LastQueryTime = Now();
}

MasterServerInterface::~MasterServerInterface()
{
    // The client is a member of this object but attached to the network manager's peer, so it must
    // be detached before it goes away. The manager may already be gone, hence the pointer form.
    if (NetworkManager* network = GetNetworkManagerPtr())
        network->GetPeer().DetachPlugin(m_RegistrationClient);
}

void MasterServerInterface::SetDefaultHostName(const std::string& host) { s_DefaultHostName = host; }

// Without m_Clock the time comes in whole seconds, and so do the intervals measured with it.
double MasterServerInterface::Now() const { return m_Clock ? m_Clock() : double(std::time(nullptr)); }

void MasterServerInterface::SetMasterServerIP(const std::string& host)
{
    // Cleared first, so the former address does not stay in place when the new host cannot be
    // resolved.
    m_MasterServerAddress.binaryAddress = 0;
    in_addr parsed {};
    if (inet_pton(AF_INET, host.c_str(), &parsed) == 1)
        m_MasterServerAddress.binaryAddress = parsed.s_addr;
    else
        ResolveAddress(m_MasterServerAddress, host, "Cannot resolve the master server address given.");
}

void MasterServerInterface::SetMasterServerPort(int port)
{
    // Checked before the cast to 16 bits, which would turn 65536 into 0. A refused port leaves the
    // old one in force.
    if (port < 0 || port > 0xFFFF)
    {
        EngineError(FormatString("Master server port %d is out of range", port));
        return;
    }
    m_MasterServerAddress.port = uint16_t(port);
}

void MasterServerInterface::Shutdown()
{
    m_QueryPeer->Shutdown(100);
    m_HostList.clear();
    m_MasterServerAddress = SystemAddress { 0, kDefaultPort };
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_RowID = -1;
    m_RemoveOnIdentifier.clear();
    m_PendingRegistration = false;
    m_PendingQuery = false;
    m_Registered = false;
    m_UpdateRate = 10;
    m_DedicatedServer = false;
}

bool MasterServerInterface::ResolveMasterServer()
{
    return ResolveAddress(m_MasterServerAddress, s_DefaultHostName,
                          "Cannot resolve master server address, you must be connected to the internet before "
                          "using it or set the address to something accessible to you.");
}

// True only when the connection already stands and the caller may send. Otherwise it starts
// connecting, sets m_PendingRegistration and returns false; the caller must stop there, and
// ProcessPacket registers from the stored strings once the connection is accepted. If connecting
// cannot even start, the flag stays clear and a later call may try again.
bool MasterServerInterface::EnsureRegistrationConnection()
{
    ResolveMasterServer();
    NetworkManager& network = GetNetworkManager();
    netkit::Peer& peer = network.GetPeer();
    if (peer.IsActive() && peer.IsConnected(m_MasterServerAddress))
        return true;
    if (!peer.Connect(m_MasterServerAddress.ToString(false), m_MasterServerAddress.port, nullptr, 0, kAttempts,
                      kAttemptInterval))
    {
        EngineError("Internal error while attempting to connect to master server\n");
        Notify(kFailedToConnectToMasterServer, -5);
        return false;
    }
    NetworkInfo(0, "Attempting to connect to master server at %s:%d", m_MasterServerAddress.ToString(false).c_str(),
                m_MasterServerAddress.port);
    m_PendingRegistration = true;
    return false;
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    // Dropped without a message. With the last row sent at 100, a call at 101 is ignored and one
    // at 102 goes through. Register itself has no such pause, which lets the accepted connection
    // finish a registration at once.
    if (m_PendingRegistration || Now() - m_LastHostUpdateTime < kMinimumRegistrationInterval)
        return;
    Register(gameType, gameName, comment);
}

void MasterServerInterface::Register(const std::string& gameType, const std::string& gameName,
                                     const std::string& comment)
{
    // The checks come before anything is stored, so a refused registration leaves the current game
    // type, name and comment as they were.
    if (gameType.empty())
    {
        EngineError("Empty game type given during host registration, aborting");
        Notify(kMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        EngineError("Empty game name given during host registration, aborting");
        Notify(kMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    NetworkManager& network = GetNetworkManager();
    if (!network.IsServer())
    {
        EngineError("It's not possible to register a host until it is running.");
        Notify(kMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    // Stored before connecting: if the connection is not up yet, these strings are all that the
    // later retry has to go by.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    network.GetPeer().AttachPlugin(m_RegistrationClient);
    if (!EnsureRegistrationConnection())
        return;
    // The result is ignored on purpose of the call: a registration sends the row even when it
    // equals the last one, whereas SendHostUpdate skips it.
    BuildHostRow();
    m_LastHostUpdateTime = Now();
    SendRow(false);
    NetworkLogFull(0,
                   "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, "
                   "%s, \"%s\"",
                   m_HostRow[0].number != 0 ? "" : "non-", m_GameName.c_str(), int(m_HostRow[2].number),
                   int(m_HostRow[3].number), m_HostRow[4].number != 0 ? "password protected" : "not password protected",
                   m_Comment.c_str());
    m_Registered = true;
}

bool MasterServerInterface::BuildHostRow()
{
    NetworkManager& network = GetNetworkManager();
    char addresses[kMaxLocalAddresses][kLocalAddressLength];
    int count = GetLocalAddresses(addresses);
    if (count == 0)
        EngineError("Could not retrieve internal IP address. Host registration failed.");
    // A host that also plays counts itself. With 3 connections of at most 8 the row says 4 of 9; a
    // dedicated server says 3 of 8.
    const int self = m_DedicatedServer ? 0 : 1;
    std::vector<Cell> row = {
        Cell::Numeric(network.GetUseNat() ? 1 : 0),
        Cell::String(m_GameName),
        Cell::Numeric(network.GetConnectionCount() + self),
        Cell::Numeric(network.GetMaxConnections() + self),
        Cell::Numeric(network.HasIncomingPassword() ? 1 : 0),
        Cell::Binary(std::string(&addresses[0][0], size_t(count) * kLocalAddressLength)),
        Cell::Numeric(network.GetPeer().IsActive() ? network.GetLocalPort() : 0),
        Cell::String(m_Comment),
    };
    // A row counts as unchanged only if its name, address and comment cells all hold something. A
    // host with an empty comment is therefore sent again at every update.
    const bool unchanged =
        row == m_HostRow && !m_HostRow[1].bytes.empty() && !m_HostRow[5].bytes.empty() && !m_HostRow[7].bytes.empty();
    if (!unchanged)
        m_HostRow = std::move(row);
    return !unchanged;
}

// Sends m_HostRow as it stands, so BuildHostRow must have run before. The row identifier is named
// only on request and once the master server has given one; -1 means none.
void MasterServerInterface::SendRow(bool withRowID)
{
    netkit::UpdateRowRequest request;
    request.version = m_TableVersion;
    request.table = m_GameType;
    request.updateMode = kUpdateModeRegister;
    if (withRowID && m_RowID != -1)
        request.rowID = uint32_t(m_RowID);
    request.columns.assign(std::begin(kColumnNames), std::end(kColumnNames));
    request.cells = m_HostRow;
    if (!netkit::TableStoreClient::UpdateRow(GetNetworkManager().GetPeer(), request, m_MasterServerAddress))
        NetworkError(0, "Failed to send the host's row to the master server");
}

void MasterServerInterface::SendHostUpdate()
{
    // The order matters: BuildHostRow stores the new row as the last known one, so running it
    // without a connection would make the change look sent already. When nothing changed,
    // m_LastHostUpdateTime stays put, and NetworkUpdate compares again on its next call instead of
    // waiting another interval.
    if (!EnsureRegistrationConnection() || !BuildHostRow())
        return;
    m_LastHostUpdateTime = Now();
    SendRow(true);
    if (m_RowID == -1)
        NetworkInfo(0, "Sent new host update to master server");
    else
        NetworkInfo(0, "Sent host update to master server with identifier %d", m_RowID);
    m_Registered = true;
}

void MasterServerInterface::UnregisterHost()
{
    if (NetworkManager* network = GetNetworkManagerPtr())
    {
        netkit::Peer& peer = network->GetPeer();
        if (peer.IsConnected(m_MasterServerAddress))
        {
            // Removal needs the game type, which names the table, and the row identifier, so it
            // has to come before both are reset below.
            if (m_RowID != -1)
                netkit::TableStoreClient::RemoveRow(peer, { m_GameType, "", uint32_t(m_RowID) }, m_MasterServerAddress);
            else if (m_Registered)
                // The row went out but its identifier has not come back: remove it once it does, or
                // the master server lists a host that is gone.
                m_RemoveOnIdentifier = m_GameType;
        }
        if (network->IsServer())
            peer.DetachPlugin(m_RegistrationClient);
    }
    m_RowID = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

void MasterServerInterface::StopQueries(unsigned blockMilliseconds)
{
    // QueryHostList attaches the client again before its next connection.
    m_QueryPeer->Shutdown(blockMilliseconds);
    m_QueryPeer->DetachPlugin(m_QueryClient);
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Noted before any early return, so even a call that is dropped puts off the idle shutdown.
    m_LastQueryTime = Now();
    // While the connection is being made, further calls are dropped together with their game type;
    // the query sent on acceptance uses the first one.
    if (m_PendingQuery)
        return;
    if (gameType.empty())
    {
        EngineError("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    // Kept for the retry after connecting and for ProcessHostList, which gives it to every host it
    // lists.
    m_GameType = gameType;
    ResolveMasterServer();
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnected(m_MasterServerAddress))
    {
        netkit::QueryRequest request;
        request.version = m_TableVersion;
        request.table = gameType;
        if (!netkit::TableStoreClient::Query(*m_QueryPeer, request, m_MasterServerAddress))
            NetworkError(0, "Failed to send the host list query to the master server");
        return;
    }
    if (!m_QueryPeer->IsActive() && !m_QueryPeer->Startup(1, 0))
    {
        // The negative values tell the failures apart: -2 a query peer that did not start, -3 its
        // failed connect, and -5 a failed connect for registration.
        Notify(kFailedToConnectToMasterServer, -2);
        return;
    }
    m_QueryPeer->AttachPlugin(m_QueryClient);
    if (!m_QueryPeer->Connect(m_MasterServerAddress.ToString(false), m_MasterServerAddress.port, nullptr, 0, kAttempts,
                              kAttemptInterval))
    {
        // The query peer holds one connection: a failed start with it in use has no other cause.
        if (!m_QueryPeer->IsConnected(m_MasterServerAddress) && m_MasterServerAddress.binaryAddress != 0)
        {
            EngineError("Internal error while attempting to connect to master server.");
            Notify(kFailedToConnectToMasterServer, -3);
        }
        else
            EngineError("Internal error while connecting to master server. Too many connected peers.");
        return;
    }
    // Set only after the connect has begun; set earlier, a failure above would make every later
    // query return at once.
    m_PendingQuery = true;
}

void MasterServerInterface::NetworkUpdate()
{
    const double now = Now();
    // An update rate of 0 or less turns the periodic updates off. With a rate of 10 and the last
    // row sent at 100, nothing happens at 110, and the row is looked at again at 111. A pending
    // registration holds the update back, since it will send the row itself.
    if (m_UpdateRate > 0 && m_Registered && now - m_LastHostUpdateTime > m_UpdateRate && m_GameName.size() >= 2 &&
        !m_PendingRegistration)
        SendHostUpdate();
    if (!m_QueryPeer->IsActive())
        return;
    // Only a peer that neither is registered nor waits to be closes its idle query connection.
    // After a query at 100 it lasts until the time passes 120.
    if (!m_Registered && !m_PendingRegistration && now - m_LastQueryTime > kQueryIdleSeconds)
    {
        m_QueryPeer->Shutdown(50);
        return;
    }
    while (std::unique_ptr<Packet> packet = m_QueryPeer->Receive())
        ProcessPacket(*packet);
}

void MasterServerInterface::ProcessPacket(const Packet& packet)
{
    const std::string sender = packet.systemAddress.ToString(true);
    NetworkManager* network = GetNetworkManagerPtr();
    const bool server = network && network->IsServer();
    switch (packet.data[0])
    {
    case netkit::kConnectionAccepted:
        NetworkInfo(0, "Connected to master server at %s", sender.c_str());
        if (m_PendingRegistration)
        {
            m_PendingRegistration = false;
            // The registration this connection was made for; a redirection may have come within two
            // seconds of the last one, so the pause between registrations does not hold it back.
            // The stored strings are the arguments: copies, since registering stores them anew.
            Register(std::string(m_GameType), std::string(m_GameName), std::string(m_Comment));
        }
        if (m_PendingQuery)
        {
            // Must be cleared before the call, because QueryHostList returns at once while it is
            // set. With the connection up, the call now sends the query.
            m_PendingQuery = false;
            QueryHostList(std::string(m_GameType));
        }
        break;
    case netkit::kConnectionAttemptFailed:
        EngineError(FormatString("Failed to connect to master server at %s", sender.c_str()));
        Notify(kFailedToConnectToMasterServer, netkit::kConnectionAttemptFailed);
        m_PendingRegistration = false;
        m_Registered = false;
        break;
    case netkit::kAlreadyConnected:
        EngineError("Already connected to the master server, the server probably hasn't cleaned up because of an "
                    "abrupt disconnection.");
        Notify(kFailedToConnectToMasterServer, netkit::kAlreadyConnected);
        m_PendingQuery = false;
        break;
    case netkit::kDisconnectionNotification:
        NetworkInfo(0, "Disconnected from master server");
        Notify(kDisconnectedFromMasterServer, netkit::kDisconnectionNotification);
        m_PendingQuery = false;
        // The identifier would have come over the connection that just ended, so the removal
        // waiting for it is dropped.
        m_RemoveOnIdentifier.clear();
        break;
    case netkit::kConnectionLost:
        m_RemoveOnIdentifier.clear();
        if (server)
        {
            NetworkInfo(0, "Lost connection to master server, reconnecting and resending host info");
            // Both flags are cleared before SendHostUpdate. With the connection gone, that call
            // starts a new one and sets the pending flag again, and acceptance leads to a full
            // registration; until then m_Registered keeps the periodic update quiet.
            m_PendingRegistration = false;
            m_Registered = false;
            SendHostUpdate();
        }
        else
        {
            EngineError("Connection with master server lost");
            Notify(kDisconnectedFromMasterServer, netkit::kConnectionLost);
            m_PendingQuery = false;
        }
        break;
    case netkit::kConnectionBanned:
        EngineError("Temporarily banned from the master server");
        Notify(kFailedToConnectToMasterServer, netkit::kConnectionBanned);
        break;
    case netkit::kTableQueryReply: ProcessHostList(packet); break;
    case netkit::kTableUnknown: EngineError("Unkown game type"); break;
    case netkit::kTableIncorrectPassword: EngineError("Incorrect master server password"); break;
    case kRowIdentifier: {
        netkit::BitStream stream(packet.data.data(), packet.data.size());
        uint32_t id = 0;
        // The engine keeps row identifiers in 32 signed bits, -1 meaning none.
        if (!stream.IgnoreBits(8) || !stream.Read(id) || id > uint32_t(INT32_MAX))
        {
            NetworkError(0, "Received a malformed row identifier from the master server");
            break;
        }
        NetworkInfo(0, "Received identifier %u from master server", id);
        // This identifier belongs to a host unregistered before it arrived. The row is removed at
        // once, and neither m_RowID nor a success message tells of it.
        if (!m_RemoveOnIdentifier.empty())
        {
            netkit::TableStoreClient::RemoveRow(GetNetworkManager().GetPeer(), { m_RemoveOnIdentifier, "", id },
                                                m_MasterServerAddress);
            m_RemoveOnIdentifier.clear();
            break;
        }
        Notify(kMasterServerEvent, kRegistrationSucceeded);
        // From here on, updates and UnregisterHost can name the row.
        m_RowID = int(id);
        break;
    }
    case kRedirection: ProcessRedirection(packet); break;
    case kTextMessage: ProcessText(packet); break;
    default:
        EngineError(FormatString("Unknown message from master server (%s) %d", sender.c_str(), packet.data[0]));
        break;
    }
}

void MasterServerInterface::ProcessHostList(const Packet& packet)
{
    NetworkInfo(0, "Incoming host list query response from master server.");
    std::optional<netkit::Table> table = netkit::ReadQueryReply(packet.data.data(), packet.data.size());
    // Emptied even when the reply cannot be read, so whoever handles kHostListReceived sees an
    // empty list and not the hosts of an earlier query.
    m_HostList.clear();
    if (!table)
    {
        Notify(kMasterServerEvent, kHostListReceived);
        return;
    }
    for (const netkit::Table::Row& row : table->rows)
    {
        const std::vector<Cell>& cells = row.cells;
        HostData host;
        host.gameType = m_GameType;
        int passwordProtected = 0;
        // The size test comes first and makes the indexes after it valid. The ReadInt calls fill
        // host along the way, which does no harm because a row that fails is dropped whole. Only
        // the comment may be absent; name, address and GUID must hold something, and the port must
        // lie in 1 to 65535.
        const bool wellFormed =
            cells.size() >= kHostListColumns && ReadInt(cells[kUseNatColumn], host.useNat) &&
            IsType(cells[kGameNameColumn], netkit::CellType::kString) && !cells[kGameNameColumn].bytes.empty() &&
            ReadInt(cells[kConnectedPlayersColumn], host.connectedPlayers) &&
            ReadInt(cells[kPlayerLimitColumn], host.playerLimit) &&
            ReadInt(cells[kPasswordProtectedColumn], passwordProtected) &&
            IsType(cells[kAddressColumn], netkit::CellType::kBinary) && !cells[kAddressColumn].bytes.empty() &&
            ReadInt(cells[kPortColumn], host.port) && host.port > 0 && host.port <= 0xFFFF &&
            (!cells[kCommentColumn].present || cells[kCommentColumn].type == netkit::CellType::kString) &&
            IsType(cells[kGUIDColumn], netkit::CellType::kString) && !cells[kGUIDColumn].bytes.empty();
        const std::string* addresses = wellFormed ? &cells[kAddressColumn].bytes : nullptr;
        if (addresses && addresses->size() % kLocalAddressLength != 0)
            EngineError(
                FormatString("Malformed data inside IP information packet. Size was %d", int(addresses->size())));
        else if (!addresses || !ReadAddressSlots(*addresses, host.ip))
        {
            EngineError("Received malformed data in the host list from the master server\n");
            continue;
        }
        host.gameName = cells[kGameNameColumn].bytes;
        host.passwordProtected = passwordProtected != 0;
        host.comment = cells[kCommentColumn].bytes;
        host.guid = cells[kGUIDColumn].bytes;
        m_HostList.push_back(std::move(host));
        // Sent once per accepted host, not once per reply: three good rows give three messages,
        // with 1, 2 and 3 hosts in the list.
        Notify(kMasterServerEvent, kHostListReceived);
    }
}

void MasterServerInterface::ProcessRedirection(const Packet& packet)
{
    netkit::BitStream stream(packet.data.data(), packet.data.size());
    SystemAddress master;
    SystemAddress facilitator;
    // The packet holds the message byte, the new master server and the new facilitator, in that
    // order. Nothing is changed until the whole packet has been read and the master server's
    // address proves usable.
    if (!stream.IgnoreBits(8) || !stream.ReadAddress(master) || !stream.ReadAddress(facilitator) ||
        master.binaryAddress == 0 || master.IsUnassigned())
    {
        NetworkError(0, "Received a malformed redirection from the master server");
        return;
    }
    // Kept before the address is overwritten, since closing the old connection below needs it.
    const SystemAddress previous = m_MasterServerAddress;
    NetworkManager* network = GetNetworkManagerPtr();
    if (network)
    {
        network->ChangeFacilitatorAddress(facilitator);
        network->SetPreviousMasterServerAddress(previous);
    }
    // Replaced before SendHostUpdate and QueryHostList, which connect to whatever address is
    // stored here.
    m_MasterServerAddress = master;
    m_PendingRegistration = false;
    m_Registered = false;
    if (network && network->IsServer())
    {
        network->GetPeer().CloseConnection(previous, true);
        NetworkInfo(0, "Redirecting master server host updates to %s", master.ToString(true).c_str());
        NetworkInfo(0, "Changing facilitator location to %s", facilitator.ToString(true).c_str());
        // There is normally no connection to the new address yet, so this starts one, and the
        // registration follows when it is accepted.
        SendHostUpdate();
    }
    else
    {
        NetworkInfo(0, "Redirecting master server host list queries to %s", master.ToString(true).c_str());
        NetworkInfo(0, "Changing facilitator location to %s", facilitator.ToString(true).c_str());
        // The query peer is started for a single connection, so the old one has to go before the
        // new master server can be reached. QueryHostList then starts the peer again and connects.
        StopQueries(200);
        QueryHostList(std::string(m_GameType));
    }
}

void MasterServerInterface::ProcessText(const Packet& packet)
{
    netkit::BitStream stream(packet.data.data(), packet.data.size());
    int32_t length = 0;
    // The length must fit in what is left of the packet. A packet of 15 bytes has 80 bits unread
    // after the message byte and the length, which is room for 10 bytes; a length of 11 is
    // dropped.
    if (!stream.IgnoreBits(8) || !stream.Read(length) || length <= 0 ||
        size_t(length) > stream.GetNumberOfUnreadBits() / 8)
        return;
    // The text starts after 5 bytes: the message byte and the 4 bytes of the length.
    std::string text(reinterpret_cast<const char*>(packet.data.data()) + 5, size_t(length));
    LogStringAt(FormatString("Message from master server: %s", text.c_str()), __FILE__, __LINE__);
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return static_cast<MasterServerInterface*>(GetManagerPtrFromContext(ManagerContext::kMasterServerInterface));
}

MasterServerInterface& GetMasterServerInterface()
{
    return static_cast<MasterServerInterface&>(GetManagerFromContext(ManagerContext::kMasterServerInterface));
}
