/*
 * Drives the publisher's services through their interface in two fixed sequences, one before the
 * engine starts and one after, and implements the recorder that takes their place in tests. The
 * recorder's steps turn their arguments into text and append to one shared list, which therefore
 * shows the order of the calls as well as their values. Two lookups complete it: a system version
 * becomes a set of flags, and a notification name is tied to the script method that answers it.
 */
#include "Classes/PublisherServices.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/NotificationCenter.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "Runtime/Misc/MessageQueue.h"
#include <cstdio>

// Puts ", " between arguments but not before the first: InitPortal with 1, 360 and 0 is kept as
// "InitPortal(1, 360, 0)". A call without arguments keeps its empty brackets, as in
// "CheckLogin()".
void PublisherCallRecorder::Record(const std::string& name, const std::vector<std::string>& arguments)
{
    std::string call = name + "(";
    for (size_t i = 0; i < arguments.size(); ++i)
        call += (i > 0 ? ", " : "") + arguments[i];
    m_Calls.push_back(call + ")");
}

namespace
{
    std::string Number(float value)
    {
        // %g drops trailing zeros, so 360 becomes "360" where std::to_string would give
        // "360.000000". It keeps six significant digits, so any float fits well within 32
        // characters.
        char text[32];
        std::snprintf(text, sizeof(text), "%g", double(value));
        return text;
    }
}

void PublisherCallRecorder::SetKeychainAccessGroup(const std::string& group)
{
    Record("SetKeychainAccessGroup", { group });
}
void PublisherCallRecorder::SetEnginePlatform(int flag) { Record("SetEnginePlatform", { std::to_string(flag) }); }
void PublisherCallRecorder::RegisterNotification() { Record("RegisterNotification"); }
// The launch and each return to the foreground count on this call to clear the icon's badge.
void PublisherCallRecorder::ResetNotification()
{
    Record("ResetNotification");
    // The badge is really cleared here, while the recorder's other steps only store text.
    SetApplicationIconBadgeNumber(0);
}
void PublisherCallRecorder::InitPortal(int applicationType, float x, float y)
{
    Record("InitPortal", { std::to_string(applicationType), Number(x), Number(y) });
}
void PublisherCallRecorder::SetGame(const std::string& gameIdentifier, const std::string& saleCode,
                                    const std::string& marketCode)
{
    Record("SetGame", { gameIdentifier, saleCode, marketCode });
}
void PublisherCallRecorder::SetVerification(const std::string& deviceIdentifier, const std::string& systemVersion,
                                            const std::string& model)
{
    Record("SetVerification", { deviceIdentifier, systemVersion, model });
}
void PublisherCallRecorder::SetIconImageName(const std::string& name) { Record("SetIconImageName", { name }); }
void PublisherCallRecorder::ShowButton(bool shown) { Record("ShowButton", { shown ? "YES" : "NO" }); }
void PublisherCallRecorder::CheckLogin() { Record("CheckLogin"); }
void PublisherCallRecorder::CreateNewsBanner(const std::string& gameIdentifier, const std::string& version)
{
    Record("CreateNewsBanner", { gameIdentifier, version });
}
void PublisherCallRecorder::AddBanner(const std::string& addressId, int type, int direction)
{
    Record("AddBanner", { addressId, std::to_string(type), std::to_string(direction) });
}
void PublisherCallRecorder::ConnectBannerServer() { Record("ConnectBannerServer"); }
void PublisherCallRecorder::SendDeviceToken(const std::string& token, int gameIdentifier, int saleCode)
{
    // Only the token's length is kept: a token of 32 bytes reads "SendDeviceToken(32 bytes, 21119,
    // 19)", and its raw bytes stay out of the text.
    Record("SendDeviceToken",
           { std::to_string(token.size()) + " bytes", std::to_string(gameIdentifier), std::to_string(saleCode) });
}
void PublisherCallRecorder::DidFailToRegisterForRemoteNotifications(const std::string& error)
{
    Record("DidFailToRegisterForRemoteNotifications", { error });
}
void PublisherCallRecorder::CheckLaunchingOption(bool launchedByNotification)
{
    Record("CheckLaunchingOption", { launchedByNotification ? "YES" : "NO" });
}

