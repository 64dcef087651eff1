#include "services/profiling/PushHandler.h"
#include "Runtime/Utilities/Console.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/FoundationValue.h"
#include "PlatformDependent/iPhonePlayer/DeviceQueries.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "services/newsbanner/NewsBannerVel.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/ServiceAlerts.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include "services/quellonCircle/quellonCircle.h"
#include <cstring>

namespace
{
    std::unique_ptr<PushHandler>& SharedHandler()
    {
        static std::unique_ptr<PushHandler> instance;
        return instance;
    }

    const char kTokenKey[] = "DEVICE_TOKEN";
    const char kLanguageKey[] = "DEVICE_TOKEN_LANGUAGE";

    std::string PreferredLanguage()
    {
        return quellonCircle::getCurrentLanguage().value_or(quellonCircle::getLanguageCode());
    }

    // A text field after its 16-bit width; the offset after it.
    size_t PutWidthAndText(uint8_t* packet, size_t at, size_t width, const std::string& text)
    {
        quellon::PutLittleEndian(packet + at, uint32_t(width), 2);
        quellon::PutTextField(packet + at + 2, width, text);
        return at + 2 + width;
    }
}

PushHandler& PushHandler::shared()
{
    if (!SharedHandler())
        SharedHandler() = std::make_unique<PushHandler>();
    return *SharedHandler();
}

void PushHandler::destroy() { SharedHandler().reset(); }

std::string PushHandler::TokenText(const quellon::Bytes& token)
{
    std::string text;
    for (size_t i = 0; i < token.size(); i += 4)
    {
        if (i > 0)
            text += ' ';
        text += quellon::HexText(token.data() + i, std::min<size_t>(4, token.size() - i));
    }
    return text;
}

bool PushHandler::BuildTokenPacket(uint8_t (&packet)[kPacketLength], int gameId, int appType,
                                   const quellon::Bytes& token)
{
    if (token.empty())
        return false;
    std::memset(packet, 0, sizeof(packet));
    packet[0] = 0xFF;
    quellon::PutLittleEndian(packet + 1, kPacketLength - 3, 2);
    packet[3] = 0;
    quellon::PutLittleEndian(packet + 4, kCommand, 2);
    quellon::PutLittleEndian(packet + 6, 3, 2);
    size_t at = PutWidthAndText(packet, 8, 128, quellonCircle::getDeviceUUID());
    at = PutWidthAndText(packet, at, 100, TokenText(token));
    at = PutWidthAndText(packet, at, 16, quellonCircle::getPhoneModel().substr(0, 15));
    at = PutWidthAndText(packet, at, 10, quellonCircle::getOsVersion());
    at = PutWidthAndText(packet, at, 10, quellon::ApplicationInfo::kBundleVersion);
    quellon::PutLittleEndian(packet + at, uint32_t(gameId), 4);
    quellon::PutLittleEndian(packet + at + 4, uint32_t(appType), 4);
    at = PutWidthAndText(packet, at + 8, 10, PreferredLanguage());
    quellon::PutLittleEndian(packet + at, uint32_t(int16_t(quellonCircle::getGmtOffsetSeconds() / 3600)), 2);
    return true;
}

void PushHandler::setGameID(int gameId, const std::string& host, int port, int appType)
{
    mGameID = gameId;
    mHost = host;
    mPort = port;
    mAppType = appType;
}

void PushHandler::registerNotification() { RegisterForRemoteNotificationTypes(7); }

void PushHandler::didRegisterForRemoteNotificationsWithDeviceToken(const quellon::Bytes& token)
{
    const std::optional<std::string> storedToken = quellon::LoadString(kTokenKey);
    const std::optional<std::string> storedLanguage = quellon::LoadString(kLanguageKey);
    if (storedToken && *storedToken == quellon::HexText(token) && storedLanguage &&
        *storedLanguage == PreferredLanguage())
        return;
    mDeviceToken = token;
    sendTokenWithGameId(mGameID, mAppType, token);
}

