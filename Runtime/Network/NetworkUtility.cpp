/*
 * Finds this device's IPv4 addresses, tells public from private ones, computes the Internet
 * checksum and resolves host names. GetLocalIP has the system pick a route through a connected UDP
 * socket and falls back on GetLocalAddresses, which HasPublicAddress uses too. Binary addresses
 * are passed in network byte order; IsPublicAddress converts them for its comparison.
 */
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <netdb.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    // Must be a dotted IPv4 text: inet_pton resolves no names, so a host name here sends
    // GetLocalIP to its fallback.
    std::string s_LocalIPProbeAddress = "8.8.8.8";
}

void SetLocalIPProbeAddress(const std::string& address) { s_LocalIPProbeAddress = address; }

std::string GetLocalIP()
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket < 0)
    {
        std::perror("GetLocalIP: Error setting socket");
        return "0.0.0.0";
    }
    sockaddr_in remote {};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(80);
    sockaddr_in local {};
    socklen_t length = sizeof(local);
    char text[INET_ADDRSTRLEN] = "0.0.0.0";
    // Connecting a datagram socket just fixes the peer and makes the system choose a route;
    // getsockname then tells the local address of that route. A failure at any step goes on to the
    // address list below.
    if (inet_pton(AF_INET, s_LocalIPProbeAddress.c_str(), &remote.sin_addr) != 1 ||
        connect(socket, reinterpret_cast<const sockaddr*>(&remote), sizeof(remote)) != 0)
        std::perror("GetLocalIP: Error during connect");
    else if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        std::perror("GetLocalIP: Error using getsockname");
    else if (inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text)))
    {
        close(socket);
        return text;
    }
    char addresses[kMaxLocalAddresses][kLocalAddressLength];
    const int count = GetLocalAddresses(addresses);
    close(socket);
    return count > 0 ? addresses[0] : "0.0.0.0";
}

int GetLocalAddresses(char (&addresses)[kMaxLocalAddresses][kLocalAddressLength])
{
    std::memset(addresses, 0, sizeof(addresses));
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
    {
        std::perror("Error getting interface addresses");
        return 0;
    }
    int count = 0;
    for (ifaddrs* entry = interfaces; entry && count < kMaxLocalAddresses; entry = entry->ifa_next)
    {
        // An interface can be listed without an address, so null is tested before the family is
        // read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        const in_addr& address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if (!inet_ntop(AF_INET, &address, addresses[count], kLocalAddressLength))
        {
            LogStringAt(std::string(entry->ifa_name) + ": inet_ntop failed!\n", __FILE__, __LINE__);
            continue;
        }
        // Moving count on is what claims the slot. A loopback address is overwritten by the next
        // interface, or remains after the last one, so slots from count on mean nothing.
        if (std::strcmp(addresses[count], "127.0.0.1") != 0)
            ++count;
    }
    freeifaddrs(interfaces);
    return count;
}

bool IsPublicAddress(uint32_t address)
{
    const uint32_t host = ntohl(address);
    struct Block
    {
        uint32_t first, last;
    };
    // Hosts only: each block's network and broadcast addresses are left out.
    static const Block kPrivate[] = {
        { 0x7F000001u, 0x7F000001u }, // 127.0.0.1
        { 0x0A000001u, 0x0AFFFFFEu }, // 10.0.0.1 - 10.255.255.254
        { 0xA9FE0001u, 0xA9FEFFFEu }, // 169.254.0.1 - 169.254.255.254
        { 0xAC100001u, 0xAC1FFFFEu }, // 172.16.0.1 - 172.31.255.254
        { 0xC0A80001u, 0xC0A8FFFEu }, // 192.168.0.1 - 192.168.255.254
    };
    for (const Block& block : kPrivate)
        if (host >= block.first && host <= block.last)
            return false;
    return true;
}

bool HasPublicAddress()
{
    char addresses[kMaxLocalAddresses][kLocalAddressLength];
    const int count = GetLocalAddresses(addresses);
    for (int i = 0; i < count; ++i)
    {
        in_addr address {};
        if (inet_pton(AF_INET, addresses[i], &address) == 1 && IsPublicAddress(address.s_addr))
            return true;
    }
    return false;
}

// The 32-bit sum has room for 65537 words of 0xFFFF, so the data must stay within about 128 KB.
// Empty data gives 0xFFFF.
uint16_t InternetChecksum(const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t sum = 0;
    for (; length > 1; bytes += 2, length -= 2)
    {
        uint16_t word;
        // Copied rather than read through a cast pointer, so the data may have any alignment.
        std::memcpy(&word, bytes, 2);
        sum += word;
    }
    // An odd last byte is summed as if a zero byte followed it in memory, whatever the machine's
    // byte order.
    if (length == 1)
    {
        uint16_t last = 0;
        std::memcpy(&last, bytes, 1);
        sum += last;
    }
    // A fold can carry again, hence the loop: 0x2FFFF becomes 0x10001, then 2, and the result is
    // 0xFFFD.
    while (sum >> 16)
        sum = (sum & 0xFFFFu) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

bool ResolveAddress(netkit::SystemAddress& address, const std::string& host, const char* error)
{
    if (address.binaryAddress != 0)
        return true;
    // The IPv4 family makes the cast to sockaddr_in below valid, and one socket type keeps
    // getaddrinfo from listing an address once per type.
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
    {
        ErrorStringAt(error, __FILE__, __LINE__);
        return false;
    }
    address.binaryAddress = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}
