#include "services/profiling/Socket.h"
#include "Runtime/Utilities/Console.h"
#include "Platform/Host/CellularProvider.h"
#include "services/quellonCircle/PublisherCodecs.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include "services/quellonCircle/quellonCircle.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
    std::string Key(const char* suffix) { return std::string(quellon::ApplicationInfo::kBundleIdentifier) + suffix; }

    // The exchanges under way: each stays until it has ended.
    std::vector<std::unique_ptr<Socket>>& Exchanges()
    {
        static std::vector<std::unique_ptr<Socket>> exchanges;
        return exchanges;
    }
}

std::string Socket::getDeviceStatus() { return std::string(); }

size_t Socket::GetExchangeCount() { return Exchanges().size(); }

void Socket::BuildProfilePacket(uint8_t (&packet)[kPacketLength], int gameId, int appType)
{
    std::memset(packet, 0, sizeof(packet));
    const bool line = quellonCircle::GetLinePlatform();
    quellon::PutLittleEndian(packet + 0, kPacketLength, 2);
    quellon::PutLittleEndian(packet + 2, kCommand, 2);
    quellon::PutLittleEndian(packet + 4, uint32_t(gameId), 4);
    packet[8] = '0';
    quellon::PutTextField(packet + 72, 64, quellonCircle::getDeviceUUID());
    packet[136] = '0';
    packet[200] = 4;
    packet[201] = line ? 36 : uint8_t(appType);
    quellon::PutTextField(packet + 202, 10, quellon::ApplicationInfo::kBundleVersion);
    quellon::PutTextField(packet + 212, 30, quellonCircle::getPhoneModel().substr(0, 29));
    quellon::PutTextField(packet + 242, 10, quellonCircle::getOsVersion());
    // The device status code is 0 on this platform.
    packet[252] = 0;
    quellon::PutTextField(packet + 253, 10, quellonCircle::getCurrentLanguage().value_or(std::string()));
    packet[263] = uint8_t(quellon::LoadInt(Key("_TermsAccept")));
    quellon::PutTextField(packet + 264, 10, quellonCircle::getLocaleIdentifier());
    std::string carrier;
    if (const std::optional<host::CellularProvider>& provider = host::GetCellularProvider();
        provider && !provider->mobileCountryCode.empty() && !provider->mobileNetworkCode.empty())
        carrier = provider->mobileCountryCode + provider->mobileNetworkCode;
    quellon::PutTextField(packet + 274, 20, carrier);
    quellon::PutTextField(packet + 294, 20, quellonCircle::getTimeZoneName());
}

int Socket::sendProfileDataWithHost(const std::string& host, int port, int gameId, int appType)
{
    const int firstRun = quellon::LoadInt(Key("_FirstRun"));
    const std::optional<std::string> storedStatus = quellon::LoadString(Key("_DeviceStatus"));
    const std::optional<std::string> storedVersion = quellon::LoadString(Key("_AppVersion"));
    const std::string bundleVersion = quellon::ApplicationInfo::kBundleVersion;
    const bool versionChanged = storedVersion && !bundleVersion.empty() && *storedVersion != bundleVersion;
    if (firstRun != 0 && !versionChanged && storedStatus == DeviceStatusText())
        return 0;
    PrintVerboseConsole("sendProfileData!!\n");
    std::unique_ptr<Socket> exchange = socket();
    exchange->m_nGameID = gameId;
    exchange->m_nAppType = appType;
    if (exchange->connectProfileServer(host, port) < 0)
    {
        exchange->socketClose();
        return -1;
    }
    exchange->setTimeout(kTimeLimitSeconds);
    Exchanges().push_back(std::move(exchange));
    return 0;
}

Socket::Socket() : m_pSocket(std::make_unique<GLSocketStream>())
{
    initializeBuffer();
    std::memset(m_read, 0x07, sizeof(m_read));
}

Socket::~Socket()
{
    quellon::GetServiceRunLoop().CancelPerforms(TimerTarget());
    socketClose();
}

std::string Socket::TimerTarget() const
{
    return "profile.timeout." + std::to_string(reinterpret_cast<uintptr_t>(this));
}

void Socket::setTimeout(double seconds)
{
    quellon::GetServiceRunLoop().PerformAfterDelay(seconds, TimerTarget(), [this] { timerFire(); });
}

void Socket::timerFire()
{
    PrintVerboseConsole("timer fire: socket close!!!\n");
    Finish();
}

void Socket::initializeBuffer()
{
    delete[] m_pProfileBuffer;
    m_pProfileBuffer = new uint8_t[kPacketLength]();
    m_pPtr = m_pProfileBuffer;
    m_wCurPos = 0;
    m_ack = 0;
}

