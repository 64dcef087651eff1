#pragma once
#include <string>
#include <vector>

// What the launch asks of the publisher's services: the device identifier's keychain, notification
// registration and the icon badge, the login portal and the news banners. The player hands its
// steps to the services' facades (QuellonPublisherServices); the shell's tests to a recorder, which
// keeps them. Main thread only.

// The product settings the launch passes, kept in one place.
struct PublisherLaunchSettings
{
    struct BannerSlot
    {
        const char* addressId;
        int type;
        int direction;
    };
    static constexpr const char* kKeychainAccessGroup = "Q7RT5M2W8N.quellonGames";
    static constexpr const char* kGameIdentifier = "21119";
    static constexpr const char* kSaleCode = "19";
    static constexpr const char* kMarketCode = "4";
    static constexpr const char* kIconImageName = "Icon";
    static constexpr const char* kBannerGameIdentifier = "738543935";
    static constexpr const char* kBannerGameVersion = "1.0.0";
    static constexpr BannerSlot kBannerSlots[3] = { { "2150", 1, -1 }, { "2151", 1, -1 }, { "2152", 2, 0 } };
    static constexpr float kPortalButtonX = 360, kPortalButtonY = 0;
    static constexpr int kPortalApplicationType = 1;
    // The push token goes to the push server under these.
    static constexpr int kPushGameIdentifier = 21119, kPushSaleCode = 19;
};

class PublisherServices
{
public:
    virtual ~PublisherServices() = default;
    virtual void SetKeychainAccessGroup(const std::string& group) = 0;
    virtual void SetEnginePlatform(int flag) = 0;
    virtual void RegisterNotification() = 0;
    virtual void ResetNotification() = 0;
    virtual void InitPortal(int applicationType, float x, float y) = 0;
    virtual void SetGame(const std::string& gameIdentifier, const std::string& saleCode,
                         const std::string& marketCode) = 0;
    virtual void SetVerification(const std::string& deviceIdentifier, const std::string& systemVersion,
                                 const std::string& model) = 0;
    virtual void SetIconImageName(const std::string& name) = 0;
    virtual void ShowButton(bool shown) = 0;
    virtual void CheckLogin() = 0;
    virtual void CreateNewsBanner(const std::string& gameIdentifier, const std::string& version) = 0;
    virtual void AddBanner(const std::string& addressId, int type, int direction) = 0;
    virtual void ConnectBannerServer() = 0;
    virtual void CheckLaunchingOption(bool launchedByNotification) = 0;
    // The push service's answer to the registration: the device's token, or why there is none.
    virtual void SendDeviceToken(const std::string& token, int gameIdentifier, int saleCode) = 0;
    virtual void DidFailToRegisterForRemoteNotifications(const std::string& error) = 0;
    // Whether the portal's dialog shows, and whether it takes a tablet's layout.
    virtual bool IsLiveDialogShowing() const = 0;
    virtual bool IsIPad() const = 0;
    // Once a frame: the services' run loop moves on (their sockets, requests and timers).
    virtual void RunOnce() {}
    // A touch at a point of the screen, in points: true when the services' views over the frame took
    // it, so that it reaches nothing else.
    virtual bool TakeTouch(float x, float y, bool ended) { return false; }
    // The keyboard's typing and keys: true when a page of the services took them.
    virtual bool TakeText(const std::string& text) { return false; }
    virtual bool TakeKey(int keyCode, bool down) { return false; }
};

// The steps handed to the publisher services' facades.
class QuellonPublisherServices : public PublisherServices
{
public:
    void SetKeychainAccessGroup(const std::string& group) override;
    void SetEnginePlatform(int flag) override;
    void RegisterNotification() override;
    void ResetNotification() override;
    void InitPortal(int applicationType, float x, float y) override;
    void SetGame(const std::string& gameIdentifier, const std::string& saleCode,
                 const std::string& marketCode) override;
    void SetVerification(const std::string& deviceIdentifier, const std::string& systemVersion,
                         const std::string& model) override;
    void SetIconImageName(const std::string& name) override;
    void ShowButton(bool shown) override;
    void CheckLogin() override;
    void CreateNewsBanner(const std::string& gameIdentifier, const std::string& version) override;
    void AddBanner(const std::string& addressId, int type, int direction) override;
    void ConnectBannerServer() override;
    void CheckLaunchingOption(bool launchedByNotification) override;
    void SendDeviceToken(const std::string& token, int gameIdentifier, int saleCode) override;
    void DidFailToRegisterForRemoteNotifications(const std::string& error) override;
    bool IsLiveDialogShowing() const override;
    bool IsIPad() const override;
    void RunOnce() override;
    bool TakeTouch(float x, float y, bool ended) override;
    bool TakeText(const std::string& text) override;
    bool TakeKey(int keyCode, bool down) override;
};

// Keeps each call as a line of text, "name(argument, ...)".
class PublisherCallRecorder : public PublisherServices
{
public:
    const std::vector<std::string>& GetCalls() const { return m_Calls; }

    void SetKeychainAccessGroup(const std::string& group) override;
    void SetEnginePlatform(int flag) override;
    void RegisterNotification() override;
    void ResetNotification() override;
    void InitPortal(int applicationType, float x, float y) override;
    void SetGame(const std::string& gameIdentifier, const std::string& saleCode,
                 const std::string& marketCode) override;
    void SetVerification(const std::string& deviceIdentifier, const std::string& systemVersion,
                         const std::string& model) override;
    void SetIconImageName(const std::string& name) override;
    void ShowButton(bool shown) override;
    void CheckLogin() override;
    void CreateNewsBanner(const std::string& gameIdentifier, const std::string& version) override;
    void AddBanner(const std::string& addressId, int type, int direction) override;
    void ConnectBannerServer() override;
    void CheckLaunchingOption(bool launchedByNotification) override;
    void SendDeviceToken(const std::string& token, int gameIdentifier, int saleCode) override;
    void DidFailToRegisterForRemoteNotifications(const std::string& error) override;
    // The recorder shows no portal, on a phone.
    bool IsLiveDialogShowing() const override { return false; }
    bool IsIPad() const override { return false; }

private:
    void Record(const std::string& name, const std::vector<std::string>& arguments = {});
    std::vector<std::string> m_Calls;
};

// The publisher's steps before the engine starts (its keychain and engine flag, then notification
// registration and the cleared badge) and after (the portal, then the news banners).
void LaunchPublisherServices(PublisherServices& services);
void StartPublisherPortalAndBanners(PublisherServices& services, const std::string& deviceIdentifier,
                                    const std::string& systemVersion, const std::string& model,
                                    bool launchedByNotification);

// Points the services at other servers, as MORVASK_PUBLISHER_SERVERS gives them
// ("BannerInit=http://127.0.0.1:8080/banner/init,Portal=http://127.0.0.1:8080"): each address is
// stored as that server's setting. Nothing is stored when a part names no server or has no address.
bool StorePublisherServerAddresses(const std::string& list, std::string& error);

// The system-version flags the shell records at start-up: each is set unless the system is older.
struct SystemVersionFlags
{
    bool atLeast3_0 = false, atLeast3_1 = false, atLeast4_3 = false, atLeast5_0 = false, atLeast6_0 = false;
};
SystemVersionFlags SystemVersionFlagsFor(const std::string& systemVersion);

namespace host
{
    class NotificationCenter;
}

// The publisher's notifications the launch observes, each passed to its listener object's script
// method with an empty message: "QNZiruz3d_GoExit", the three terms-of-service ones and the first
// news banner's close. False for a name not among them.
bool ObservePublisherNotification(host::NotificationCenter& center, const std::string& name);
