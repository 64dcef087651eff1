#pragma once
#include "services/profiling/GLSocketStream.h"
#include "services/quellonCircle/PublisherCodecs.h"
#include <cstdint>
#include <memory>
#include <string>

namespace host
{
    struct FoundationValue;
}

// Push registration: whenever the device token or the preferred language differs from what the
// push server last acknowledged, the 304-byte token packet (command 7002) goes to the push server
// and an 8-byte acknowledgement is awaited, after which token and language are kept. It also
// presents a remote notification that arrives in the foreground. Main thread only.
class PushHandler
{
public:
    static constexpr int kPacketLength = 304;
    static constexpr int kAckLength = 8;
    static constexpr int kCommand = 7002;

    static PushHandler& shared();
    static void destroy();

    // The packet for a game, application type and token, laid out as the server reads it; false
    // (nothing built) without a token.
    static bool BuildTokenPacket(uint8_t (&packet)[kPacketLength], int gameId, int appType,
                                 const quellon::Bytes& token);
    // The token's bytes as lowercase digits, eight to a group, groups parted by one blank.
    static std::string TokenText(const quellon::Bytes& token);

    void setGameID(int gameId, const std::string& host, int port, int appType);
    // Asks the push service for a token: the desktop has none, so the player's device layer
    // answers with its failure.
    void registerNotification();
    void didRegisterForRemoteNotificationsWithDeviceToken(const quellon::Bytes& token);
    void didFailToRegisterForRemoteNotificationWithError(const std::string&) {}
    void sendTokenWithGameId(int gameId, int appType, const quellon::Bytes& token);
    void socketClose();
    // A notification; active when the application is in the foreground.
    void receiveRemoteNotification(const host::FoundationValue& notification, const std::string& title, bool active);

    bool IsDelivering() const { return m_Stream != nullptr; }

private:
    static void OnConnected(GLSocketStream*, int, void* parameter);
    static void OnSpace(GLSocketStream*, int, void* parameter);
    static void OnBytes(GLSocketStream*, int, void* parameter);
    void writeBuffer();
    void readBuffer();

    uint8_t mPacket[kPacketLength] = {};
    uint8_t mAck[kAckLength] = {};
    int mSent = 0;
    int mRead = 0;
    quellon::Bytes mDeviceToken;
    int mGameID = 0;
    std::string mHost;
    int mPort = 0;
    int mAppType = 0;
    std::unique_ptr<GLSocketStream> m_Stream;
};
