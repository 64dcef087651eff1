#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "Platform/NetKit/NetKit.h"

// The device's own IPv4 addresses and the Internet checksum of ICMP messages.

// Slots of the local address list: zero-terminated dotted IPv4 texts of 16 bytes each.
constexpr int kMaxLocalAddresses = 10;
constexpr size_t kLocalAddressLength = 16;

// Fills the 160-byte buffer with the IPv4 addresses of the interfaces that are up, in the system's
// order, 127.0.0.1 left out, at most ten; returns how many leading slots hold one.
int GetLocalAddresses(char (&addresses)[kMaxLocalAddresses][kLocalAddressLength]);
// False for 127.0.0.1 and for the hosts of the private and link-local blocks (10/8, 169.254/16,
// 172.16/12, 192.168/16; their network and broadcast addresses count as public). Network byte order.
bool IsPublicAddress(uint32_t address);
// Whether any local address is public.
bool HasPublicAddress();
// The address by which this device reaches the Internet: a UDP socket connected (nothing is sent)
// to the public address of the setting on port 80 tells it; failing that the first local address,
// else "0.0.0.0".
std::string GetLocalIP();
// The public IPv4 address GetLocalIP connects to; "8.8.8.8" unless set.
void SetLocalIPProbeAddress(const std::string& address);
// RFC 1071's checksum of the bytes as the machine stores them: stored back in machine order it
// gives the checksum bytes of the message in network order.
uint16_t InternetChecksum(const void* data, size_t length);
// Gives an address whose IPv4 part is 0 the first IPv4 address of the host name, keeping its port;
// when the name does not resolve, reports the error and leaves the address unset. An address that
// is set is left alone. Whether the address is set afterwards.
bool ResolveAddress(netkit::SystemAddress& address, const std::string& host, const char* error);
