#pragma once
#include "Platform/NetKit/NatTypeDetection.h"
#include "Platform/NetKit/NetKit.h"
#include <functional>

class NetworkManager;

// Tells whether this peer can be reached from the Internet and what kind of NAT it sits behind,
// by asking a connection tester over a peer of its own. A test runs for at most 60 seconds; an
// error the tester's answers caused stands for 60 seconds after the test began.
class ConnectionTester
{
public:
    enum Status
    {
        kError = -2,
        kUndetermined = -1,
        kPublicIPIsConnectable = 2,
        kPublicIPPortBlocked = 3,
        kPublicIPNoServerStarted = 4,
        kLimitedNATPunchthroughPortRestricted = 5,
        kLimitedNATPunchthroughSymmetric = 6,
        kNATPunchthroughFullCone = 7,
        kNATPunchthroughAddressRestrictedCone = 8,
    };
    enum State
    {
        kIdle = 0,
        kNatTestRunning = 1,
        kPublicAddressTestRunning = 2,
    };
    static constexpr int kTimeoutSeconds = 60;

    // The clock gives wall-clock seconds.
    ConnectionTester(NetworkManager& manager, netkit::SystemAddress address, std::function<double()> clock);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    int StartTest(bool natTest);
    // Once a frame: handles the tester's answers; the status, or -2 once a test timed out.
    int Update();
    void SetStatus(int status);
    void SetAddress(netkit::SystemAddress address);
    int GetStatus() const { return m_Status; }
    int GetState() const { return m_State; }
    // The status a NAT type byte gives; -2 for a byte that is none.
    static int StatusOfNatType(int type);

private:
    void RequestTest();

    NetworkManager& m_Manager;
    int m_Status = kUndetermined;
    int m_State = kIdle;
    netkit::Peer m_Peer;
    netkit::NatTypeDetectionClient m_NatTypeDetection;
    netkit::SystemAddress m_Address;
    double m_StartTime = 0;
    std::function<double()> m_Clock;
};
