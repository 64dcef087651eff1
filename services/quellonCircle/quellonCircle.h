#pragma once
#include "services/quellonCircle/PublisherCodecs.h"
#include <functional>
#include <optional>
#include <string>

namespace host
{
    struct FoundationValue;
}

// The publisher services' one entry point for the shell and the scripts' natives: four process-wide
// settings, the device's questions, the keychain's device identifier, the stored server addresses,
// local notifications, the store's review page and sealed buffers. The hand-offs to the classes that
// do the rest (the profile report, tracking, push, banners, the crash reporter, the debug log) are
// defined in quellonCircleHandOffs.cpp, a library above those classes. Class methods only; main
// thread only.
class quellonCircle
{
public:
    quellonCircle() = delete;

    // The servers whose addresses are stored scrambled. Each is a setting: the user default
    // "QuellonServer." followed by the name holds a stored text in place of the built-in one.
    enum Server
    {
        kAwcProfileTest,
        kAwcProfileLive,
        kIdcProfileTest,
        kIdcProfileLive,
        kPushTest,
        kPushLive,
        kBannerInit,
        kBannerData,
        kTracking,
        kPortal,
        kStoreHost,
        kServerCount
    };
    static const char* ServerName(Server server);
    // The stored text of a server: its setting when there is one, else the built-in text.
    static std::string StoredAddress(Server server);
    // The resolved address (calcUrl of the stored text).
    static std::string ServerAddress(Server server);
    // The stored text that resolves to a host text: what a setting holds.
    static std::string MakeStoredAddress(const std::string& host);

    // Settings.
    static void SetKeyChainGroup(const std::string& group);
    static std::optional<std::string> GetKeyChainGroup();
    static void SetLinePlatform(bool on);
    static bool GetLinePlatform();
    static void SetZiruz3dPlatform(bool on);
    static bool GetUnit3dFlag();
    static void SetTestHost(bool on);
    static bool GetTestHost();
    // The defaults again, for a fresh start in tests.
    static void ResetSettings();

    // Device information.
    static std::string getVersion();
    static bool IsIPhone5Widescreen();
    // The machine name ("hw.machine"), or "jailed" when it cannot be read.
    static std::string getPhoneModel();
    static std::string getOsVersion();
    static bool IsIPad();
    static bool isAsiaClient();
    // The first preferred language, or none.
    static std::optional<std::string> getCurrentLanguage();
    // The current locale ("ko_KR"), its language and country codes, the zone's short name ("KST")
    // and its offset from GMT in seconds.
    static std::string getLocaleIdentifier();
    static std::string getLanguageCode();
    static std::string getCountryCode();
    static std::string getTimeZoneName();
    static long getGmtOffsetSeconds();
    // Stops with "KeychainGroup != nil" when the access group was never set.
    static std::string getUUID();
    static std::string getDeviceUUID();
    static std::string getAppUUID(const std::string& service);

    // Server addresses.
    static quellon::Bytes strToHex(const std::string& text);
    // None for more than 2,047 bytes.
    static std::optional<std::string> setConfig(const quellon::Bytes& bytes);
    static std::optional<std::string> getVISIME(const std::string& text);
    static std::string calcUrl(const std::string& stored);

    // Local notifications and the badge. A fire date is seconds since 2001-01-01 UTC.
    static void resetNotification();
    static void registerLocalPushInTime(const std::string& message, double fireDate, const std::string& pushId);
    // The scripts' delays run to 2^32 - 1 seconds, past an int.
    static void registerLocalPushAfter(const std::string& message, double seconds, const std::string& pushId);
    static void deleteLocalPush(const std::string& pushId);
    static void deleteAllLocalPush();

    // The store's review page of the application, opened by the desktop.
    static std::string ReviewPageAddress(const std::string& applicationId);
    static void openReview(const std::string& applicationId);

    // The key delegate: key bytes for the parameter bytes, or none when it answers nothing.
    using CryptKey = std::function<std::optional<quellon::Bytes>(const uint8_t* parameter, size_t length)>;
    // Bytes written or the plain length; 0 on any failure, and decrypt writes nothing then.
    static size_t encrypt(const uint8_t* source, size_t length, uint8_t* output, size_t capacity,
                          const CryptKey& delegate, const uint8_t* parameter, size_t parameterLength);
    static size_t decrypt(const uint8_t* sealed, size_t length, uint8_t* output, size_t capacity,
                          const CryptKey& delegate, const uint8_t* parameter, size_t parameterLength);

    // Hand-offs (quellonCircleHandOffs.cpp).
    // -1 when the consent view was shown instead, else the profile sender's result.
    static int SendProfileDataWithHostType(int hostType, int gameId, int saleCode, bool terms);
    static void CPIConnectwithCPIID(const std::string& key, const std::string& gameId, const std::string& saleCode,
                                    const std::string& marketCode, const std::string& packageName);
    static void CPIResume();
    static void CPISuspend();
    static void registerNotification();
    static void sendDeviceToken(const quellon::Bytes& token, int gameId, int saleCode);
    static void didFailToRegisterForRemoteNotificationWithError(const std::string& error);
    static void receiveRemoteNotification(const host::FoundationValue& payload, const std::string& gameTitle,
                                          bool active);
    static void destroyNotification();
    static void SetGameName(const std::string& gameName, const std::optional<std::string>& mailAddress);
    static void CreateBannerWithSuperView(const std::string& gameId, const std::string& version);
    static void AddBannerWithAddressId(const std::string& addressId, int type, int direction);
    static void InitBannerConnectBannerServer();
    // The remote-notification payload the application was launched with, or none.
    static void BannerCheckLaunchingOption(const host::FoundationValue* remoteNotification);
    static void BannerMakeImpression();
    // A slot asked for before the banners are ready waits for them, with the show asked after it;
    // the slot asked for last is the one that waits.
    static void loadBannerWithId(const std::string& addressId);
    static void showBannerWithId(const std::string& addressId);
    static void freeBannerWithId(const std::string& addressId);
    static bool existBannerWithID(const std::string& addressId);
    // The overlay is not wired to these hooks: they do nothing.
    static void DBT_Init() {}
    static void DBT_Show() {}
    static void DBT_Hide() {}
    static void DBT_MemoryWarning() {}
    static void DBT_SetLog(bool on, float seconds);

    // The host and port of a resolved "host" or "host:port" text, the port given when it names none.
    static std::pair<std::string, int> HostAndPort(const std::string& address, int port);
};
