#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// One ICMP echo shared by a script's ping and the network manager's ping worker: whichever lets go
// last frees it. The time is the round trip in milliseconds, -1 while unknown or when no answer
// came within a second; done tells a finished ping. Every field is read and written under the lock.
class PingTime
{
public:
    // A record with one reference.
    static PingTime* Create(const std::string& ip);
    void Retain();
    // Frees the record at the last reference.
    void Release();

    std::string GetIP() const;
    int GetTime() const;
    void SetTime(int milliseconds);
    bool GetIsDone() const;
    void SetIsDone(bool done);

private:
    explicit PingTime(const std::string& ip) : m_IP(ip) {}

    int m_Time = -1;
    bool m_IsDone = false;
    std::string m_IP;
    mutable std::recursive_mutex m_Lock;
    std::atomic<int> m_RefCount { 1 };
};

// The worker's body: sends one echo request to the record's address and waits a second for the
// reply; releases its reference when it finishes.
void PingRoutine(PingTime* ping);
