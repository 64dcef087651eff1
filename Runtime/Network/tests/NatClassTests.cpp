#include <gtest/gtest.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// RFC 3489's classes in network namespaces: a client behind a router, the test tester on the far
// side with two addresses, and the router translating as nftables is told.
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

    // The tester runs while its input is open.
    class TesterProcess
    {
    public:
        explicit TesterProcess(const NatTopology& topology)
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
            const std::string command = topology.InTester(std::string(NETWORK_TEST_SERVER) + " tester " +
                                                          kTesterAddress + " " + kSecondAddress);
            const char* argv[] = { "/bin/sh", "-c", command.c_str(), nullptr };
            if (posix_spawn(&m_Pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
                m_Pid = -1;
            posix_spawn_file_actions_destroy(&actions);
            ::close(input[0]);
            ::close(output[1]);
            m_Input = input[1];
            if (FILE* out = ::fdopen(output[0], "r"))
            {
                if (std::fscanf(out, "%d", &m_Port) != 1)
                    m_Port = 0;
                std::fclose(out);
            }
        }
        ~TesterProcess()
        {
            if (m_Input >= 0)
                ::close(m_Input);
            if (m_Pid > 0)
                ::waitpid(m_Pid, nullptr, 0);
        }
        int Port() const { return m_Port; }

    private:
        pid_t m_Pid = -1;
        int m_Input = -1;
        int m_Port = 0;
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
        TesterProcess tester(topology);
        ASSERT_NE(tester.Port(), 0);
        const std::string type = Output(topology.InClient(std::string(NETWORK_TEST_SERVER) + " nat-type " +
                                                          kTesterAddress + " " + std::to_string(tester.Port())));
        EXPECT_EQ(type, std::to_string(c.type));
    }
}
