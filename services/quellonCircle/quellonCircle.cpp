#include "services/quellonCircle/quellonCircle.h"
#include "Runtime/Utilities/Console.h"
#include "Platform/Host/CellularProvider.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/FoundationValue.h"
#include "Platform/Host/LocalNotifications.h"
#include "Platform/Host/MainScreen.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "services/quellonCircle/PublisherStore.h"
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <uuid/uuid.h>

namespace
{
    struct Settings
    {
        std::optional<std::string> keychainGroup;
        bool line = false, engineHost = false, testHost = false;
    };
    Settings s_Settings;

    // The address key and the marker table (shared with the portal's scrambler).
    const char kAddressKey[] = "Morvask.Quellon.Circle.2013!!";
    const size_t kAddressKeyLength = sizeof(kAddressKey) - 1;
    static_assert(kAddressKeyLength == 29);
    const std::pair<char, char> kMarkers[4] = { { 'q', '*' }, { 'Z', '!' }, { 'm', '~' }, { 'E', '^' } };

    const char kLoopbackHost[] = "1939203c2c43135f002d33223d153c1a";
    const char* const kStoredAddresses[quellonCircle::kServerCount] = {
        kLoopbackHost,
        kLoopbackHost,
        kLoopbackHost,
        kLoopbackHost,
        kLoopbackHost,
        kLoopbackHost,
        "143a1a252c34256b33463f2109035b1b17071953085556436169656f770a5647220c032560044421233b033478393f432a3a0d64"
        "565d776b6f790f042322514a",
        "143a1a252c34256b33463f2109035b1b17071953085556436169656f770a5647220c032560044421233b033478393f432a3a0d64"
        "5659777b734b0f352722514a",
        "143a1a252c34256b33463f2109035b1b17071953085556436169656f770a5647220c032560044431233b1f047c711d4034382c1b"
        "56677b18774c3d0420320d403c78393e042b263a236a7354",
        "143a1a252c34256b33463f2109035b1b17071953085556436169656f770a5647220c03256004440b3c385f53",
        "143a1a252c34256b33463f2109035b1b17071953085556436169656f770a5647220c0325600444563c385f53",
    };
    const char* const kServerNames[quellonCircle::kServerCount] = {
        "AwcProfileTest", "AwcProfileLive", "IdcProfileTest", "IdcProfileLive", "PushTest",  "PushLive",
        "BannerInit",     "BannerData",     "Tracking",       "Portal",         "StoreHost",
    };

    const char kDeviceAccount[] = "_tagQuellonId";
    const char kDeviceService[] = "_tagQuellonGames";
    const char kPushKey[] = "PushKey";
    // Seconds from 1970 to the device's reference date, 2001-01-01.
    const double kReferenceDateOffset = 978307200.0;

    std::string ReplaceAll(std::string text, char from, char to)
    {
        for (char& c : text)
            if (c == from)
                c = to;
        return text;
    }

    std::string NewUUID()
    {
        uuid_t id;
        uuid_generate(id);
        char text[37];
        uuid_unparse_upper(id, text);
        return text;
    }

    std::string ReadOrMakeIdentifier(const std::string& service)
    {
        if (std::optional<std::string> stored = quellon::ReadKeychainItem(kDeviceAccount, service))
            return *stored;
        const std::string made = NewUUID();
        quellon::StoreKeychainItem(kDeviceAccount, service, made);
        return made;
    }

    std::optional<quellon::Bytes> WidenedKey(const quellonCircle::CryptKey& delegate, const uint8_t* parameter,
                                             size_t parameterLength)
    {
        if (!delegate || parameter == nullptr)
            return std::nullopt;
        std::optional<quellon::Bytes> key = delegate(parameter, parameterLength);
        if (!key || key->empty() || key->size() > 32)
            return std::nullopt;
        key->resize(32, 0);
        return key;
    }

    const quellon::Bytes kZeroIv(16, 0);
}

const char* quellonCircle::ServerName(Server server) { return kServerNames[server]; }

std::string quellonCircle::StoredAddress(Server server)
{
    if (std::optional<std::string> setting = quellon::LoadString(std::string("QuellonServer.") + kServerNames[server]))
        return *setting;
    return kStoredAddresses[server];
}

std::string quellonCircle::ServerAddress(Server server) { return calcUrl(StoredAddress(server)); }

