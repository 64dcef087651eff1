#pragma once
#include "Platform/NetKit/NetKit.h"
#include <map>
#include <string>
#include <vector>

// A relay proxy: a server registers with it (136) and is answered with the port it relays on;
// a client asks for a registered server (132) and from then on what it wraps for the server (133)
// reaches that server wrapped with the client's address (135), and what the server wraps for one
// of its relayed clients (134) reaches that client as it is. A client's going is told to its
// server as a relayed disconnection.
class TestRelayProxy
{
public:
    TestRelayProxy();
    uint16_t Port() const { return m_Peer.GetInternalID().port; }
    std::string GetGUID() const { return m_Peer.GetMyGUID().ToString(); }
    void Poll();

private:
    void Register(const netkit::Packet& packet);
    void SetUp(const netkit::Packet& packet);
    void ToServer(netkit::SystemAddress client, const uint8_t* data, size_t length);
    void ToClient(const netkit::Packet& packet);
    void Send(const std::vector<uint8_t>& bytes, netkit::SystemAddress to);

    netkit::Peer m_Peer;
    std::vector<netkit::SystemAddress> m_Servers;
    std::map<netkit::SystemAddress, netkit::SystemAddress> m_ServerOfClient;
};
