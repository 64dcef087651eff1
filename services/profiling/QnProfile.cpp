#include "services/profiling/QnProfile.h"
#include "Platform/Host/CellularProvider.h"
#include "Platform/Host/NotificationCenter.h"
#include "services/profiling/Socket.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/ServiceAlerts.h"
#include "services/quellonCircle/quellonCircle.h"
#include <cstdio>

QnProfile& QnProfile::shared()
{
    static QnProfile profile;
    return profile;
}

bool QnProfile::CheckKoreaArea()
{
    const std::optional<host::CellularProvider>& carrier = host::GetCellularProvider();
    if (carrier && !carrier->mobileCountryCode.empty())
        return carrier->mobileCountryCode == "450";
    return quellonCircle::getCurrentLanguage().value_or("") == "ko";
}

void QnProfile::makeTermsView(int type, int gameId, int saleCode)
{
    hostType = type;
    GID = gameId;
    SalesCode = saleCode;
    Auth_Terms = Info_Terms = false;
    m_Shown = true;
}

void QnProfile::ACCPET_BTClick()
{
    if (!IsAcceptEnabled())
    {
        quellon::ShowAlert(
            { "약관 동의", "서비스 이용약관 및 개인정보 수집 및 이용안내에 동의해 주세요.", { "OK" }, 0, nullptr });
        return;
    }
    quellon::SaveInt(std::string(quellon::ApplicationInfo::kBundleIdentifier) + "_TermsAccept", 1);
    SendProfile(hostType, GID, SalesCode);
    host::GetNotificationCenter().Post("QNTERMS_ACCEPT_CLICK");
    Destory();
}

int QnProfile::SendProfile(int hostType, int gameId, int saleCode)
{
    const bool test = quellonCircle::GetTestHost();
    quellonCircle::Server server;
    int port;
    if (quellonCircle::GetLinePlatform())
    {
        std::puts("LINE PROFILE");
        server = test ? quellonCircle::kAwcProfileTest : quellonCircle::kAwcProfileLive;
        port = 26380;
    }
    else if (hostType != 0)
    {
        std::puts(test ? "PROFILE\nIDC_HOST TEST PROFILE" : "PROFILE\nIDC_HOST PROFILE");
        server = test ? quellonCircle::kIdcProfileTest : quellonCircle::kIdcProfileLive;
        port = test ? 32010 : 11040;
    }
    else
    {
        std::puts(test ? "PROFILE\nAWC_HOST TEST PROFILE" : "PROFILE\nAWC_HOST PROFILE");
        server = test ? quellonCircle::kAwcProfileTest : quellonCircle::kAwcProfileLive;
        port = 26380;
    }
    const auto [host, resolvedPort] = quellonCircle::HostAndPort(quellonCircle::ServerAddress(server), port);
    return Socket::sendProfileDataWithHost(host, resolvedPort, gameId, saleCode);
}
