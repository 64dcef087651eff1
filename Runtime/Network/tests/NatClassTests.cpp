#include <gtest/gtest.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// RFC 3489's classes in network namespaces, told apart by the test tester and punched through by
// way of the test facilitator, behind routers that translate as nftables is told.
namespace
{
    const std::string kTesterAddress = "198.51.100.1";
    const std::string kSecondAddress = "198.51.100.2";

    int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

    std::string Output(const std::string& command)
    {
        std::string text;
        if (FILE* pipe = ::popen(command.c_str(), "r"))
        {
            std::array<char, 128> buffer;
            while (std::fgets(buffer.data(), int(buffer.size()), pipe))
                text += buffer.data();
            ::pclose(pipe);
        }
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }

    // Three namespaces joined by two veth pairs; removed again when it goes.
    class NatTopology
    {
    public:
        explicit NatTopology(const std::string& rules)
        {
            const std::string id = std::to_string(::getpid());
            m_Tester = "zr" + id + "t";
            m_Router = "zr" + id + "r";
            m_Client = "zr" + id + "c";
            const std::string t = "ip netns exec " + m_Tester + " ";
            const std::string r = "ip netns exec " + m_Router + " ";
            const std::string c = "ip netns exec " + m_Client + " ";
            const std::string steps[] = {
                "ip netns add " + m_Tester,
                "ip netns add " + m_Router,
                "ip netns add " + m_Client,
                r + "ip link add pub type veth peer name pub netns " + m_Tester,
                r + "ip link add lan type veth peer name lan netns " + m_Client,
                t + "ip addr add " + kTesterAddress + "/24 dev pub",
                t + "ip addr add " + kSecondAddress + "/24 dev pub",
                r + "ip addr add 198.51.100.254/24 dev pub",
                r + "ip addr add 198.51.100.50/24 dev pub",
                r + "ip addr add 10.0.0.1/24 dev lan",
                c + "ip addr add 10.0.0.2/24 dev lan",
                t + "ip link set lo up",
                r + "ip link set lo up",
                c + "ip link set lo up",
                t + "ip link set pub up",
                r + "ip link set pub up",
                r + "ip link set lan up",
                c + "ip link set lan up",
                t + "ip route add 10.0.0.0/24 via 198.51.100.254",
                c + "ip route add default via 10.0.0.1",
                r + "sysctl -w net.ipv4.ip_forward=1",
            };
            for (const std::string& step : steps)
                if (Run(step) != 0)
                {
                    m_Error = step;
                    return;
                }
            if (!rules.empty() && Run("echo '" + rules + "' | " + r + "nft -f -") != 0)
                m_Error = "nft: " + rules;
        }
        ~NatTopology()
        {
            for (const std::string& name : { m_Tester, m_Router, m_Client })
                Run("ip netns del " + name);
        }
        const std::string& Error() const { return m_Error; }
        std::string InTester(const std::string& command) const { return "ip netns exec " + m_Tester + " " + command; }
        std::string InClient(const std::string& command) const { return "ip netns exec " + m_Client + " " + command; }

    private:
        std::string m_Tester, m_Router, m_Client, m_Error;
    };

    // A facilitator on the public side and two peers, each behind a router of its own that
    // translates as nftables is told; the public side routes between the two routers.
    class PunchTopology
    {
    public:
        explicit PunchTopology(const std::string& rules)
        {
            const std::string id = std::to_string(::getpid());
            for (const char* role : { "p", "a", "b", "h", "c" })
                m_Names.push_back("zr" + id + role);
            const std::string p = In(0), a = In(1), b = In(2), h = In(3), c = In(4);
            std::vector<std::string> steps;
            for (const std::string& name : m_Names)
                steps.push_back("ip netns add " + name);
            steps.insert(steps.end(), {
                                          a + "ip link add pub type veth peer name pa netns " + m_Names[0],
                                          b + "ip link add pub type veth peer name pb netns " + m_Names[0],
                                          a + "ip link add lan type veth peer name lan netns " + m_Names[3],
                                          b + "ip link add lan type veth peer name lan netns " + m_Names[4],
                                          p + "ip addr add 198.51.100.1/24 dev pa",
                                          p + "ip addr add 203.0.113.1/24 dev pb",
                                          a + "ip addr add 198.51.100.254/24 dev pub",
                                          b + "ip addr add 203.0.113.254/24 dev pub",
                                          a + "ip addr add 10.0.1.1/24 dev lan",
                                          b + "ip addr add 10.0.2.1/24 dev lan",
                                          h + "ip addr add 10.0.1.2/24 dev lan",
                                          c + "ip addr add 10.0.2.2/24 dev lan",
                                      });
            for (const std::string& in : { p, a, b, h, c })
                steps.push_back(in + "ip link set lo up");
            steps.insert(steps.end(), {
                                          p + "ip link set pa up",
                                          p + "ip link set pb up",
                                          a + "ip link set pub up",
                                          b + "ip link set pub up",
                                          a + "ip link set lan up",
                                          b + "ip link set lan up",
                                          h + "ip link set lan up",
                                          c + "ip link set lan up",
                                          a + "ip route add default via 198.51.100.1",
                                          b + "ip route add default via 203.0.113.1",
                                          h + "ip route add default via 10.0.1.1",
                                          c + "ip route add default via 10.0.2.1",
                                          p + "sysctl -w net.ipv4.ip_forward=1",
                                          a + "sysctl -w net.ipv4.ip_forward=1",
                                          b + "sysctl -w net.ipv4.ip_forward=1",
                                      });
            for (const std::string& router : { a, b })
                steps.push_back("echo '" + rules + "' | " + router + "nft -f -");
            for (const std::string& step : steps)
                if (Run(step) != 0)
                {
                    m_Error = step;
                    return;
                }
        }
        ~PunchTopology()
        {
            for (const std::string& name : m_Names)
                Run("ip netns del " + name);
        }
        const std::string& Error() const { return m_Error; }
        std::string InPublic(const std::string& command) const { return In(0) + command; }
        std::string InHost(const std::string& command) const { return In(3) + command; }
        std::string InClient(const std::string& command) const { return In(4) + command; }