void LaunchPublisherServices(PublisherServices& services)
{
    services.SetKeychainAccessGroup(PublisherLaunchSettings::kKeychainAccessGroup);
    services.SetEnginePlatform(1);
    services.RegisterNotification();
    services.ResetNotification();
}

// The portal is set up before the login check, and the banners are created, then given their
// slots, then connected. The recorder keeps this order, so moving a step changes what GetCalls
// returns.
void StartPublisherPortalAndBanners(PublisherServices& services, const std::string& deviceIdentifier,
                                    const std::string& systemVersion, const std::string& model,
                                    bool launchedByNotification)
{
    using Settings = PublisherLaunchSettings;
    services.InitPortal(Settings::kPortalApplicationType, Settings::kPortalButtonX, Settings::kPortalButtonY);
    services.SetGame(Settings::kGameIdentifier, Settings::kSaleCode, Settings::kMarketCode);
    services.SetVerification(deviceIdentifier, systemVersion, model);
    services.SetIconImageName(Settings::kIconImageName);
    services.ShowButton(false);
    services.CheckLogin();
    services.CreateNewsBanner(Settings::kBannerGameIdentifier, Settings::kBannerGameVersion);
    for (const Settings::BannerSlot& slot : Settings::kBannerSlots)
        services.AddBanner(slot.addressId, slot.type, slot.direction);
    services.ConnectBannerServer();
    services.CheckLaunchingOption(launchedByNotification);
}

SystemVersionFlags SystemVersionFlagsFor(const std::string& systemVersion)
{
    // Set unless older: at or above the threshold, with no upper bound a version reaches.
    auto atLeast = [&](const char* threshold) {
        return host::IsVersionInRange(systemVersion, threshold, "4294967295");
    };
    // Each threshold is tested on its own, so the flags add up: "5.1" sets the first four and
    // leaves atLeast6_0 false.
    SystemVersionFlags flags;
    flags.atLeast3_0 = atLeast("3.0");
    flags.atLeast3_1 = atLeast("3.1");
    flags.atLeast4_3 = atLeast("4.3");
    flags.atLeast5_0 = atLeast("5.0");
    flags.atLeast6_0 = atLeast("6.0");
    return flags;
}

namespace
{
    // One row ties a notification's name to the script object and the method on it that get the
    // message. The pointers refer to string literals, so a copied row stays valid.
    struct PublisherNotification
    {
        const char* name;
        const char* objectName;
        const char* methodName;
    };
    // The 2150 in the last name is also the address id of the first entry in kBannerSlots. The two
    // are separate literals, so a change to one needs the other changed too.
    const PublisherNotification kPublisherNotifications[] = {
        { "QNZiruz3d_GoExit", "QuelloniOSListener", "GoExitQuellon" },
        { "QNTERMS_TERMS_SHOW", "QuelloniOSListener", "OnProfileShow" },
        { "QNTERMS_TERMS_PASS", "QuelloniOSListener", "OnProfilePass" },
        { "QNTERMS_ACCEPT_CLICK", "QuelloniOSListener", "OnProfileAccept" },
        { "CLOSE_ADDRESSID:2150", "QuelloniOSListener", "FullBanner1_Close" },
    };
}

// Adds an observer for one name per call. Names must match exactly, and an unknown one leaves the
// center untouched.
bool ObservePublisherNotification(host::NotificationCenter& center, const std::string& name)
{
    for (const PublisherNotification& notification : kPublisherNotifications)
        if (name == notification.name)
        {
            // The capture copies the row rather than the loop's reference, so the observer can run
            // after this function has returned.
            center.AddObserver(name, [notification] {
                ZiruzSendMessage(notification.objectName, notification.methodName, "");
            });
            return true;
        }
    return false;
}
