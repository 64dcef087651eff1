#include "Runtime/Network/tests/servers/TestConnectionTester.h"
#include "Runtime/Network/tests/servers/TestMasterServer.h"
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <poll.h>
#include <unistd.h>

// "master", or "tester [address second-address]": prints the port it serves on, then serves until
// its standard input closes.
int main(int argc, char** argv)
{
    std::function<void()> poll;
    uint16_t port = 0;
    std::unique_ptr<TestMasterServer> master;
    std::unique_ptr<TestConnectionTester> tester;
    if (argc == 2 && std::strcmp(argv[1], "master") == 0)
    {
        master = std::make_unique<TestMasterServer>();
        port = master->Port();
        poll = [&] { master->Poll(); };
    }
    else if ((argc == 2 || argc == 4) && std::strcmp(argv[1], "tester") == 0)
    {
        tester = argc == 4 ? std::make_unique<TestConnectionTester>(argv[2], argv[3])
                           : std::make_unique<TestConnectionTester>();
        port = tester->IsRunning() ? tester->Port() : 0;
        poll = [&] { tester->Poll(); };
    }
    if (port == 0)
    {
        std::fprintf(stderr, "usage: %s master | tester [address second-address]\n", argv[0]);
        return 1;
    }
    std::printf("%u\n", unsigned(port));
    std::fflush(stdout);
    for (;;)
    {
        pollfd input { STDIN_FILENO, POLLIN, 0 };
        if (::poll(&input, 1, 1) > 0)
        {
            char byte;
            if (::read(STDIN_FILENO, &byte, 1) <= 0)
                break;
        }
        poll();
    }
    return 0;
}
