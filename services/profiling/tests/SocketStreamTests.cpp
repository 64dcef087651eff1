#include "services/profiling/GLSocketStream.h"
#include "services/tests/ServiceTestEnvironment.h"
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    // A listening socket on a loopback port and the connection it accepts.
    struct Peer
    {
        Peer()
        {
            listener = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t size = sizeof(address);
            bind(listener, reinterpret_cast<sockaddr*>(&address), size);
            listen(listener, 1);
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
            port = ntohs(address.sin_port);
        }
        ~Peer()
        {
            if (connection >= 0)
                close(connection);
            close(listener);
        }
        void Accept() { connection = accept(listener, nullptr, nullptr); }
        int listener = -1, connection = -1, port = 0;
    };

    struct Events
    {
        int connected = 0, readable = 0, writable = 0;
    };

    void OnConnected(GLSocketStream*, int always0, void* parameter)
    {
        EXPECT_EQ(always0, 0);
        ++static_cast<Events*>(parameter)->connected;
    }
    void OnReadable(GLSocketStream*, int, void* parameter) { ++static_cast<Events*>(parameter)->readable; }
    void OnWritable(GLSocketStream*, int, void* parameter) { ++static_cast<Events*>(parameter)->writable; }

    bool RunLoopUntil(const std::function<bool()>& done) { return quellon::GetServiceRunLoop().RunUntil(done, 5); }

    TEST(SocketStream, AWriteBeforeTheStreamHasSpaceWaitsRegisteredForItsCallback)
    {
        Peer peer;
        Events events;
        GLSocketStream stream;
        ASSERT_EQ(stream.connectToServer("127.0.0.1", peer.port, &OnConnected, &events), 0);
        peer.Accept();
        ASSERT_TRUE(RunLoopUntil([&] { return events.connected == 1; }));
        const uint8_t first[4] = { 1, 2, 3, 4 }, second[2] = { 9, 9 };
        stream.setWriteCallback(&OnWritable, &events);
        EXPECT_EQ(stream.write(first, 4), -1);
        EXPECT_EQ(stream.getError(), GLSocketStream::kWouldBlock);
        ASSERT_TRUE(RunLoopUntil([&] { return events.writable == 1; }));
        // Another buffer while the first is registered continues the first.
        EXPECT_EQ(stream.write(second, 2), 4);
        uint8_t received[8] = {};
        ASSERT_EQ(recv(peer.connection, received, sizeof(received), 0), 4);
        EXPECT_EQ(std::vector<uint8_t>(received, received + 4), std::vector<uint8_t>(first, first + 4));
        // The finished transfer took its callback with it.
        quellon::GetServiceRunLoop().RunUntil([] { return false; }, 0.1);
        EXPECT_EQ(events.writable, 1);
    }

    TEST(SocketStream, ReadsGatherTheReservedLengthAndTheEndDropsTheReadCallback)
    {
        Peer peer;
        Events events;
        GLSocketStream stream;
        ASSERT_EQ(stream.connectToServer("127.0.0.1", peer.port, &OnConnected, &events), 0);
        peer.Accept();
        ASSERT_TRUE(RunLoopUntil([&] { return events.connected == 1; }));
        uint8_t buffer[6] = {};
        stream.setReadCallback(&OnReadable, &events);
        EXPECT_EQ(stream.read(buffer, 6), -1) << "nothing announced yet";
        EXPECT_EQ(stream.getError(), GLSocketStream::kWouldBlock);
        send(peer.connection, "ab", 2, 0);
        ASSERT_TRUE(RunLoopUntil([&] { return events.readable == 1; }));
        EXPECT_EQ(stream.read(nullptr, 0), 2) << "the registered buffer is read into";
        send(peer.connection, "cdef", 4, 0);
        ASSERT_TRUE(RunLoopUntil([&] { return events.readable == 2; }));
        EXPECT_EQ(stream.read(nullptr, 0), 4);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), "abcdef");
        // A new read, then the peer closes: the end drops the read callback.
        uint8_t more[4] = {};
        stream.setReadCallback(&OnReadable, &events);
        EXPECT_EQ(stream.read(more, 4), -1);
        close(peer.connection);
        peer.connection = -1;
        ASSERT_TRUE(RunLoopUntil([&] { return events.readable == 3; }));
        EXPECT_EQ(stream.read(more, 4), 0);
        quellon::GetServiceRunLoop().RunUntil([] { return false; }, 0.1);
        EXPECT_EQ(events.readable, 3);
        stream.close();
        EXPECT_EQ(stream.getError(), 0);
    }

    TEST(SocketStream, AnEmptyHostConnectsNothingAndARefusalIsAnError)
    {
        Events events;
        GLSocketStream stream;
        EXPECT_EQ(stream.connectToServer("", 80, &OnConnected, &events), 0);
        quellon::GetServiceRunLoop().RunUntil([] { return false; }, 0.05);
        EXPECT_EQ(events.connected, 0);
        // A port nothing listens on: the refusal comes as an error, and no callback runs.
        int closedPort = 0;
        {
            Peer gone;
            closedPort = gone.port;
        }
        EXPECT_EQ(stream.connectToServer("127.0.0.1", closedPort, &OnConnected, &events), 0);
        EXPECT_TRUE(quellon::GetServiceRunLoop().RunUntil([&] { return stream.getError() != 0; }, 5));
        EXPECT_EQ(events.connected, 0);
    }
}