void Socket::Set(const void* bytes, int size)
{
    // Nothing is written past the packet's declared length.
    const int room = kPacketLength - m_wCurPos;
    size = std::clamp(size, 0, room);
    if (bytes != nullptr)
        std::memcpy(m_pPtr, bytes, size_t(size));
    else
        std::memset(m_pPtr, 0, size_t(size));
    m_pPtr += size;
    m_wCurPos = uint16_t(m_wCurPos + size);
}

void Socket::U1(uint8_t value) { Set(&value, 1); }

void Socket::U2(uint16_t value)
{
    uint8_t bytes[2];
    quellon::PutLittleEndian(bytes, value, 2);
    Set(bytes, 2);
}

void Socket::U4(uint32_t value)
{
    uint8_t bytes[4];
    quellon::PutLittleEndian(bytes, value, 4);
    Set(bytes, 4);
}

void Socket::U8(uint64_t value)
{
    uint8_t bytes[8];
    quellon::PutLittleEndian(bytes, value, 8);
    Set(bytes, 8);
}

int Socket::connectProfileServer(const std::string& host, int port)
{
    if (!m_pSocket)
        return -1;
    return m_pSocket->connectToServer(host, port, &Socket::OnConnected, this);
}

void Socket::OnConnected(GLSocketStream*, int, void* parameter)
{
    Socket* self = static_cast<Socket*>(parameter);
    self->sendPacketWithGameID(self->m_nGameID, self->m_nAppType);
}

void Socket::sendPacketWithGameID(int gameId, int appType)
{
    m_pSocket->setWriteCallback(&Socket::OnSpace, this);
    uint8_t packet[kPacketLength];
    BuildProfilePacket(packet, gameId, appType);
    m_pPtr = m_pProfileBuffer;
    m_wCurPos = 0;
    Set(packet, kPacketLength);
    WriteStep(write());
}

void Socket::OnSpace(GLSocketStream*, int, void* parameter)
{
    Socket* self = static_cast<Socket*>(parameter);
    self->WriteStep(self->write());
}

void Socket::WriteStep(int result)
{
    if (m_Done)
        return;
    if (result < 0)
    {
        // Only a stream not yet writable waits for the next "has space".
        if (m_pSocket->getError() != GLSocketStream::kWouldBlock)
            Finish();
        return;
    }
    m_nWriteLength += result;
    if (m_nWriteLength >= kPacketLength)
        readPacket();
    else
        // The rest of the packet goes at the next "has space".
        m_pSocket->setWriteCallback(&Socket::OnSpace, this);
}

int Socket::write() { return m_pSocket->write(m_pProfileBuffer, kPacketLength); }

int Socket::read() { return m_pSocket->read(m_read, kReplyLength); }

void Socket::readPacket()
{
    PrintVerboseConsole("Read packet\n");
    m_pSocket->setReadCallback(&Socket::OnBytes, this);
    ReadStep(read());
}

void Socket::OnBytes(GLSocketStream*, int, void* parameter)
{
    Socket* self = static_cast<Socket*>(parameter);
    self->ReadStep(self->read());
}

void Socket::ReadStep(int result)
{
    if (m_Done || !m_pSocket)
        return;
    // A failed read, or the server's end before the whole reply, ends the exchange.
    if ((result < 0 && m_pSocket->getError() != GLSocketStream::kWouldBlock) || result == 0)
    {
        Finish();
        return;
    }
    if (result < 0)
        return;
    m_nReadLength += result;
    if (m_nReadLength >= kReplyLength)
        ReplyComplete();
    else
        m_pSocket->setReadCallback(&Socket::OnBytes, this);
}

void Socket::ReplyComplete()
{
    PrintVerboseConsole("Profile Send Success !!\n");
    quellon::SaveInt(Key("_FirstRun"), 1);
    quellon::SaveString(Key("_DeviceStatus"), DeviceStatusText());
    const std::string version = quellon::ApplicationInfo::kBundleVersion;
    quellon::SaveString(Key("_AppVersion"), version.empty() ? "1.0.0" : version);
    Finish();
}

void Socket::Finish()
{
    if (m_Done)
        return;
    m_Done = true;
    quellon::ServiceRunLoop& loop = quellon::GetServiceRunLoop();
    loop.CancelPerforms(TimerTarget());
    socketClose();
    // The stream may be inside its own callback: the exchange goes once the run loop has left it.
    Socket* self = this;
    loop.PerformAfterDelay(0, "", [self] {
        std::erase_if(Exchanges(), [self](const std::unique_ptr<Socket>& exchange) { return exchange.get() == self; });
    });
}

void Socket::socketClose()
{
    delete[] m_pProfileBuffer;
    m_pProfileBuffer = nullptr;
    m_pPtr = nullptr;
    if (m_pSocket)
        m_pSocket->close();
}
