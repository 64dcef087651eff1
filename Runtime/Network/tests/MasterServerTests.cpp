/*
 * Runs a network manager and a master-server interface against a test master server on the
 * loopback address and checks registration, updates, host lists, text messages and redirection
 * from both ends. Everything shares one thread: Pump gives the interface and the server their
 * turns until a condition holds, so a test has to pump before it can expect an answer. What the
 * server received is read from store.kinds and its tables, and what the interface reported from
 * NetworkMessageRecorder::log, a shared log that is cleared before events are counted. Update
 * periods follow the fixture's now, while Settle waits in real time.
 */
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/tests/NetworkTestSupport.h"
#include "Runtime/Network/tests/servers/TestMasterServer.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <algorithm>
#include <chrono>

using netkit::Cell;
using netkit::CellType;
using netkit::Table;

namespace
{
    const char kGameType[] = "MorvaskHarbour";

    // A network manager and a master-server interface in the engine's slots, the interface pointed
    // at a test master server, and a clock the test moves.
    class MasterServerTests : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            network = &Make();
            SetManagerInContext(ManagerContext::kNetworkManager, network);
            master = ProduceTyped<MasterServerInterface>();
            SetManagerInContext(ManagerContext::kMasterServerInterface, master);
            // The interface reads now through the fixture, so its time stands still until a test
            // adds to it.
            master->SetClock([this] { return now; });
            master->SetMasterServerIP("127.0.0.1");
            master->SetMasterServerPort(store.Port());
        }
        void TearDown() override
        {
            network->Disconnect(0, true);
            // The slot is emptied before the object is destroyed, so it does not point at a dead
            // interface. The test server is a fixture member and outlives both steps.
            SetManagerInContext(ManagerContext::kMasterServerInterface, nullptr);
            Object::DestroyAndUnregister(master);
            SetManagerInContext(ManagerContext::kNetworkManager, nullptr);
            NetworkTest::TearDown();
        }
        bool Pump(const std::function<bool()>& done, std::initializer_list<TestPeer*> peers = {})
        {
            return RunUntil(
                [&] {
                    // The interface goes first, then the server, then the check. A reply sent
                    // during Poll can therefore reach the interface in a later turn at the
                    // earliest, which lets a test see a row on the server while the interface
                    // still has no identifier for it.
                    master->NetworkUpdate();
                    store.Poll();
                    return done();
                },
                peers);
        }
        // Pumps for a fifth of a second, for what should not happen or has no sign of its own.
        void Settle()
        {
            // The limit uses the real clock because packets need real time to arrive; now does not
            // move here, so settling does not bring an update period to its end.
            auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
            Pump([&] { return std::chrono::steady_clock::now() > end; });
        }
        size_t CountHeard(const std::string& entry) const
        {
            return size_t(std::count(NetworkMessageRecorder::log.begin(), NetworkMessageRecorder::log.end(), entry));
        }
        // Counts from the start of the test, as the tests do not clear store.kinds. Callers
        // compare with running totals, where the first row update is the registration itself.
        size_t CountSeen(uint8_t id) const { return size_t(std::count(store.kinds.begin(), store.kinds.end(), id)); }
        const Table::Row* HostRow() const
        {
            const Table* table = store.FindTable(kGameType);
            // Null unless there is exactly one row, so a host listed twice fails as surely as a
            // missing one. The pointer leads into the table's own rows, so fetch it again after
            // pumping.
            return table && table->rows.size() == 1 ? &table->rows[0] : nullptr;
        }
        void Register(const std::string& comment)
        {
            master->RegisterHost(kGameType, "Harbour", comment);
            // An identifier of -1 means that none has arrived yet. A failed ASSERT here leaves
            // this helper but not the test that called it.
            ASSERT_TRUE(Pump([&] { return master->GetRowID() != -1; }));
            ASSERT_NE(HostRow(), nullptr);
        }
        std::vector<HostData> Query()
        {
            NetworkMessageRecorder::log.clear();
            master->QueryHostList(kGameType);
            // The server having seen one more query than before proves that the request arrived,
            // not that the answer did. An empty list sends no event to wait for, so Settle gives
            // the reply its time.
            EXPECT_TRUE(Pump([&] { return CountSeen(netkit::kTableQuery) > queries; }));
            queries = CountSeen(netkit::kTableQuery);
            Settle();
            return master->GetHostList();
        }

        TestMasterServer store;
        NetworkManager* network = nullptr;
        MasterServerInterface* master = nullptr;
        double now = 1000;
        size_t queries = 0;
    };

    std::string Slots(std::initializer_list<std::string> texts)
    {
        std::string cell;
        for (const std::string& text : texts)
        {
            std::string slot = text;
            slot.resize(kLocalAddressLength, '\0');
            cell += slot;
        }
        return cell;
    }

    // A host-list table as a master server keeps it, with one row per host from the given cells.
    Table HostTable(const std::vector<std::vector<Cell>>& hosts)
    {
        Table table;
        // The tests address cells by their position in this list: 4 is NAT, 5 the game name, 6 and
        // 7 the players and their limit, 9 the addresses, 10 the port and 11 the comment. Moving a
        // column means changing those numbers too.
        const std::pair<const char*, CellType> columns[] = {
            { "Row ID", CellType::kNumeric },
            { "Last update", CellType::kNumeric },
            { "System address", CellType::kString },
            { "Update mode", CellType::kNumeric },
            { "NAT", CellType::kNumeric },
            { "Game name", CellType::kString },
            { "Connected players", CellType::kNumeric },
            { "Player limit", CellType::kNumeric },
            { "Password protected", CellType::kNumeric },
            { "IP address", CellType::kBinary },
            { "Port", CellType::kNumeric },
            { "Comment", CellType::kString },
            { "GUID", CellType::kString },
        };
        for (const auto& [name, type] : columns)
            table.columns.push_back({ name, type });
        uint32_t id = 1;
        for (const std::vector<Cell>& host : hosts)
        {
            // The first four columns are filled here and the other nine come from the caller, so a
            // row is complete only if each host brings nine cells.
            Table::Row row { id,
                             { Cell::Numeric(id), Cell::Numeric(0), Cell::String("127.0.0.1:1"), Cell::Numeric(1) } };
            row.cells.insert(row.cells.end(), host.begin(), host.end());
            table.rows.push_back(std::move(row));
            ++id;
        }
        return table;
    }

    std::vector<Cell> Host(const std::string& name, const std::string& addresses, double players = 2,
                           double port = 25000)
    {
        // These cells stand for columns 4 to 12, so an index into this vector is 4 less than the
        // column: the GUID is cell 8 here and column 12 in the table.
        return { Cell::Numeric(0),    Cell::String(name),   Cell::Numeric(players),
                 Cell::Numeric(9),    Cell::Numeric(1),     Cell::Binary(addresses),
                 Cell::Numeric(port), Cell::String("quay"), Cell::String("77") };
    }
}

