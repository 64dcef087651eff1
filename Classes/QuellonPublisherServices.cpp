#include "Classes/PublisherServices.h"
#include "Classes/PublisherOverlayView.h"
#include "Platform/Host/FoundationValue.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "services/live/quellonLive.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include "services/quellonCircle/quellonCircle.h"

void QuellonPublisherServices::SetKeychainAccessGroup(const std::string& group)
{
    quellonCircle::SetKeyChainGroup(group);
}
void QuellonPublisherServices::SetEnginePlatform(int flag) { quellonCircle::SetZiruz3dPlatform(flag != 0); }
void QuellonPublisherServices::RegisterNotification() { quellonCircle::registerNotification(); }
void QuellonPublisherServices::ResetNotification() { quellonCircle::resetNotification(); }

void QuellonPublisherServices::InitPortal(int applicationType, float x, float y)
{
    quellonLive::InitWithAppType(applicationType, x, y);
}

void QuellonPublisherServices::SetGame(const std::string& gameIdentifier, const std::string& saleCode,
                                       const std::string& marketCode)
{
    quellonLive::SetinitWithGID(gameIdentifier, saleCode, marketCode);
}

void QuellonPublisherServices::SetVerification(const std::string& deviceIdentifier, const std::string& systemVersion,
                                               const std::string& model)
{
    quellonLive::SetVerificationWithUUID(deviceIdentifier, systemVersion, model);
}

void QuellonPublisherServices::SetIconImageName(const std::string& name) { quellonLive::SetIconImageString(name); }
void QuellonPublisherServices::ShowButton(bool shown) { quellonLive::ShowButton(shown); }
void QuellonPublisherServices::CheckLogin() { quellonLive::CheckLogin(); }

void QuellonPublisherServices::CreateNewsBanner(const std::string& gameIdentifier, const std::string& version)
{
    quellonCircle::CreateBannerWithSuperView(gameIdentifier, version);
}

void QuellonPublisherServices::AddBanner(const std::string& addressId, int type, int direction)
{
    quellonCircle::AddBannerWithAddressId(addressId, type, direction);
}

void QuellonPublisherServices::ConnectBannerServer() { quellonCircle::InitBannerConnectBannerServer(); }

// The notification that opened the application is the first the device received; its entries
// beside "aps" are what the banners read.
void QuellonPublisherServices::CheckLaunchingOption(bool launchedByNotification)
{
    const std::vector<RemoteNotificationRecord>& received = GetReceivedRemoteNotifications();
    if (!launchedByNotification || received.empty())
    {
        quellonCircle::BannerCheckLaunchingOption(nullptr);
        return;
    }
    const host::FoundationValue empty = host::FoundationValue::Dictionary();
    quellonCircle::BannerCheckLaunchingOption(received.front().userInfo ? &*received.front().userInfo : &empty);
}

bool QuellonPublisherServices::IsLiveDialogShowing() const { return quellonLive::IsLiveDlg(); }
bool QuellonPublisherServices::IsIPad() const { return quellonCircle::IsIPad(); }
void QuellonPublisherServices::RunOnce() { quellon::GetServiceRunLoop().RunOnce(); }
bool QuellonPublisherServices::TakeTouch(float x, float y, bool ended)
{
    return HandlePublisherOverlayTouch(x, y, ended);
}
bool QuellonPublisherServices::TakeText(const std::string& text) { return HandlePublisherOverlayText(text); }
bool QuellonPublisherServices::TakeKey(int keyCode, bool down) { return HandlePublisherOverlayKey(keyCode, down); }
