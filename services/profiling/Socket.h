#pragma once
#include "services/profiling/GLSocketStream.h"
#include <cstdint>
#include <memory>
#include <string>

// The profile report: one 334-byte packet (command 276) to the profile server and a 6-byte reply,
// sent on the first run, after a change of the application's version and after a change of the
// device's status; what was reported is then kept in the user defaults. The packet is built whole
// before it is written and a short write is continued, never sent cut off. An exchange ends with its
// reply, its first failure or its time limit, and is then discarded. Main thread only.
class Socket
{
public:
    static constexpr int kPacketLength = 334;
    static constexpr int kReplyLength = 6;
    static constexpr int kCommand = 276;
    // A refused connection tells the stream alone: the exchange's time limit ends it.
    static constexpr double kTimeLimitSeconds = 30;

    // 0 or -1; returns before the exchange ends.
    static int sendProfileDataWithHost(const std::string& host, int port, int gameId, int appType);
    static std::unique_ptr<Socket> socket() { return std::make_unique<Socket>(); }
    // The status prefix of the device's status code: empty for the normal code 0.
    static std::string getDeviceStatus();
    static std::string DeviceStatusText() { return getDeviceStatus() + "STATUS"; }
    // The exchanges started and not yet discarded.
    static size_t GetExchangeCount();

    // The packet for a game and application type, laid out as the server reads it.
    static void BuildProfilePacket(uint8_t (&packet)[kPacketLength], int gameId, int appType);

    Socket();
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    void initializeBuffer();
    // Little-endian cursor writers; Set with null writes zeros.
    void U1(uint8_t value);
    void U2(uint16_t value);
    void U4(uint32_t value);
    void U8(uint64_t value);
    void Set(const void* bytes, int size);

    int connectProfileServer(const std::string& host, int port);
    void sendPacketWithGameID(int gameId, int appType);
    int write();
    int read();
    void readPacket();
    void socketClose();
    // Ends the exchange after the given seconds unless it has ended before.
    void setTimeout(double seconds);
    void timerFire();

    int m_nGameID = 0;
    int m_nAppType = 0;
    int m_nWriteLength = 0;
    int m_nReadLength = 0;

private:
    static void OnConnected(GLSocketStream*, int, void* parameter);
    static void OnSpace(GLSocketStream*, int, void* parameter);
    static void OnBytes(GLSocketStream*, int, void* parameter);
    void WriteStep(int result);
    void ReadStep(int result);
    void ReplyComplete();
    // Closes the exchange and discards it once the run loop has left the current call.
    void Finish();
    std::string TimerTarget() const;

    uint8_t* m_pProfileBuffer = nullptr;
    uint8_t* m_pPtr = nullptr;
    uint16_t m_wCurPos = 0;
    uint8_t m_ack = 0;
    uint8_t m_read[kReplyLength];
    std::unique_ptr<GLSocketStream> m_pSocket;
    bool m_Done = false;
};
