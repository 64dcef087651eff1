/*
 * Passes each step of the interface on to the code that carries it out: the portal's steps to
 * quellonLive, the keychain, notification and banner steps to quellonCircle, and touches, typing
 * and keys to the overlay view. The class keeps no state of its own, so the order its caller uses
 * is the order the services see. Beside it, a parser turns a list of server addresses into stored
 * settings, checking the whole list before it writes any.
 */
#include "Classes/PublisherServices.h"
#include "Classes/PublisherOverlayView.h"
#include "Platform/Host/FoundationValue.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "services/live/quellonLive.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include "services/quellonCircle/quellonCircle.h"
#include <algorithm>
#include <utility>
#include <vector>

void QuellonPublisherServices::SetKeychainAccessGroup(const std::string& group)
{
    quellonCircle::SetKeyChainGroup(group);
}
// Any flag but 0 counts as true; the launch passes 1.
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
    // With no record received, even a launch by notification is reported as an ordinary one, by
    // null.
    if (!launchedByNotification || received.empty())
    {
        quellonCircle::BannerCheckLaunchingOption(nullptr);
        return;
    }
    // A notification without user info is passed as an empty dictionary, which keeps it distinct
    // from the null of an ordinary launch. The dictionary is a named local because its address
    // must stay valid during the call.
    const host::FoundationValue empty = host::FoundationValue::Dictionary();
    quellonCircle::BannerCheckLaunchingOption(received.front().userInfo ? &*received.front().userInfo : &empty);
}

void QuellonPublisherServices::SendDeviceToken(const std::string& token, int gameIdentifier, int saleCode)
{
    // Built from the whole range of the string, so zero bytes inside the token are kept.
    quellonCircle::sendDeviceToken(quellon::Bytes(token.begin(), token.end()), gameIdentifier, saleCode);
}
void QuellonPublisherServices::DidFailToRegisterForRemoteNotifications(const std::string& error)
{
    quellonCircle::didFailToRegisterForRemoteNotificationWithError(error);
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

// Works in two passes: the list is first parsed into settings, and they are saved only once every
// part has proved valid. The error text is written only on failure, and an empty list stores
// nothing and returns true.
bool StorePublisherServerAddresses(const std::string& list, std::string& error)
{
    std::vector<std::pair<std::string, std::string>> settings;
    // Start passes the list's size only after the last part. For "x,y" the first part ends at 1
    // and start becomes 2; no comma follows, so end is 3 and start becomes 4, past the size of 3.
    // A trailing comma gives one more, empty part, which is skipped.
    for (size_t start = 0; start <= list.size();)
    {
        const size_t end = std::min(list.find(',', start), list.size());
        const std::string part = list.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        // Only the first '=' splits the part, so an address may hold more of them, though never a
        // comma. Without any '=' the whole part is taken as the name.
        const size_t equals = part.find('=');
        const std::string name = part.substr(0, equals);
        int server = 0;
        // Stops at the server whose name matches exactly, or at kServerCount when none does.
        while (server < quellonCircle::kServerCount &&
               name != quellonCircle::ServerName(static_cast<quellonCircle::Server>(server)))
            ++server;
        if (server == quellonCircle::kServerCount)
        {
            error = "\"" + name + "\" names no server of the publisher's services";
            return false;
        }
        // Catches both forms of a missing address, "Portal" and "Portal=".
        if (equals == std::string::npos || equals + 1 == part.size())
        {
            error = "the server " + name + " is given no address";
            return false;
        }
        settings.emplace_back(std::string("QuellonServer.") + name, part.substr(equals + 1));
    }
    // Settings are saved in list order, so when a server is named twice its later address is
    // written last.
    for (const auto& [key, address] : settings)
        quellon::SaveString(key, quellonCircle::MakeStoredAddress(address));
    return true;
}