TEST_F(MasterServerTests, RegisteredHostIsListedAndUpdatedUnderItsIdentifier)
{
    ASSERT_EQ(network->InitializeServer(8, 0), NetworkManager::kNoError);
    Register("two boats");
    EXPECT_TRUE(Heard("OnMasterServerEvent 3"));
    EXPECT_TRUE(master->IsRegistered());

    const Table::Row* row = HostRow();
    // A server that is not dedicated counts itself as a player: with nobody connected it reports
    // 1, and its limit of 8 becomes 9.
    const std::vector<Cell> expectedFront = { Cell::Numeric(0), Cell::String("Harbour"), Cell::Numeric(1),
                                              Cell::Numeric(9), Cell::Numeric(0) };
    EXPECT_EQ(std::vector<Cell>(row->cells.begin() + 4, row->cells.begin() + 9), expectedFront);
    EXPECT_EQ(row->cells[10], Cell::Numeric(network->GetLocalPort()));
    EXPECT_EQ(row->cells[11], Cell::String("two boats"));

    char addresses[kMaxLocalAddresses][kLocalAddressLength];
    const int count = GetLocalAddresses(addresses);
    ASSERT_GT(count, 0) << "the host needs an address beside 127.0.0.1";
    // The cell holds whole slots, one for each local address, so two addresses take 32 bytes.
    EXPECT_EQ(row->cells[9].bytes.size(), size_t(count) * kLocalAddressLength);

    std::vector<HostData> hosts = Query();
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(CountHeard("OnMasterServerEvent 4"), 1u);
    EXPECT_EQ(hosts[0].gameType, kGameType);
    EXPECT_EQ(hosts[0].gameName, "Harbour");
    EXPECT_EQ(hosts[0].connectedPlayers, 1);
    EXPECT_EQ(hosts[0].playerLimit, 9);
    EXPECT_EQ(hosts[0].port, network->GetLocalPort());
    EXPECT_EQ(hosts[0].comment, "two boats");
    EXPECT_EQ(hosts[0].guid, network->GetLocalGUID());
    ASSERT_EQ(hosts[0].ip.size(), size_t(count));
    EXPECT_EQ(hosts[0].ip[0], addresses[0]);
    EXPECT_FALSE(hosts[0].passwordProtected);

    // Three players join a dedicated server: it does not count itself. The update replaces the row.
    TestPeer clients[3];
    for (TestPeer& client : clients)
        JoinAsClient(client, *network);
    master->SetDedicatedServer(true);
    // Eleven seconds are enough for an update to fall due. The total of 2 is the registration and
    // this update.
    now += 11;
    ASSERT_TRUE(Pump([&] { return CountSeen(netkit::kTableUpdateRow) == 2; }));
    ASSERT_NE(HostRow(), nullptr);
    // The update carries the identifier from the registration, which is why the server replaces
    // the row and does not add a second one.
    EXPECT_EQ(HostRow()->id, uint32_t(master->GetRowID()));
    EXPECT_EQ(HostRow()->cells[6], Cell::Numeric(3));
    EXPECT_EQ(HostRow()->cells[7], Cell::Numeric(8));
    master->SetDedicatedServer(false);
    now += 11;
    ASSERT_TRUE(Pump([&] { return CountSeen(netkit::kTableUpdateRow) == 3; }));
    // Back to counting itself: 3 clients and the server make 4, and the limit goes from 8 to 9.
    EXPECT_EQ(HostRow()->cells[6], Cell::Numeric(4));
    EXPECT_EQ(HostRow()->cells[7], Cell::Numeric(9));

    // Unregistering removes the row: the next list is empty and no host event comes.
    master->UnregisterHost();
    // Waits until the server has handled the removal; a query sent earlier could still find the
    // row.
    ASSERT_TRUE(Pump([&] { return CountSeen(netkit::kTableRemoveRow) == 1; }));
    EXPECT_TRUE(store.FindTable(kGameType)->rows.empty());
    EXPECT_TRUE(Query().empty());
    EXPECT_FALSE(Heard("OnMasterServerEvent 4"));
}

