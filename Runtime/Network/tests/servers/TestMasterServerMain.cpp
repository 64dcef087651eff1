#include "Runtime/Network/tests/servers/TestMasterServer.h"
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <thread>
#include <unistd.h>

// Prints the port it serves on, then serves until its standard input closes.
int main()
{
    TestMasterServer server;
    if (server.Port() == 0)
        return 1;
    std::printf("%u\n", unsigned(server.Port()));
    std::fflush(stdout);
    for (;;)
    {
        pollfd input { STDIN_FILENO, POLLIN, 0 };
        if (::poll(&input, 1, 1) > 0)
        {
            char byte;
            if (::read(STDIN_FILENO, &byte, 1) <= 0)
                return 0;
        }
        server.Poll();
    }
}
