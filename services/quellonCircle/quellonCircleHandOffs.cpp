/*
 * Passes the game's calls on to the profile, connect, push, crash, banner and debug services,
 * adding little beyond null checks, number parsing and the choice of push server. The only state
 * kept here is s_Waiting, one banner slot that was asked for before the banners were ready.
 * loadBannerWithId fills it, showBannerWithId and freeBannerWithId amend it, and the ready
 * notification runs LoadWaitingSlot, which empties it. A load must therefore come before its show
 * for the show to be remembered.
 */
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/FoundationValue.h"
#include "Platform/Host/NotificationCenter.h"
#include "services/crash/Exception.h"
#include "services/newsbanner/NewsBannerVel.h"
#include "services/profiling/PushHandler.h"
#include "services/profiling/QNCPIConnect.h"
#include "services/profiling/QnDebugTool.h"
#include "services/profiling/QnProfile.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/quellonCircle.h"
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

// Returns -1 when the terms view is put up instead; no profile is sent on that path, so the caller
// gets SendProfile's own result only once the terms no longer stand in the way.
int quellonCircle::SendProfileDataWithHostType(int hostType, int gameId, int saleCode, bool terms)
{
    // The key carries the bundle identifier, and a stored 0 counts as not accepted.
    const int accepted = quellon::LoadInt(std::string(quellon::ApplicationInfo::kBundleIdentifier) + "_TermsAccept");
    if (terms && QnProfile::CheckKoreaArea() && accepted == 0)
    {
        host::GetNotificationCenter().Post("QNTERMS_TERMS_SHOW");
        QnProfile::shared().makeTermsView(hostType, gameId, saleCode);
        return -1;
    }
    // Posted whenever the terms do not hold up the profile, so also when terms is false or the
    // area check fails, not only after an acceptance.
    host::GetNotificationCenter().Post("QNTERMS_TERMS_PASS");
    return QnProfile::SendProfile(hostType, gameId, saleCode);
}

void quellonCircle::CPIConnectwithCPIID(const std::string& key, const std::string& gameId, const std::string& saleCode,
                                        const std::string& marketCode, const std::string& packageName)
{
    QNCPIConnect::ConnectWithAppKey(key, gameId, saleCode, marketCode, packageName);
}

void quellonCircle::CPIResume() { QNCPIConnect::resume(); }
void quellonCircle::CPISuspend() { QNCPIConnect::suspend(); }

void quellonCircle::registerNotification() { PushHandler::shared().registerNotification(); }

void quellonCircle::sendDeviceToken(const quellon::Bytes& token, int gameId, int saleCode)
{
    const std::string resolved = ServerAddress(GetTestHost() ? kPushTest : kPushLive);
    if (GetTestHost())
        std::printf("IDC_PUSH_HOST_TEST[%s]\n", resolved.c_str());
    // 33444 is used when the address names no port.
    const auto [host, port] = HostAndPort(resolved, 33444);
    // The game and the server are set before the token is handed over, so the handler already has
    // them when the token arrives.
    PushHandler::shared().setGameID(gameId, host, port, saleCode);
    PushHandler::shared().didRegisterForRemoteNotificationsWithDeviceToken(token);
}

void quellonCircle::didFailToRegisterForRemoteNotificationWithError(const std::string& error)
{
    PushHandler::shared().didFailToRegisterForRemoteNotificationWithError(error);
}

void quellonCircle::receiveRemoteNotification(const host::FoundationValue& payload, const std::string& gameTitle,
                                              bool active)
{
    PushHandler::shared().receiveRemoteNotification(payload, gameTitle, active);
}

void quellonCircle::destroyNotification() { PushHandler::destroy(); }

void quellonCircle::SetGameName(const std::string& gameName, const std::optional<std::string>& mailAddress)
{
    Exception::GetInst().SetGameName(gameName, mailAddress);
}

void quellonCircle::CreateBannerWithSuperView(const std::string& gameId, const std::string& version)
{
    NewsBannerVel::CreateNewsBannerWithGameID(gameId, version, 1);
}

