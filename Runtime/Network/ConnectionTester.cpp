/*
 * Runs one reachability test at a time over a peer of its own. StartTest chooses between the NAT
 * test and the public address test and opens the connection; Update takes in the tester's packets,
 * and the accepted connection makes RequestTest send the actual question. A final answer goes
 * through SetStatus, which stores it, returns to idle and shuts the peer down. A timeout takes
 * another path: it leaves the connection and the stored status alone, so that the next StartTest
 * can ask again.
 */
#include "Runtime/Network/ConnectionTester.h"
#include "Platform/NetKit/BitStream.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/LogAssert.h"

using netkit::Packet;

namespace
{
    // First bytes of the two messages that are not netkit's own: the request goes out, the other
    // comes back and ends the test with kPublicIPPortBlocked.
    constexpr uint8_t kTesterRequest = 253;
    constexpr uint8_t kTesterNoReach = 254;
}

ConnectionTester::ConnectionTester(NetworkManager& manager, netkit::SystemAddress address,
                                   std::function<double()> clock)
    : m_Manager(manager), m_Address(address), m_Clock(std::move(clock))
{
    m_Peer.AttachPlugin(m_NatTypeDetection);
}

// The body runs before the members are destroyed, so the peer is shut down while the attached
// detection plugin still exists.
ConnectionTester::~ConnectionTester() { m_Peer.Shutdown(0); }

int ConnectionTester::StatusOfNatType(int type)
{
    switch (type)
    {
    case netkit::kNoNat: return kPublicIPIsConnectable;
    case netkit::kFullCone: return kNATPunchthroughFullCone;
    case netkit::kAddressRestrictedCone: return kNATPunchthroughAddressRestrictedCone;
    case netkit::kPortRestrictedCone: return kLimitedNATPunchthroughPortRestricted;
    case netkit::kSymmetric: return kLimitedNATPunchthroughSymmetric;
    default: return kError;
    }
}

void ConnectionTester::SetAddress(netkit::SystemAddress address) { m_Address = address; }

void ConnectionTester::SetStatus(int status)
{
    m_Status = status;
    // Going idle makes Update return the stored status without looking at further packets.
    m_State = kIdle;
    m_Peer.Shutdown(200);
}

int ConnectionTester::StartTest(bool natTest)
{
    if (m_Status <= kError)
    {
        // A stored error blocks new tests for a while. For a test begun at 100 that failed, a call
        // at 130 returns -2; a call at 161 resets the status and starts over. The call to itself
        // happens only once, because the status is then -1.
        if (m_Status == kError && m_Clock() - m_StartTime > kTimeoutSeconds)
        {
            m_StartTime = m_Clock();
            m_Status = kUndetermined;
            return StartTest(natTest);
        }
        return m_Status;
    }
    if (m_State > kIdle)
        return kUndetermined;
    // This failure and the failed connects below return kError without storing it, so the next
    // call may try again at once.
    if (!m_Peer.IsActive() && !m_Peer.Startup(2, 0))
    {
        EngineError("Failed to initialize network connection before NAT test.");
        return kError;
    }
    m_StartTime = m_Clock();
    if (!HasPublicAddress() || natTest)
    {
        if (m_Peer.IsConnected(m_Address))
        {
            // A timed-out test left the connection up: ask again on it.
            m_State = kNatTestRunning;
            m_Status = kUndetermined;
            RequestTest();
            return kUndetermined;
        }
        NetworkInfo(0, "Connecting to connection tester at %s", m_Address.ToString(true).c_str());
        if (!m_Peer.Connect(m_Address.ToString(false), m_Address.port, nullptr, 0))
        {
            EngineError("Failed to connect to connection tester during NAT test.");
            return kError;
        }
        m_State = kNatTestRunning;
        m_Status = kUndetermined;
        return kUndetermined;
    }
    NetworkInfo(0, "Starting public address connection test.");
    // The public address test sends the tester the manager's local port, so it needs a running
    // server. The result 4 is no error and brings no waiting time: a call after the server has
    // started begins a real test.
    if (!m_Manager.IsServer())
    {
        SetStatus(kPublicIPNoServerStarted);
        return kPublicIPNoServerStarted;
    }
    if (!m_Peer.Connect(m_Address.ToString(false), m_Address.port, nullptr, 0))
    {
        EngineError("Failed to connect the connection tester.");
        return kError;
    }
    m_State = kPublicAddressTestRunning;
    m_Status = kUndetermined;
    return kUndetermined;
}