TEST_F(MasterServerTests, AHostUnregisteredBeforeItsIdentifierComesIsRemoved)
{
    ASSERT_EQ(network->InitializeServer(4, 0), NetworkManager::kNoError);
    master->RegisterHost(kGameType, "Harbour", "");
    // The master server has the row; its identifier is still on the way back.
    ASSERT_TRUE(Pump([&] { return CountSeen(netkit::kTableUpdateRow) == 1; }));
    // Guards the case under test: if the identifier had already come, the unregistering below
    // would take the ordinary path.
    ASSERT_EQ(master->GetRowID(), -1);
    // There is no identifier to name the row with yet. The removal goes out once it arrives, after
    // which the interface is back at -1 and has sent no registration event.
    master->UnregisterHost();
    ASSERT_TRUE(Pump([&] { return CountSeen(netkit::kTableRemoveRow) == 1; }));
    EXPECT_TRUE(store.FindTable(kGameType)->rows.empty());
    EXPECT_EQ(master->GetRowID(), -1);
    EXPECT_FALSE(Heard("OnMasterServerEvent 3"));
}

TEST_F(MasterServerTests, RegistrationIsRefusedWithoutTypeNameOrServer)
{
    struct Case
    {
        const char* type;
        const char* name;
        bool server;
        const char* error;
        int event;
    };
    const Case cases[] = {
        { "", "Harbour", true, "Empty game type given during host registration, aborting", 0 },
        { kGameType, "", true, "Empty game name given during host registration, aborting", 1 },
        { kGameType, "Harbour", false, "It's not possible to register a host until it is running.", 2 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        // Each case starts with no server running, so c.server alone decides whether there is one.
        network->Disconnect(0, true);
        if (c.server)
        {
            ASSERT_EQ(network->InitializeServer(4, 0), NetworkManager::kNoError);
        }
        NetworkMessageRecorder::log.clear();
        LogCapture log;
        master->RegisterHost(c.type, c.name, "");
        EXPECT_TRUE(log.Contains(c.error));
        // Comparing the whole log shows that a refusal sends its own event and no other.
        EXPECT_EQ(NetworkMessageRecorder::log,
                  std::vector<std::string> { "OnMasterServerEvent " + std::to_string(c.event) });
        EXPECT_FALSE(master->IsRegistered());
    }
    EXPECT_TRUE(store.kinds.empty());
}

TEST_F(MasterServerTests, UpdatesFollowTheRateAndTheRowsChanges)
{
    ASSERT_EQ(network->InitializeServer(4, 0), NetworkManager::kNoError);
    Register("");
    // A second registration within two seconds does nothing.
    master->RegisterHost(kGameType, "Other", "");
    now += 1;
    Settle();
    EXPECT_EQ(CountSeen(netkit::kTableUpdateRow), 1u);

    // An empty comment counts as a change: an update goes every period even with nothing new.
    now += 10;
    ASSERT_TRUE(Pump([&] { return CountSeen(netkit::kTableUpdateRow) == 2; }));
    // The name is still the first one, so the ignored registration left no trace in later updates.
    EXPECT_EQ(HostRow()->cells[5], Cell::String("Harbour"));

    master->UnregisterHost();
    // Steps past the two seconds in which a new registration is ignored; without this Register
    // would wait for an identifier that does not come.
    now += 3;
    Register("quay");
    // The baseline for the rest of the test. With a comment that is not empty and nothing changed,
    // 11 more seconds must not add to it.
    const size_t sent = CountSeen(netkit::kTableUpdateRow);
    now += 11;
    Settle();
    EXPECT_EQ(CountSeen(netkit::kTableUpdateRow), sent);

    // A one-letter game name is registered but never refreshed.
    master->UnregisterHost();
    now += 3;
    master->RegisterHost(kGameType, "H", "");
    ASSERT_TRUE(Pump([&] { return CountSeen(netkit::kTableUpdateRow) == sent + 1; }));
    // Long enough for several periods, so a single late update would show.
    now += 30;
    Settle();
    EXPECT_EQ(CountSeen(netkit::kTableUpdateRow), sent + 1);
}

TEST_F(MasterServerTests, HostListTakesOnlyWellFormedRows)
{
    const std::string good = Slots({ "10.0.0.1", "192.168.1.2", "" }) + Slots({ "99.99.99.99" });
    // The player count of 2.5 is the fault in this row: a count has to be a whole number.
    std::vector<Cell> fractional = Host("Half", Slots({ "10.0.0.3" }), 2.5);
    std::vector<Cell> noGuid = Host("Nameless", Slots({ "10.0.0.4" }));
    noGuid[8] = Cell::String("");
    store.SetTable(kGameType, HostTable({
                                  Host("Quay", good),
                                  // A slot whose text fills all 16 bytes has no end inside it.
                                  Host("Unended", std::string(16, '1')),
                                  Host("Words", Slots({ "harbour.local" })),
                                  Host("Short", "10.0.0.2"),
                                  Host("NoPort", Slots({ "10.0.0.6" }), 2, 0),
                                  Host("NoAddresses", ""),
                                  fractional,
                                  noGuid,
                              }));
    LogCapture log;
    std::vector<HostData> hosts = Query();
    // Of the eight rows, the first and the fourth are kept.
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0].gameName, "Quay");
    EXPECT_EQ(hosts[0].ip, (std::vector<std::string> { "10.0.0.1", "192.168.1.2" }));
    EXPECT_EQ(hosts[0].connectedPlayers, 2);
    EXPECT_EQ(hosts[0].playerLimit, 9);
    EXPECT_TRUE(hosts[0].passwordProtected);
    EXPECT_EQ(hosts[0].port, 25000);
    EXPECT_EQ(hosts[0].comment, "quay");
    EXPECT_EQ(hosts[0].guid, "77");
    // A size that is not a multiple of 16 keeps the host with no addresses, and reports the size as
    // a whole number.
    EXPECT_EQ(hosts[1].gameName, "Short");
    EXPECT_TRUE(hosts[1].ip.empty());
    EXPECT_TRUE(log.Contains("Malformed data inside IP information packet. Size was 8"));
    // One event for each host kept, where an unreadable reply gives one in total and an empty
    // table none.
    EXPECT_EQ(CountHeard("OnMasterServerEvent 4"), 2u);
    size_t malformed = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        malformed += entry.message.find("Received malformed data in the host list") != std::string::npos;
    // The six are Unended, Words, NoPort, NoAddresses, Half and Nameless. Short has its own
    // message and is not counted here.
    EXPECT_EQ(malformed, 6u);
    // Two polls of the list give equal copies.
    EXPECT_EQ(master->GetHostList().size(), hosts.size());

    // A reply that does not read empties the list and tells once; an empty table tells nothing.
    const std::vector<uint8_t> unreadable = { netkit::kTableQueryReply, 1, 3, 'a', 'b', 'c' };
    NetworkMessageRecorder::log.clear();
    // Host lists come back to the interface's own query peer, so the reply is sent to that port
    // and not to the network manager's, where registration messages go.
    ASSERT_TRUE(store.GetPeer().Send(unreadable.data(), unreadable.size(), netkit::kReliableOrdered, 0,
                                     Loopback(master->GetQueryPeer().GetInternalID().port)));
    ASSERT_TRUE(Pump([&] { return Heard("OnMasterServerEvent 4"); }));
    EXPECT_TRUE(master->GetHostList().empty());
    EXPECT_EQ(CountHeard("OnMasterServerEvent 4"), 1u);

    store.SetTable(kGameType, HostTable({}));
    EXPECT_TRUE(Query().empty());
    EXPECT_FALSE(Heard("OnMasterServerEvent 4"));

    // An unknown game type is reported.
    log.Clear();
    master->QueryHostList("Elsewhere");
    ASSERT_TRUE(Pump([&] { return log.Contains("Unkown game type"); }));
}