std::string quellonCircle::MakeStoredAddress(const std::string& host)
{
    std::string inner = quellon::Base64Encode(host);
    for (const auto& [letter, marker] : kMarkers)
        inner = ReplaceAll(inner, letter, marker);
    const std::string outer = quellon::Base64Encode(inner);
    quellon::Bytes bytes(outer.begin(), outer.end());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= uint8_t(kAddressKey[i % kAddressKeyLength]);
    return quellon::HexText(bytes);
}

void quellonCircle::SetKeyChainGroup(const std::string& group) { s_Settings.keychainGroup = group; }
std::optional<std::string> quellonCircle::GetKeyChainGroup() { return s_Settings.keychainGroup; }
void quellonCircle::SetLinePlatform(bool on) { s_Settings.line = on; }
bool quellonCircle::GetLinePlatform() { return s_Settings.line; }
void quellonCircle::SetZiruz3dPlatform(bool on) { s_Settings.engineHost = on; }
bool quellonCircle::GetUnit3dFlag() { return s_Settings.engineHost; }
void quellonCircle::SetTestHost(bool on) { s_Settings.testHost = on; }
bool quellonCircle::GetTestHost() { return s_Settings.testHost; }
void quellonCircle::ResetSettings() { s_Settings = Settings(); }

std::string quellonCircle::getVersion() { return "1.0.8"; }

bool quellonCircle::IsIPhone5Widescreen() { return host::GetMainScreen().height == 568.0f; }

std::string quellonCircle::getPhoneModel()
{
    const std::string machine = host::GetProcessorArchitecture();
    return machine.empty() ? "jailed" : machine;
}

std::string quellonCircle::getOsVersion() { return host::GetSystemVersion(); }

bool quellonCircle::IsIPad() { return host::GetMainScreen().tablet; }

bool quellonCircle::isAsiaClient()
{
    const std::optional<host::CellularProvider>& carrier = host::GetCellularProvider();
    if (!carrier)
        return false;
    for (const char* code : { "450", "441", "440", "461", "460", "466" })
        if (carrier->mobileCountryCode == code)
            return true;
    return false;
}

std::optional<std::string> quellonCircle::getCurrentLanguage()
{
    const std::vector<std::string> languages = host::GetPreferredLanguages();
    if (languages.empty())
        return std::nullopt;
    return languages.front();
}

std::string quellonCircle::getLocaleIdentifier()
{
    // The first preferred language with its region, as the system's locale names it.
    const std::vector<std::string> languages = host::GetPreferredLanguages();
    std::string identifier = languages.empty() ? "en_US" : languages.front();
    for (char& c : identifier)
        if (c == '-')
            c = '_';
    return identifier;
}

std::string quellonCircle::getLanguageCode()
{
    const std::string identifier = getLocaleIdentifier();
    return identifier.substr(0, identifier.find('_'));
}

std::string quellonCircle::getCountryCode()
{
    const std::string identifier = getLocaleIdentifier();
    const size_t underscore = identifier.find('_');
    return underscore == std::string::npos ? std::string() : identifier.substr(underscore + 1);
}

std::string quellonCircle::getTimeZoneName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char name[32] = {};
    std::strftime(name, sizeof(name), "%Z", &local);
    return name;
}

long quellonCircle::getGmtOffsetSeconds()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

std::string quellonCircle::getUUID()
{
    if (!s_Settings.keychainGroup)
    {
        std::fprintf(stderr, "Assertion failed: KeychainGroup != nil (QuellonCircle/quellonCircle/quellonCircle)\n");
        std::abort();
    }
    return getDeviceUUID();
}

std::string quellonCircle::getDeviceUUID() { return ReadOrMakeIdentifier(kDeviceService); }

std::string quellonCircle::getAppUUID(const std::string& service) { return ReadOrMakeIdentifier(service); }

quellon::Bytes quellonCircle::strToHex(const std::string& text)
{
    PrintVerboseConsole("strToHex\n");
    return quellon::HexBytes(text);
}

