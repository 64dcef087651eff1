#include "Runtime/Network/tests/servers/TestMasterServer.h"
#include <algorithm>
#include <ctime>

using netkit::Cell;
using netkit::CellType;
using netkit::Packet;
using netkit::SystemAddress;
using netkit::Table;

namespace
{
    constexpr uint8_t kRowIdentifier = 200;
}

TestMasterServer::TestMasterServer(int maxConnections)
{
    m_Peer.Startup(maxConnections, 0);
    m_Peer.SetMaximumIncomingConnections(maxConnections);
    m_Peer.AttachPlugin(m_Store);
}

const Table* TestMasterServer::FindTable(const std::string& gameType) const
{
    auto found = m_Tables.find(gameType);
    return found == m_Tables.end() ? nullptr : &found->second;
}

void TestMasterServer::Poll()
{
    while (std::unique_ptr<Packet> packet = m_Peer.Receive())
    {
        const uint8_t id = packet->data[0];
        kinds.push_back(id);
        if (id == netkit::kTableUpdateRow)
            UpdateRow(*packet);
        else if (id == netkit::kTableRemoveRow)
            RemoveRow(*packet);
        else if (id == netkit::kTableQuery)
            Query(*packet);
    }
}

void TestMasterServer::Send(const std::vector<uint8_t>& bytes, SystemAddress to)
{
    m_Peer.Send(bytes.data(), bytes.size(), netkit::kReliableOrdered, 0, to);
}

void TestMasterServer::UpdateRow(const Packet& packet)
{
    std::optional<netkit::UpdateRowRequest> request = netkit::ReadUpdateRow(packet.data.data(), packet.data.size());
    if (!request)
        return;
    if (request->password != m_Password)
    {
        Send(netkit::WriteTableRefusal(netkit::kTableIncorrectPassword, request->table), packet.systemAddress);
        return;
    }
    Table& table = m_Tables[request->table];
    if (table.columns.empty())
    {
        table.columns = { { "Row ID", CellType::kNumeric },
                          { "Last update", CellType::kNumeric },
                          { "System address", CellType::kString },
                          { "Update mode", CellType::kNumeric } };
        for (size_t i = 0; i < request->cells.size(); ++i)
            table.columns.push_back({ request->columns[i], request->cells[i].type });
        table.columns.push_back({ "GUID", CellType::kString });
    }
    if (table.columns.size() != request->cells.size() + 5)
        return;
    for (size_t i = 0; i < request->cells.size(); ++i)
        if (table.columns[i + 4].name != request->columns[i] || table.columns[i + 4].type != request->cells[i].type)
            return;
    const bool isNew = !request->rowID;
    if (!isNew && m_Owners[*request->rowID] != packet.systemAddress)
        return;
    const uint32_t id = isNew ? m_NextRowID++ : *request->rowID;
    Table::Row row { id,
                     { Cell::Numeric(id), Cell::Numeric(double(std::time(nullptr))),
                       Cell::String(packet.systemAddress.ToString(true)), Cell::Numeric(request->updateMode) } };
    row.cells.insert(row.cells.end(), request->cells.begin(), request->cells.end());
    row.cells.push_back(Cell::String(packet.guid.ToString()));
    auto found = std::find_if(table.rows.begin(), table.rows.end(), [&](const Table::Row& r) { return r.id == id; });
    if (found != table.rows.end())
        *found = std::move(row);
    else
        table.rows.push_back(std::move(row));
    m_Owners[id] = packet.systemAddress;
    if (isNew)
        Send({ kRowIdentifier, uint8_t(id >> 24), uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id) },
             packet.systemAddress);
}

void TestMasterServer::RemoveRow(const Packet& packet)
{
    std::optional<netkit::RemoveRowRequest> request = netkit::ReadRemoveRow(packet.data.data(), packet.data.size());
    auto table = request ? m_Tables.find(request->table) : m_Tables.end();
    if (table == m_Tables.end() || m_Owners[request->rowID] != packet.systemAddress)
        return;
    std::erase_if(table->second.rows, [&](const Table::Row& row) { return row.id == request->rowID; });
    m_Owners.erase(request->rowID);
}

void TestMasterServer::Query(const Packet& packet)
{
    std::optional<netkit::QueryRequest> request = netkit::ReadQuery(packet.data.data(), packet.data.size());
    if (!request)
        return;
    if (request->password != m_Password)
        Send(netkit::WriteTableRefusal(netkit::kTableIncorrectPassword, request->table), packet.systemAddress);
    else if (const Table* table = FindTable(request->table))
        Send(netkit::WriteQueryReply(*table), packet.systemAddress);
    else
        Send(netkit::WriteTableRefusal(netkit::kTableUnknown, request->table), packet.systemAddress);
}