TEST_F(MasterServerTests, TextMessagesAreTakenByTheirLength)
{
    ASSERT_EQ(network->InitializeServer(4, 0), NetworkManager::kNoError);
    Register("quay");
    const netkit::SystemAddress host = Loopback(uint16_t(network->GetLocalPort()));
    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* logged; // null: nothing
    };
    // After the id 202 come four length bytes, highest first, and then the text. A length of 5
    // takes "quays" and leaves "XY" out; a length of 0, or one beyond the bytes that follow, such
    // as 9 with two letters, logs nothing.
    const Case cases[] = {
        { { 202, 0, 0, 0, 5, 'q', 'u', 'a', 'y', 's', 'X', 'Y' }, "Message from master server: quays" },
        { { 202, 0, 0, 0, 0, 'q' }, nullptr },
        { { 202, 0, 0, 0, 9, 'q', 'u' }, nullptr },
        { { 202, 0xFF, 0xFF, 0xFF, 0xFF, 'q' }, nullptr },
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        ASSERT_TRUE(store.GetPeer().Send(c.bytes.data(), c.bytes.size(), netkit::kReliableOrdered, 0, host));
        // A row identifier behind it marks when the message has been handled.
        const std::vector<uint8_t> marker = { 200, 0, 0, 0, 42 };
        ASSERT_TRUE(store.GetPeer().Send(marker.data(), marker.size(), netkit::kReliableOrdered, 0, host));
        NetworkMessageRecorder::log.clear();
        ASSERT_TRUE(Pump([&] { return Heard("OnMasterServerEvent 3"); }));
        EXPECT_EQ(master->GetRowID(), 42);
        bool found = false;
        for (const LogCapture::Entry& entry : log.Entries())
            if (entry.message.rfind("Message from master server: ", 0) == 0)
            {
                found = true;
                // With no text expected this compares with an empty string, which a message with
                // the prefix cannot equal, so the failure output shows what was logged.
                EXPECT_EQ(entry.message, c.logged ? c.logged : "");
            }
        EXPECT_EQ(found, c.logged != nullptr);
    }
}