void PushHandler::sendTokenWithGameId(int gameId, int appType, const quellon::Bytes& token)
{
    mSent = mRead = 0;
    std::memset(mPacket, 0, sizeof(mPacket));
    socketClose();
    if (!BuildTokenPacket(mPacket, gameId, appType, token))
        return;
    m_Stream = std::make_unique<GLSocketStream>();
    if (m_Stream->connectToServer(mHost, mPort, &PushHandler::OnConnected, this) < 0)
        socketClose();
}

void PushHandler::OnConnected(GLSocketStream*, int, void* parameter)
{
    PushHandler* self = static_cast<PushHandler*>(parameter);
    self->m_Stream->setWriteCallback(&PushHandler::OnSpace, self);
    self->m_Stream->setReadCallback(&PushHandler::OnBytes, self);
    self->writeBuffer();
}

void PushHandler::OnSpace(GLSocketStream*, int, void* parameter)
{
    static_cast<PushHandler*>(parameter)->writeBuffer();
}

void PushHandler::OnBytes(GLSocketStream*, int, void* parameter) { static_cast<PushHandler*>(parameter)->readBuffer(); }

void PushHandler::writeBuffer()
{
    if (!m_Stream || mSent >= kPacketLength)
        return;
    const int written = m_Stream->write(mPacket + mSent, kPacketLength - mSent);
    if (written != -1)
        mSent += written;
    // What is left goes at the next "has space".
    if (m_Stream && mSent < kPacketLength)
        m_Stream->setWriteCallback(&PushHandler::OnSpace, this);
}

void PushHandler::readBuffer()
{
    if (!m_Stream || mRead >= kAckLength)
        return;
    const int received = m_Stream->read(mAck + mRead, kAckLength - mRead);
    if (received != -1)
        mRead += received;
    if (mRead < kAckLength)
    {
        if (received != 0 && m_Stream)
            m_Stream->setReadCallback(&PushHandler::OnBytes, this);
        return;
    }
    quellon::SaveString(kTokenKey, quellon::HexText(mDeviceToken));
    quellon::SaveString(kLanguageKey, PreferredLanguage());
    mDeviceToken.clear();
    PrintConsole("The push token was sent to %s:%d\n", mHost.c_str(), mPort);
    // The stream is closed once the run loop has left its handler.
    quellon::GetServiceRunLoop().PerformAfterDelay(0, "", [] {
        if (SharedHandler())
            SharedHandler()->socketClose();
    });
}

void PushHandler::socketClose() { m_Stream.reset(); }

void PushHandler::receiveRemoteNotification(const host::FoundationValue& notification, const std::string& title,
                                            bool active)
{
    using host::FoundationValue;
    if (const FoundationValue* news = notification.Find("qnnews"))
        if (NewsBannerVel* banners = NewsBannerVel::shared())
            banners->setPushResponseCode(news->kind == FoundationValue::kString ? std::optional(news->bytes)
                                                                                : std::nullopt);
    if (const FoundationValue* target = notification.Find("TARGETURL");
        target && target->kind == FoundationValue::kString)
        host::OpenURL(target->bytes);
    if (!active)
        return;
    const FoundationValue* aps = notification.Find("aps");
    if (aps == nullptr || aps->kind != FoundationValue::kDictionary)
        return;
    if (const FoundationValue* alert = aps->Find("alert"))
    {
        std::string message;
        if (alert->kind == FoundationValue::kString)
            message = alert->bytes;
        else if (const FoundationValue* body =
                     alert->kind == FoundationValue::kDictionary ? alert->Find("body") : nullptr;
                 body && body->kind == FoundationValue::kString)
            message = body->bytes;
        quellon::ShowAlert({ title, message, { "OK" }, 0, nullptr });
    }
    if (aps->Find("sound") != nullptr)
        Vibrate();
    if (const FoundationValue* badge = aps->Find("badge"); badge && badge->kind == FoundationValue::kNumber)
        SetApplicationIconBadgeNumber(int(badge->integer));
}
