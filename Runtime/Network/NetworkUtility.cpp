#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>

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
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        const in_addr& address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if (!inet_ntop(AF_INET, &address, addresses[count], kLocalAddressLength))
        {
            LogStringAt(std::string(entry->ifa_name) + ": inet_ntop failed!\n", __FILE__, __LINE__);
            continue;
        }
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

uint16_t InternetChecksum(const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t sum = 0;
    for (; length > 1; bytes += 2, length -= 2)
    {
        uint16_t word;
        std::memcpy(&word, bytes, 2);
        sum += word;
    }
    if (length == 1)
    {
        uint16_t last = 0;
        std::memcpy(&last, bytes, 1);
        sum += last;
    }
    while (sum >> 16)
        sum = (sum & 0xFFFFu) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}
