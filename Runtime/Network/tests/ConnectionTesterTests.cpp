/*
 * Drives the network manager's connection test against testers on the loopback network and checks
 * the status that each answer leads to. TestConnection both starts and polls: with true as its
 * second argument it asks for a new test, with false it reports on the current one, which Finish
 * repeats while frames run. The manager's clock reads the fixture's now, so limits of 60 seconds
 * are passed by changing that field and not by waiting.
 */
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/tests/NetworkTestSupport.h"
#include "Runtime/Network/tests/servers/TestConnectionTester.h"
#include "Runtime/TestSupport/LogCapture.h"

using netkit::Packet;

namespace
{
    // A network manager whose connection test runs on a clock the test moves.
    class ConnectionTesterTests : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            manager = &Make();
            SetManagerInContext(ManagerContext::kNetworkManager, manager);
            manager->SetClock([this] { return now; });
        }
        void TearDown() override
        {
            // The slot is emptied before the base class tears down, so nothing can reach the
            // manager through it from here on.
            SetManagerInContext(ManagerContext::kNetworkManager, nullptr);
            NetworkTest::TearDown();
        }
        // Runs frames until the test's result is final.
        int Finish(bool natTest, std::initializer_list<TestPeer*> peers = {}, TestConnectionTester* tester = nullptr)
        {
            // RunUntil's result is not checked. If it gives up, the status returned is still
            // kUndetermined and the caller's comparison fails.
            int status = manager->TestConnection(natTest, false);
            RunUntil(
                [&] {
                    // This tester shares the test's thread and answers only when polled.
                    if (tester)
                        tester->Poll();
                    status = manager->TestConnection(natTest, false);
                    return status != ConnectionTester::kUndetermined;
                },
                peers);
            return status;
        }

        NetworkManager* manager = nullptr;
        double now = 5000;
    };

    // Takes the NAT type request the kit would otherwise drop.
    struct TakesNatRequests : netkit::PlugIn
    {
        bool TakesMessage(uint8_t id) const override { return id == netkit::kNatTypeRequest; }
    };
}

TEST_F(ConnectionTesterTests, NatTypesGiveTheirStatuses)
{
    // Types 0 to 4 have a status of their own. 5, the first value past them, and 255, the largest
    // a byte holds, both give the error -2.
    const std::pair<int, int> cases[] = { { 0, 2 }, { 1, 7 }, { 2, 8 }, { 3, 5 }, { 4, 6 }, { 5, -2 }, { 255, -2 } };
    for (auto [type, status] : cases)
        EXPECT_EQ(ConnectionTester::StatusOfNatType(type), status) << type;
}

TEST_F(ConnectionTesterTests, TheTestTesterFindsNoNatOnLoopbackAndReachesAServer)
{
    TestConnectionTester tester;
    ASSERT_TRUE(tester.IsRunning());
    manager->SetConnectionTesterAddress(Loopback(tester.Port()));
    EXPECT_EQ(Finish(true, {}, &tester), ConnectionTester::kPublicIPIsConnectable);
    EXPECT_EQ(tester.lastType, netkit::kNoNat);

    if (!HasPublicAddress())
        GTEST_SKIP() << "the public-address test needs a public address";
    // Not a server: nothing to reach, and the tester is not asked.
    EXPECT_EQ(manager->TestConnection(false, true), ConnectionTester::kPublicIPNoServerStarted);
    // A server the tester connects back to.
    ASSERT_EQ(manager->InitializeServer(4, 0), NetworkManager::kNoError);
    now += 1;
    EXPECT_EQ(manager->TestConnection(false, true), ConnectionTester::kUndetermined);
    EXPECT_EQ(Finish(false, {}, &tester), ConnectionTester::kPublicIPIsConnectable);
    // The tester's connection back to the server must not be left behind as a player.
    EXPECT_EQ(manager->GetConnectionCount(), 0);
}

TEST_F(ConnectionTesterTests, AnswersOfAScriptedTesterGiveTheirStatuses)
{
    if (!HasPublicAddress())
        GTEST_SKIP() << "the public-address test needs a public address";
    ASSERT_EQ(manager->InitializeServer(4, 0), NetworkManager::kNoError);
    TestPeer tester(4);
    TakesNatRequests plugin;
    tester.peer.AttachPlugin(plugin);
    manager->SetConnectionTesterAddress(AddressOf(tester));

    // The public-address request names the server's port; the tester cannot reach it.
    EXPECT_EQ(manager->TestConnection(false, true), ConnectionTester::kUndetermined);
    ASSERT_TRUE(RunUntil([&] { return tester.Has(253); }, { &tester }));
    std::unique_ptr<Packet> request = tester.Take(253);
    const uint16_t port = uint16_t(manager->GetLocalPort());
    // The port travels as four bytes, highest first: port 25000, which is 0x61A8, would give 0, 0,
    // 0x61, 0xA8.
    EXPECT_EQ(request->data, (std::vector<uint8_t> { 253, 0, 0, uint8_t(port >> 8), uint8_t(port) }));
    ASSERT_TRUE(tester.Send({ 254 }, request->systemAddress));
    EXPECT_EQ(Finish(false, { &tester }), ConnectionTester::kPublicIPPortBlocked);

    // NAT type answers, the last of which is no type at all.
    struct Case
    {
        uint8_t type;
        int status;
    };
    // The invalid type has to come last, because its error holds off new tests and the steps after
    // the loop build on that.
    for (Case c : { Case { 3, 5 }, Case { 4, 6 }, Case { 9, -2 } })
    {
        SCOPED_TRACE(int(c.type));
        now += 1;
        LogCapture log;
        EXPECT_EQ(manager->TestConnection(true, true), ConnectionTester::kUndetermined);
        ASSERT_TRUE(RunUntil([&] { return tester.Has(netkit::kNatTypeRequest); }, { &tester }));
        request = tester.Take(netkit::kNatTypeRequest);
        ASSERT_TRUE(tester.Send({ netkit::kNatTypeResult, c.type }, request->systemAddress));
        EXPECT_EQ(Finish(true, { &tester }), c.status);
        EXPECT_EQ(log.Contains("Connection Tester returned invalid NAT type."), c.status == -2);
    }

    // The error stands for 60 seconds from the failed test's start, even when forced.
    tester.inbox.clear();
    now += 59;
    EXPECT_EQ(manager->TestConnection(true, true), ConnectionTester::kError);
    // This wait is meant to run out: it gives an unwanted connection time to show up before the
    // next line checks that there is none.
    RunUntil([&] { return tester.Has(netkit::kNewIncomingConnection); }, { &tester });
    EXPECT_FALSE(tester.Has(netkit::kNewIncomingConnection));
    // That makes 61 seconds since the failed test began. The forced call at 59 seconds did not
    // start the wait again, or this one would be refused too.
    now += 2;
    EXPECT_EQ(manager->TestConnection(true, true), ConnectionTester::kUndetermined);
    ASSERT_TRUE(RunUntil([&] { return tester.Has(netkit::kNatTypeRequest); }, { &tester }));

    // A tester that never answers: after 60 seconds the test times out, showing -2 for one frame.
    LogCapture log;
    now += 61;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("Timeout during connection test"));
    // Neither of these calls forces a test. The 61 seconds since this test's start already exceed
    // the time an error stands, so it is gone after one more frame.
    EXPECT_EQ(manager->TestConnection(true, false), ConnectionTester::kError);
    manager->NetworkUpdate();
    EXPECT_EQ(manager->TestConnection(true, false), ConnectionTester::kUndetermined);
}