void quellonCircle::AddBannerWithAddressId(const std::string& addressId, int type, int direction)
{
    // atoi turns text that does not start with a number into id 0.
    if (NewsBannerVel* banners = NewsBannerVel::shared())
        banners->addNewsBannerAddressWithId(std::atoi(addressId.c_str()), type, direction);
}

void quellonCircle::InitBannerConnectBannerServer()
{
    if (NewsBannerVel* banners = NewsBannerVel::shared())
        banners->InitializeConnectBannerServer();
}

void quellonCircle::BannerCheckLaunchingOption(const host::FoundationValue* remoteNotification)
{
    if (remoteNotification == nullptr)
        return;
    const host::FoundationValue* news = remoteNotification->Find("qnnews");
    // Runs without a "qnnews" string too: the code is then set to nullopt rather than left as it
    // was.
    if (NewsBannerVel* banners = NewsBannerVel::shared())
        banners->setPushResponseCode(news != nullptr && news->kind == host::FoundationValue::kString
                                         ? std::optional(news->bytes)
                                         : std::nullopt);
    if (const host::FoundationValue* target = remoteNotification->Find("TARGETURL");
        target != nullptr && target->kind == host::FoundationValue::kString)
        host::OpenURL(target->bytes);
}

void quellonCircle::BannerMakeImpression()
{
    if (NewsBannerVel* banners = NewsBannerVel::shared())
        banners->makeImpression();
}

namespace
{
    // The slot the game asked for before the banners were ready: it is loaded, and shown when the
    // game asked for that too, as soon as they are.
    struct WaitingSlot
    {
        // Empty while no slot waits.
        std::optional<std::string> id;
        bool show = false;
    };
    WaitingSlot s_Waiting;

    void LoadWaitingSlot()
    {
        // Emptied before the load, because handlers run by the load may ask for another slot, and
        // that new request must not be wiped afterwards.
        const WaitingSlot waiting = std::exchange(s_Waiting, {});
        NewsBannerVel* banners = NewsBannerVel::existing();
        if (!waiting.id || banners == nullptr)
            return;
        banners->loadBannerWithId(*waiting.id);
        // The load may have run the slot's handlers: the manager is looked up again.
        if (waiting.show && (banners = NewsBannerVel::existing()) != nullptr)
            banners->showBannerWithId(*waiting.id);
    }

    void WaitForBanners(const std::string& addressId)
    {
        // A function-local static, so the observer is added at the first wait only; later waits
        // just replace the slot it will read.
        static const int observer =
            host::GetNotificationCenter().AddObserver(NewsBannerVel::kReadyNotification, LoadWaitingSlot);
        (void)observer;
        // Only the latest request survives: loading "3" and then "5" before the banners are ready
        // loads just "5". The show flag starts again at false, even for the same slot.
        s_Waiting = { addressId, false };
    }
}

void quellonCircle::loadBannerWithId(const std::string& addressId)
{
    NewsBannerVel* banners = NewsBannerVel::shared();
    if (banners == nullptr)
        return;
    if (banners->IsReady())
    {
        // A direct load drops an older waiting slot, or a later ready notification would load that
        // one over it.
        s_Waiting = {};
        banners->loadBannerWithId(addressId);
    }
    else
        WaitForBanners(addressId);
}

void quellonCircle::showBannerWithId(const std::string& addressId)
{
    // An empty optional equals no string, so with nothing waiting this is false for every id.
    if (s_Waiting.id == addressId)
        s_Waiting.show = true;
    if (NewsBannerVel* banners = NewsBannerVel::shared())
        banners->showBannerWithId(addressId);
}

void quellonCircle::freeBannerWithId(const std::string& addressId)
{
    // Without this a slot freed before the banners were ready would still be loaded once they are.
    if (s_Waiting.id == addressId)
        s_Waiting = {};
    if (NewsBannerVel* banners = NewsBannerVel::shared())
        banners->freeBannerWithId(addressId);
}

bool quellonCircle::existBannerWithID(const std::string& addressId)
{
    NewsBannerVel* banners = NewsBannerVel::shared();
    return banners != nullptr && banners->existBannerWithId(addressId);
}

void quellonCircle::DBT_SetLog(bool on, float seconds) { QnDebugTool::SetLog(on, seconds); }