std::optional<std::string> quellonCircle::setConfig(const quellon::Bytes& bytes)
{
    if (bytes.size() > 2047)
        return std::nullopt;
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const char c = char(bytes[i] ^ uint8_t(kAddressKey[i % kAddressKeyLength]));
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

std::optional<std::string> quellonCircle::getVISIME(const std::string& text)
{
    std::optional<std::string> inner = quellon::Base64Decode(text);
    if (!inner)
        return std::nullopt;
    for (const auto& [letter, marker] : kMarkers)
        *inner = ReplaceAll(*inner, marker, letter);
    return quellon::Base64Decode(*inner);
}

std::string quellonCircle::calcUrl(const std::string& stored)
{
    std::optional<std::string> config = setConfig(strToHex(stored));
    if (!config)
        return std::string();
    return getVISIME(*config).value_or(std::string());
}

void quellonCircle::resetNotification() { SetApplicationIconBadgeNumber(0); }

void quellonCircle::registerLocalPushInTime(const std::string& message, double fireDate, const std::string& pushId)
{
    host::LocalNotification notification;
    host::FoundationValue userInfo = host::FoundationValue::Dictionary();
    userInfo.Set(kPushKey, host::FoundationValue::String(pushId));
    notification.userInfo = userInfo;
    notification.fireDate = fireDate;
    notification.alertBody = message;
    notification.alertAction = "Play";
    notification.soundName = host::kDefaultNotificationSoundName;
    notification.applicationIconBadgeNumber = 1;
    host::GetLocalNotificationCenter().Schedule(notification);
}

void quellonCircle::registerLocalPushAfter(const std::string& message, double seconds, const std::string& pushId)
{
    registerLocalPushInTime(message, double(std::time(nullptr)) - kReferenceDateOffset + seconds, pushId);
}

void quellonCircle::deleteLocalPush(const std::string& pushId)
{
    host::LocalNotificationCenter& center = host::GetLocalNotificationCenter();
    const std::vector<host::LocalNotification> scheduled = center.GetScheduled();
    for (const host::LocalNotification& notification : scheduled)
    {
        const host::FoundationValue* key = notification.userInfo ? notification.userInfo->Find(kPushKey) : nullptr;
        if (key != nullptr && key->kind == host::FoundationValue::kString && key->bytes == pushId)
            center.Cancel(notification);
    }
}

void quellonCircle::deleteAllLocalPush() { host::GetLocalNotificationCenter().CancelAll(); }

std::string quellonCircle::ReviewPageAddress(const std::string& applicationId)
{
    return ServerAddress(kStoreHost) +
           "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + applicationId;
}

void quellonCircle::openReview(const std::string& applicationId) { host::OpenURL(ReviewPageAddress(applicationId)); }

size_t quellonCircle::encrypt(const uint8_t* source, size_t length, uint8_t* output, size_t capacity,
                              const CryptKey& delegate, const uint8_t* parameter, size_t parameterLength)
{
    std::optional<quellon::Bytes> key = WidenedKey(delegate, parameter, parameterLength);
    if (!key || (source == nullptr && length > 0) || output == nullptr)
        return 0;
    quellon::Bytes working(source, source + length);
    const quellon::Bytes digest = quellon::Md5(working.data(), working.size());
    working.insert(working.end(), digest.begin(), digest.end());
    std::optional<quellon::Bytes> sealed = quellon::AesCbcEncrypt(*key, kZeroIv, working.data(), working.size(), true);
    if (!sealed || sealed->size() > capacity)
        return 0;
    std::memcpy(output, sealed->data(), sealed->size());
    return sealed->size();
}

size_t quellonCircle::decrypt(const uint8_t* sealed, size_t length, uint8_t* output, size_t capacity,
                              const CryptKey& delegate, const uint8_t* parameter, size_t parameterLength)
{
    std::optional<quellon::Bytes> key = WidenedKey(delegate, parameter, parameterLength);
    if (!key || sealed == nullptr || output == nullptr || length % 16 != 0 || length > capacity + 16)
        return 0;
    std::optional<quellon::Bytes> opened = quellon::AesCbcDecrypt(*key, kZeroIv, sealed, length, true);
    if (!opened || opened->size() < 16)
        return 0;
    const size_t plain = opened->size() - 16;
    if (quellon::Md5(opened->data(), plain) != quellon::Bytes(opened->begin() + plain, opened->end()) ||
        plain > capacity)
        return 0;
    std::memcpy(output, opened->data(), plain);
    return plain;
}

std::pair<std::string, int> quellonCircle::HostAndPort(const std::string& address, int port)
{
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos)
        return { address, port };
    const int named = std::atoi(address.c_str() + colon + 1);
    return { address.substr(0, colon), named > 0 && named < 65536 ? named : port };
}