void ConnectionTester::RequestTest()
{
    // Called once the connection stands, both for a new one and for one the tester reports as
    // already there; m_State tells which question to ask.
    if (m_State == kNatTestRunning)
    {
        NetworkInfo(0, "Starting NAT connection test.");
        m_NatTypeDetection.DetectNatType(m_Peer, m_Address);
        return;
    }
    netkit::BitStream request;
    // Five bytes in all: the message byte and the port as 32 bits.
    request.Write(kTesterRequest);
    request.Write(int32_t(m_Manager.GetLocalPort()));
    m_Peer.Send(request.GetData(), request.GetNumberOfBytesUsed(), netkit::kReliable, 0, m_Address);
    NetworkInfo(0, "Connection Tester requesting test on external IP and port %d", m_Manager.GetLocalPort());
}

int ConnectionTester::Update()
{
    // Only this call returns -2. The stored status stays -1, so the next Update gives -1 and
    // StartTest is not held back by the error pause.
    if (m_State > kIdle && m_Clock() - m_StartTime > kTimeoutSeconds)
    {
        LogStringAt("Timeout during connection test", __FILE__, __LINE__);
        m_State = kIdle;
        return kError;
    }
    if (!m_Peer.IsActive() || m_State == kIdle)
        return m_Status;
    while (std::unique_ptr<Packet> packet = m_Peer.Receive())
    {
        // Only the tester this test asked is heard.
        if (packet->systemAddress != m_Address)
            continue;
        const std::string tester = m_Address.ToString(true);
        switch (packet->data[0])
        {
        case netkit::kConnectionAccepted: RequestTest(); break;
        case netkit::kConnectionAttemptFailed:
            NetworkInfo(0, "Failed to connect to connection tester at %s", tester.c_str());
            SetStatus(kError);
            break;
        case netkit::kAlreadyConnected:
            NetworkInfo(0, "Already connected to connection tester, attempting to trigger new test.");
            RequestTest();
            break;
        case netkit::kNoFreeIncomingConnections:
            NetworkError(0, "The connection tester is not accepting new connections, test finished.");
            SetStatus(kError);
            break;
        case netkit::kDisconnectionNotification:
            NetworkInfo(0, "Disconnected from connection tester.");
            SetStatus(kError);
            break;
        case netkit::kConnectionLost:
            NetworkError(0, "Lost connection to connection tester.");
            SetStatus(kError);
            break;
        case netkit::kConnectionBanned:
            NetworkInfo(0, "The connection tester has banned this connection.");
            SetStatus(kError);
            break;
        case netkit::kNatTypeResult: {
            // The answer must be exactly the message byte and one type byte; the size test also
            // keeps data[1] within the packet.
            const int status = packet->data.size() == 2 ? StatusOfNatType(packet->data[1]) : kError;
            if (status == kError)
                NetworkError(0, "Connection Tester returned invalid NAT type.");
            SetStatus(status);
            break;
        }
        case kTesterNoReach: SetStatus(kPublicIPPortBlocked); break;
        default:
            NetworkInfo(0, "Received invalid message type %d from connection tester at %s", packet->data[0],
                        tester.c_str());
            break;
        }
        // SetStatus may have shut the peer down in the switch; no more packets are taken from it
        // then.
        if (!m_Peer.IsActive())
            break;
    }
    return m_Status;
}