// The test does not call RegisterHost again after the redirect: the interface has to repeat the
// registration by itself with the data it holds.
TEST_F(MasterServerTests, RedirectionRegistersWithTheNewMasterServer)
{
    ASSERT_EQ(network->InitializeServer(4, 0), NetworkManager::kNoError);
    Register("quay");
    TestMasterServer next;
    netkit::BitStream redirect;
    // The message is the id 201, the new master server's address and then the facilitator's, in
    // that order; the checks at the end read both back.
    redirect.Write(uint8_t { 201 });
    redirect.WriteAddress(Loopback(next.Port()));
    redirect.WriteAddress(Loopback(50005));
    ASSERT_TRUE(store.GetPeer().Send(redirect.GetData(), redirect.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0,
                                     Loopback(uint16_t(network->GetLocalPort()))));
    // Nothing is pumped between the send and this line, so the capture covers the handling of the
    // redirect from its start.
    LogCapture log;
    ASSERT_TRUE(Pump([&] {
        // Pump polls the fixture's own server, so the second one has to get its turns here or it
        // would not answer.
        next.Poll();
        return next.FindTable(kGameType) && !next.FindTable(kGameType)->rows.empty();
    }));
    EXPECT_EQ(master->GetMasterServerAddress(), Loopback(next.Port()));
    EXPECT_EQ(network->GetFacilitatorAddress(), Loopback(50005));
    // The old master server's end of the connection is no client's.
    Settle();
    EXPECT_FALSE(log.Contains("not in the connected player list"));
}
