/*
 * Measures a round trip with one ICMP echo and hands the result over through a reference-counted
 * record. PingRoutine resets the record, Echo copies the address out, does the blocking socket
 * work without holding the lock and stores the outcome, then the routine drops its reference. The
 * accessors lock one field at a time, so the order of the writes matters to a reader that polls
 * from another thread.
 */
#include "Runtime/Network/PingTime.h"
#include "Platform/NetKit/NetKit.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

PingTime* PingTime::Create(const std::string& ip) { return new PingTime(ip); }

// Relaxed order is enough, since a caller can add a reference only while the record is already
// kept alive by another.
void PingTime::Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }

void PingTime::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // Acquire-release makes the other holders' writes visible before the delete.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

std::string PingTime::GetIP() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_IP;
}

int PingTime::GetTime() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Time;
}

void PingTime::SetTime(int milliseconds)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Time = milliseconds;
}

bool PingTime::GetIsDone() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_IsDone;
}

void PingTime::SetIsDone(bool done)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_IsDone = done;
}

namespace
{
    constexpr size_t kEchoLength = 64;

    // Runs one echo; false when it ends without a result.
    bool Echo(PingTime& ping)
    {
        const std::string ip = ping.GetIP();
        if (ip.empty())
        {
            ErrorStringAt("No IP present in PingTime structure.", __FILE__, __LINE__);
            return false;
        }
        // A datagram ICMP socket needs no privilege where the system's ping group range allows it.
        const int socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
        if (socket < 0)
        {
            std::perror("Ping: Error creating socket");
            return false;
        }
        timeval timeout { 1, 0 };
        if (setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
        {
            std::perror("Ping: Error setting socket options");
            ::close(socket);
            return false;
        }
        sockaddr_in remote {};
        remote.sin_family = AF_INET;
        // inet_pton takes a dotted IPv4 address only; a host name returns 0 and ends the ping
        // here.
        if (inet_pton(AF_INET, ip.c_str(), &remote.sin_addr) != 1 ||
            connect(socket, reinterpret_cast<const sockaddr*>(&remote), sizeof(remote)) != 0)
        {
            std::perror("Ping: Error during connect");
            ::close(socket);
            return false;
        }
        // Type 8, code 0 is an echo request. The checksum bytes must still be zero when the sum is
        // taken over the whole packet, so it is copied in afterwards.
        uint8_t request[kEchoLength] = { 8, 0 };
        std::memset(request + 8, 'X', kEchoLength - 9);
        const uint16_t checksum = InternetChecksum(request, sizeof(request));
        std::memcpy(request + 2, &checksum, sizeof(checksum));

        const uint64_t sent = netkit::Peer::GetTime();
        if (send(socket, request, sizeof(request), 0) < ssize_t(sizeof(request)))
        {
            std::perror("Ping: Error sending ICMP packet");
            ::close(socket);
            return false;
        }
        uint8_t reply[kEchoLength];
        const ssize_t received = recv(socket, reply, sizeof(reply), 0);
        int result = -1;
        if (received < 0)
            std::perror("Ping: Error receiving ICMP packet response. Possibly a timeout.");
        else if (received == 0)
        {
            LogStringAt("Ping: Nothing to receive", __FILE__, __LINE__);
            ::close(socket);
            return false;
        }
        else
            result = int(netkit::Peer::GetTime() - sent);
        if (::close(socket) != 0)
            std::perror("Ping: Error closing socket");
        // The time goes in before the flag: a reader that sees done then finds the result, which
        // is -1 after a receive error such as the timeout.
        ping.SetTime(result);
        ping.SetIsDone(true);
        return true;
    }
}

void PingRoutine(PingTime* ping)
{
    ping->SetTime(-1);
    ping->SetIsDone(false);
    Echo(*ping);
    // This may free the record, so ping must not be used after it.
    ping->Release();
}