    private:
        std::string In(size_t index) const { return "ip netns exec " + m_Names[index] + " "; }

        std::vector<std::string> m_Names;
        std::string m_Error;
    };

    // A program that prints a line once it serves, and serves while its input is open.
    class ServerProcess
    {
    public:
        explicit ServerProcess(const std::string& command)
        {
            int input[2], output[2];
            if (::pipe(input) != 0 || ::pipe(output) != 0)
                return;
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
            posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
            posix_spawn_file_actions_addclose(&actions, input[1]);
            posix_spawn_file_actions_addclose(&actions, output[0]);
            const char* argv[] = { "/bin/sh", "-c", command.c_str(), nullptr };
            if (posix_spawn(&m_Pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
                m_Pid = -1;
            posix_spawn_file_actions_destroy(&actions);
            ::close(input[0]);
            ::close(output[1]);
            m_Input = input[1];
            if (FILE* out = ::fdopen(output[0], "r"))
            {
                std::array<char, 64> line {};
                if (std::fgets(line.data(), int(line.size()), out))
                    m_Line = std::string(line.data(), std::strcspn(line.data(), "\r\n"));
                std::fclose(out);
            }
        }
        ~ServerProcess()
        {
            if (m_Input >= 0)
                ::close(m_Input);
            if (m_Pid > 0)
                ::waitpid(m_Pid, nullptr, 0);
        }
        const std::string& Line() const { return m_Line; }

    private:
        pid_t m_Pid = -1;
        int m_Input = -1;
        std::string m_Line;
    };

    bool NamespacesWork()
    {
        const std::string probe = "zr" + std::to_string(::getpid()) + "p";
        const bool works = Run("ip netns add " + probe) == 0 && Run("nft --version") == 0;
        Run("ip netns del " + probe);
        return works;
    }
}

TEST(NatClassTests, EachTranslationIsClassifiedAsRfc3489Says)
{
    if (::geteuid() != 0 || !NamespacesWork())
        GTEST_SKIP() << "needs root, ip netns and nft";
    struct Case
    {
        const char* name;
        std::string rules;
        int type;
    };
    const Case cases[] = {
        { "no NAT", "", 0 },
        { "full cone",
          "table ip nat { chain pre { type nat hook prerouting priority dstnat; ip daddr 198.51.100.50 dnat to "
          "10.0.0.2; }; chain post { type nat hook postrouting priority srcnat; ip saddr 10.0.0.2 snat to "
          "198.51.100.50; }; }",
          1 },
        // The full cone's map, with a filter that lets in only addresses the client has sent to.
        { "address-restricted cone",
          "table ip nat { chain pre { type nat hook prerouting priority dstnat; ip daddr 198.51.100.50 dnat to "
          "10.0.0.2; }; chain post { type nat hook postrouting priority srcnat; ip saddr 10.0.0.2 snat to "
          "198.51.100.50; }; }; table ip filter { set contacted { type ipv4_addr; flags dynamic, timeout; "
          "timeout 60s; }; chain forward { type filter hook forward priority filter; ip saddr 10.0.0.2 update "
          "@contacted { ip daddr }; ip daddr 10.0.0.2 ip saddr != @contacted drop; }; }",
          2 },
        { "port-restricted cone",
          "table ip nat { chain post { type nat hook postrouting priority srcnat; oifname \"pub\" masquerade; }; }",
          3 },
        { "symmetric",
          "table ip nat { chain post { type nat hook postrouting priority srcnat; oifname \"pub\" masquerade "
          "fully-random; }; }",
          4 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NatTopology topology(c.rules);
        ASSERT_EQ(topology.Error(), "");
        ServerProcess tester(
            topology.InTester(std::string(NETWORK_TEST_SERVER) + " tester " + kTesterAddress + " " + kSecondAddress));
        ASSERT_NE(tester.Line(), "");
        const std::string type = Output(
            topology.InClient(std::string(NETWORK_TEST_SERVER) + " nat-type " + kTesterAddress + " " + tester.Line()));
        EXPECT_EQ(type, std::to_string(c.type));
    }
}

TEST(NatClassTests, PunchesWorkBetweenConesAndFailBetweenSymmetricNats)
{
    if (::geteuid() != 0 || !NamespacesWork())
        GTEST_SKIP() << "needs root, ip netns and nft";
    struct Case
    {
        const char* name;
        const char* rules;
        const char* outcome;
    };
    const Case cases[] = {
        { "port-restricted cones",
          "table ip nat { chain post { type nat hook postrouting priority srcnat; oifname \"pub\" masquerade; }; }",
          "connected" },
        { "symmetric NATs",
          "table ip nat { chain post { type nat hook postrouting priority srcnat; oifname \"pub\" masquerade "
          "fully-random; }; }",
          "73" },
    };
    const std::string program = NETWORK_TEST_SERVER;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PunchTopology topology(c.rules);
        ASSERT_EQ(topology.Error(), "");
        ServerProcess facilitator(topology.InPublic(program + " facilitator"));
        ASSERT_NE(facilitator.Line(), "");
        ServerProcess host(topology.InHost(program + " punch-host 198.51.100.1 " + facilitator.Line()));
        ASSERT_NE(host.Line(), "");
        EXPECT_EQ(Output(topology.InClient(program + " punch " + host.Line() + " 203.0.113.1 " + facilitator.Line())),
                  c.outcome);
    }
}
