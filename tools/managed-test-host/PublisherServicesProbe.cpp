/*
 * Sets the publisher services up with the launch settings and then lets a test steer them: choose
 * a server's address, run their loop for a time, answer alerts and read what was shown. Page loads
 * reach the tests through a file static that the recording pages append to and a take empties.
 */
#include "tools/managed-test-host/PublisherServicesProbe.h"
#include "Classes/PublisherServices.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "services/live/quellonLive.h"
#include "services/newsbanner/NewsBannerVel.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/ServiceAlerts.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include "services/quellonCircle/quellonCircle.h"
#include "services/tests/RecordingWebPage.h"
#include <memory>
#include <vector>

namespace
{
    std::vector<std::string> s_PageLoads;

    class ProbePage : public RecordingWebPage
    {
    public:
        void Load(const std::string& address, const std::string* body) override
        {
            RecordingWebPage::Load(address, body);
            // The base class runs first, because the entry copied here is the last one in its
            // calls. Keeping the copy outside the page lets it outlive the page.
            s_PageLoads.push_back(calls.back());
        }
    };
}

void LaunchProbePublisherServices()
{
    using Settings = PublisherLaunchSettings;
    quellonCircle::SetKeyChainGroup(Settings::kKeychainAccessGroup);
    quellonCircle::SetZiruz3dPlatform(true);
    quellonLive::InitWithAppType(Settings::kPortalApplicationType, Settings::kPortalButtonX, Settings::kPortalButtonY);
    quellonLive::SetinitWithGID(Settings::kGameIdentifier, Settings::kSaleCode, Settings::kMarketCode);
}

bool UseProbePublisherServer(const std::string& name, const std::string& address)
{
    for (int server = 0; server < quellonCircle::kServerCount; ++server)
        if (name == quellonCircle::ServerName(static_cast<quellonCircle::Server>(server)))
        {
            // Written only for a name that matches a server, so an unknown name leaves the stored
            // settings as they were.
            quellon::SaveString("QuellonServer." + name, quellonCircle::MakeStoredAddress(address));
            return true;
        }
    return false;
}

void RunProbePublisherServices(double seconds)
{
    // The condition never holds, so only the time limit ends the run.
    quellon::GetServiceRunLoop().RunUntil([] { return false; }, seconds);
}

MonoObject* GetProbePublisherAlert()
{
    const std::vector<quellon::ServiceAlert>& alerts = quellon::GetShownAlerts();
    // This only looks at the alerts; taking one away is left to the answering call.
    if (alerts.empty())
        return nullptr;
    return reinterpret_cast<MonoObject*>(MonoStringNew(alerts.front().message));
}

bool AnswerProbePublisherAlert(int button) { return quellon::AnswerAlert(-1, button); }

void RecordProbePublisherPages()
{
    // The return type is spelled out so that the lambda gives the base class pointer; it would
    // otherwise be deduced as a pointer to ProbePage.
    SetLiveWebPageFactory([]() -> std::unique_ptr<LiveWebPage> { return std::make_unique<ProbePage>(); });
}

MonoObject* TakeProbePublisherPageLoads()
{
    MonoArray* loads = StringListToMonoArray(s_PageLoads);
    s_PageLoads.clear();
    return reinterpret_cast<MonoObject*>(loads);
}

std::string GetProbeBannerPage()
{
    NewsBannerVel* banners = NewsBannerVel::existing();
    NewsBannerVelController* slot = banners != nullptr ? banners->GetCurrentSlot() : nullptr;
    return slot != nullptr ? slot->GetLoadedPage() : std::string();
}
