#pragma once
#include "Platform/NetKit/NetKit.h"
#include "Platform/NetKit/TableStore.h"
#include <map>
#include <string>
#include <vector>

// A master server on 127.0.0.1: a table store keeping one table per game type, whose rows are the
// hosts that registered. A row keeps four columns of the store's own before the host's cells ("Row
// ID", "Last update", "System address", "Update mode") and the registering peer's GUID after them.
// A host may replace or remove only the rows it made itself.
class TestMasterServer
{
public:
    explicit TestMasterServer(int maxConnections = 8);
    uint16_t Port() const { return m_Peer.GetInternalID().port; }
    // Answers what arrived.
    void Poll();
    netkit::Peer& GetPeer() { return m_Peer; }
    // Another table's rows, to answer queries of that game type with.
    void SetTable(const std::string& gameType, netkit::Table table) { m_Tables[gameType] = std::move(table); }
    const netkit::Table* FindTable(const std::string& gameType) const;
    void SetPassword(const std::string& password) { m_Password = password; }
    // The identifier of every message that arrived, in order.
    std::vector<uint8_t> kinds;

private:
    void UpdateRow(const netkit::Packet& packet);
    void RemoveRow(const netkit::Packet& packet);
    void Query(const netkit::Packet& packet);
    void Send(const std::vector<uint8_t>& bytes, netkit::SystemAddress to);

    netkit::Peer m_Peer;
    netkit::TableStoreServer m_Store;
    std::map<std::string, netkit::Table> m_Tables;
    std::map<uint32_t, netkit::SystemAddress> m_Owners;
    uint32_t m_NextRowID = 1;
    std::string m_Password;
};
