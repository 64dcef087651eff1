#include "Runtime/Network/PingTime.h"
#include "Runtime/Network/tests/NetworkTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <cstdlib>
#include <fstream>
#include <sched.h>

// Pings run in a network namespace of this test's own, where the ping group range lets datagram
// ICMP sockets open and a drop rule makes 127.0.0.2 silent.
namespace
{
    std::string s_NamespaceError;

    class PingTests : public NetworkTest
    {
    protected:
        static void SetUpTestSuite()
        {
            if (::unshare(CLONE_NEWNET) != 0)
            {
                s_NamespaceError = "no network namespace";
                return;
            }
            std::ofstream("/proc/sys/net/ipv4/ping_group_range") << "0 2147483647";
            const char* steps[] = {
                "ip link set lo up",
                "echo 'table ip quiet { chain input { type filter hook input priority 0; ip daddr 127.0.0.2 icmp "
                "type echo-request drop; }; }' | nft -f -",
            };
            for (const char* step : steps)
                if (std::system((std::string(step) + " >/dev/null 2>&1").c_str()) != 0)
                    s_NamespaceError = step;
        }
        void SetUp() override
        {
            if (!s_NamespaceError.empty())
                GTEST_SKIP() << s_NamespaceError;
            NetworkTest::SetUp();
        }
    };
}

TEST_F(PingTests, QueuedPingsRunOneAfterAnotherToTheirResult)
{
    struct Case
    {
        const char* ip;
        bool done;
        bool answered;
    };
    // The silent address holds the worker for its second; the pings behind it wait their turn.
    const Case cases[] = {
        { "127.0.0.2", true, false },
        { "", false, false },
        { "127.0.0.1", true, true },
    };
    NetworkManager& network = Make();
    LogCapture log;
    std::vector<PingTime*> pings;
    for (const Case& c : cases)
    {
        pings.push_back(PingTime::Create(c.ip));
        network.QueuePing(*pings.back());
    }
    PingTime& last = *pings.back();
    ASSERT_TRUE(RunUntil([&] { return last.GetIsDone(); }));
    for (size_t i = 0; i < pings.size(); ++i)
    {
        SCOPED_TRACE(cases[i].ip);
        EXPECT_EQ(pings[i]->GetIsDone(), cases[i].done);
        EXPECT_EQ(pings[i]->GetIP(), cases[i].ip);
        if (cases[i].answered)
        {
            EXPECT_GE(pings[i]->GetTime(), 0);
            EXPECT_LT(pings[i]->GetTime(), 1000);
        }
        else
            EXPECT_EQ(pings[i]->GetTime(), -1);
        pings[i]->Release();
    }
    EXPECT_TRUE(log.Contains("No IP present in PingTime structure."));
}

TEST_F(PingTests, APingOutlivesTheScriptThatLetsGoOfIt)
{
    // The script's reference goes before the worker's: the worker still ends the ping alone, and a
    // ping queued behind it still runs.
    NetworkManager& network = Make();
    PingTime* abandoned = PingTime::Create("127.0.0.2");
    network.QueuePing(*abandoned);
    abandoned->Release();
    PingTime* next = PingTime::Create("127.0.0.1");
    network.QueuePing(*next);
    ASSERT_TRUE(RunUntil([&] { return next->GetIsDone(); }));
    EXPECT_GE(next->GetTime(), 0);
    next->Release();
}
