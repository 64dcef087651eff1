/*
 * Keeps one slot's layout, banner order and show state, and moves them on with timers and page
 * events. The record has to come first through setBannerAddressData, then initBanner, then
 * showBanner. In a strip, showBannerBtn, RollingBanner and hideBannerBtn pass control along by
 * delayed calls named after the slot's number, and redisplayWithBannerId starts the round again. A
 * web slot loads one page at a time and ends in hideBanner, which has the manager free it. Both
 * kinds take their order from reSortBannerId, which writes back to the record's banners and the
 * manager's push code.
 */
#include "services/newsbanner/NewsBannerVelController.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/NotificationCenter.h"
#include "services/newsbanner/NewsBannerRecords.h"
#include "services/newsbanner/NewsBannerUrlConnection.h"
#include "services/newsbanner/NewsBannerVel.h"
#include "services/quellonCircle/PublisherCodecs.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include <algorithm>
#include <climits>
#include <cstdio>

NewsBannerVelController::NewsBannerVelController(int addressId, int type, int direction, float superWidth,
                                                 float superHeight, bool landscape)
    : bannerType(type), bannerDirection(direction), addressIds(addressId)
{
    // m_Built is still false here, so this stores the sides without a layout; the layout waits for
    // initBanner, when the record tells which kind of slot it is.
    Orient(superWidth, superHeight, landscape);
}

void NewsBannerVelController::Orient(float superWidth, float superHeight, bool landscape)
{
    // The sides oriented as the application is.
    const float larger = std::max(superWidth, superHeight), smaller = std::min(superWidth, superHeight);
    // The sides may come in either order: 480 by 800 with landscape set gives a width of 800 and a
    // height of 480.
    m_Landscape = landscape;
    m_Width = landscape ? larger : smaller;
    m_Height = landscape ? smaller : larger;
    if (!m_Built)
        return;
    // Layout puts a strip at its hidden place, so a strip that is out has to be moved back to the
    // newly computed shown place.
    Layout();
    if (IsStrip() && IsShow == 0)
        m_Container.y = m_nShowPositionY;
}

void NewsBannerVelController::RotationView(int n)
{
    if (n != 0)
        m_QuarterTurns = n % 4;
}

// Hidden and shown places are cut to whole units. The kind of slot is read from the record, so the
// record must be set before this runs.
void NewsBannerVelController::Layout()
{
    const float W = m_Width, H = m_Height;
    if (IsStrip())
    {
        // The container is g + h high and moves by h, so a hidden strip still leaves g on screen.
        // At the bottom with W 320 and H 480, g is 16 and h is 48: hidden y is 464 and shown y is
        // 416.
        const float g = 0.05f * W, h = 0.15f * W;
        if (bannerDirection == 1)
        {
            m_nHidePositionY = float(int(H - g));
            m_nShowPositionY = float(int(H - (g + h)));
            m_Container = { 0, H - g, W, g + h };
        }
        else
        {
            m_nHidePositionY = float(int(-h));
            m_nShowPositionY = 0;
            m_Container = { 0, -h, W, g + h };
        }
        return;
    }
    // The page takes 95% of the longer side and keeps a 1.805 ratio, centred. A landscape 800 by
    // 480 gives 760 by about 421, at x 20 and y about 29.5.
    float width, height;
    if (m_Landscape)
    {
        width = W * 760 / 800;
        height = width / 1.805f;
    }
    else
    {
        height = H * 760 / 800;
        width = height / 1.805f;
    }
    m_Container = { W / 2 - width / 2, H / 2 - height / 2, width, height };
}

NewsBannerVelController::~NewsBannerVelController()
{
    // The queued calls capture this, so they must be cancelled before the slot goes. The names
    // must match those used when queuing.
    quellon::ServiceRunLoop& loop = quellon::GetServiceRunLoop();
    loop.CancelPerforms("banner.rolling." + std::to_string(addressIds));
    loop.CancelPerforms("banner.redisplay." + std::to_string(addressIds));
    loop.CancelPerforms("banner.close." + std::to_string(addressIds));
}

void NewsBannerVelController::setBannerAddressData(const newsBannerAddress* record)
{
    // The show state and the built flag survive a change of record. A roll still queued finds the
    // order empty and ends there.
    addressData = record;
    sortBannerIds.clear();
    m_Sorted = false;
    rollingIdx = 0;
}

// The record decides the kind, not bannerType, so a slot without a record counts as a web slot.
bool NewsBannerVelController::IsStrip() const { return addressData != nullptr && addressData->bannerType == 2; }

const newsBannerId* NewsBannerVelController::GetShownBanner() const
{
    return rollingIdx >= 0 && rollingIdx < int(sortBannerIds.size()) ? sortBannerIds[size_t(rollingIdx)] : nullptr;
}

bool NewsBannerVelController::initBanner()
{
    if (addressData == nullptr)
        return false;
    if (IsStrip())
    {
        // The period is read again on each call, so a built strip picks up a new record's value at
        // its next scheduling, while its layout is kept.
        rollingTime = addressData->autoRollingPeriod;
        rollingIdx = 0;
        if (m_Built)
            return true;
        Layout();
        m_Built = true;
        return true;
    }
    if (m_Built)
        return true;
    Layout();
    m_CloseShown = false;
    const std::string target = "banner.close." + std::to_string(addressIds);
    // The close button appears after two seconds even if the page has not finished loading;
    // webViewDidFinishLoad can bring it sooner.
    quellon::GetServiceRunLoop().PerformAfterDelay(2.0, target, [this] { deleayBackButtonShow(); });
    // One banner needs no page buttons and gives 0; two give 2, five give 3.
    m_PageButtons =
        addressData->bannerIdStrings.size() > 1 ? int(std::min<size_t>(3, addressData->bannerIdStrings.size())) : 0;
    m_Built = true;
    return true;
}

// Needs a record, which the callers here check first. The order holds pointers into the record's
// banners, and the priorities set here stay in them for the next sort.
void NewsBannerVelController::reSortBannerId()
{
    NewsBannerVel* manager = NewsBannerVel::shared();
    const std::string code = manager != nullptr ? manager->pushResponseCode : "0";
    const newsBannerId* first = FirstBanner();
    // An existing order is kept while no push code is waiting and its first banner has volume
    // left. A code of "0" keeps it; "-1" or a number above 0 sorts again.
    if (m_Sorted && code != "-1" && NewsIntegerOfText(code) <= 0 && first != nullptr && first->volumeCount >= 1)
        return;
    sortBannerIds.clear();
    newsBannerAddress* record = const_cast<newsBannerAddress*>(addressData);
    // Ids without a banner and repeated ids are skipped, and the walk ends early once every banner
    // has a place.
    for (const std::string& id : record->bannerIdStrings)
    {
        if (sortBannerIds.size() >= record->bannerIdArray.size())
            break;
        auto found = record->bannerIdArray.find(id);
        if (found == record->bannerIdArray.end() ||
            std::find(sortBannerIds.begin(), sortBannerIds.end(), &found->second) != sortBannerIds.end())
            continue;
        // Adding to savedPriority rather than priority keeps repeated sorts from piling up: a
        // saved 3 gives 259 each time.
        newsBannerId& banner = found->second;
        // A spent banner goes behind the others, its priority held to an int.
        if (banner.volumeCount == 0)
            banner.priority = banner.savedPriority > INT_MAX - 256 ? INT_MAX : banner.savedPriority + 256;
        // This comes after the spent check, so a matching banner goes to the front even when
        // spent. The code then becomes "-1", which keeps it from raising another banner later.
        if (manager != nullptr && banner.pushResponseCode == manager->pushResponseCode)
        {
            banner.priority = 0;
            manager->pushResponseCode = "-1";
        }
        sortBannerIds.push_back(&banner);
    }
    // Equal priorities fall back to the id as a number, so "9" comes before "10", which a text
    // comparison would reverse.
    std::stable_sort(sortBannerIds.begin(), sortBannerIds.end(), [](const newsBannerId* a, const newsBannerId* b) {
        if (a->priority != b->priority)
            return a->priority < b->priority;
        return NewsIntegerOfText(a->bannerId) < NewsIntegerOfText(b->bannerId);
    });
    m_Sorted = true;
}

void NewsBannerVelController::showBanner()
{
    if (addressData == nullptr)
        return;
    if (IsStrip())
    {
        // Only the first showing starts here; later ones come from the redisplay timer.
        if (IsShow == -1)
            showBannerBtn();
        return;
    }
    reSortBannerId();
    rollingIdx = 0;
    newsBannerId* first = FirstBanner();
    // With no page to load the slot closes itself, so observers still get the close notification.
    if (first == nullptr || first->url.empty())
    {
        hideBanner();
        return;
    }
    first->increaseImpression();
    m_LoadedPage = first->url;
}

void NewsBannerVelController::hideBanner()
{
    if (addressData == nullptr)
        return;
    if (IsStrip())
    {
        hideBannerBtn();
        return;
    }
    m_LoadedPage.clear();
    // The name is built before the manager frees the slot, so posting it reads nothing from the
    // record. Slot 7 posts "CLOSE_ADDRESSID:7".
    const std::string name = "CLOSE_ADDRESSID:" + std::to_string(addressIds);
    std::printf("%s\n", name.c_str());
    if (NewsBannerVel* manager = NewsBannerVel::shared())
        manager->freeBannerWithId(addressData->bannerAddressId);
    Post(name);
}

void NewsBannerVelController::showBannerBtn()
{
    IsShow = 0;
    reSortBannerId();
    rollingIdx = 0;
    if (newsBannerId* first = FirstBanner())
    {
        first->setBannerClick();
        first->increaseImpression();
    }
    m_Container.y = m_nShowPositionY;
    CurrentAdrressId = addressData->bannerAddressId;
    // A period of 0 means no rolling. The token is a copy of the address id, so a call queued for
    // another record can be told apart when it fires.
    if (rollingTime != 0)
        quellon::GetServiceRunLoop().PerformAfterDelay(rollingTime, "banner.rolling." + std::to_string(addressIds),
                                                       [this, token = CurrentAdrressId] { RollingBanner(token); });
}

void NewsBannerVelController::hideBannerBtn()
{
    // A second hide returns here and does not queue another redisplay.
    if (IsShow == 1)
        return;
    IsShow = 1;
    m_Container.y = m_nHidePositionY;
    quellon::ServiceRunLoop& loop = quellon::GetServiceRunLoop();
    loop.CancelPerforms("banner.rolling." + std::to_string(addressIds));
    // A slot whose record a later document took away stays hidden.
    if (addressData == nullptr)
        return;
    loop.PerformAfterDelay(addressData->redisplayPeriod, "banner.redisplay." + std::to_string(addressIds),
                           [this, token = CurrentAdrressId] { redisplayWithBannerId(token); });
}

void NewsBannerVelController::RollingBanner(const std::string& token)
{
    if (IsShow != 0 || addressData == nullptr || token != addressData->bannerAddressId || sortBannerIds.size() < 2)
        return;
    // The index wraps: with three banners, 2 is followed by 0. Each step queues the next, so an
    // early return above ends the chain.
    rollingIdx = (rollingIdx + 1) % int(sortBannerIds.size());
    sortBannerIds[size_t(rollingIdx)]->increaseImpression();
    CurrentAdrressId = addressData->bannerAddressId;
    if (rollingTime != 0)
        quellon::GetServiceRunLoop().PerformAfterDelay(rollingTime, "banner.rolling." + std::to_string(addressIds),
                                                       [this, token] { RollingBanner(token); });
}

void NewsBannerVelController::redisplayWithBannerId(const std::string& token)
{
    if (IsShow == 1 && addressData != nullptr && token == addressData->bannerAddressId)
        showBannerBtn();
}

void NewsBannerVelController::RollingStop()
{
    if (addressData == nullptr)
        return;
    quellon::GetServiceRunLoop().PerformAfterDelay(addressData->redisplayPeriod,
                                                   "banner.redisplay." + std::to_string(addressIds),
                                                   [this, token = CurrentAdrressId] { redisplayWithBannerId(token); });
}

void NewsBannerVelController::RedisplayStop()
{
    quellon::GetServiceRunLoop().CancelPerforms("banner.redisplay." + std::to_string(addressIds));
}

void NewsBannerVelController::GoBannerOpenUrl()
{
    const newsBannerId* banner = GetShownBanner();
    if (IsShow != 0 || banner == nullptr || banner->logUrl.empty())
        return;
    // A close link is posted to observers instead of opened, and the strip returns after its
    // redisplay period.
    if (banner->logUrl.find("close-pass") != std::string::npos)
    {
        Post(banner->logUrl);
        hideBannerBtn();
        return;
    }
    OpenOutside(banner->logUrl + "?" + NewsBannerUrlConnection::shared().makeClickLogParam() +
                "&BANNER_ID=" + banner->bannerId);
}

bool NewsBannerVelController::shouldStartLoad(const std::string& address)
{
    // The close test comes first, so an address holding both marks closes the slot. Other
    // addresses load in the page.
    const newsBannerId* banner = GetShownBanner();
    if (address.find("close-pass") != std::string::npos)
    {
        Post(address);
        hideBanner();
        return false;
    }
    if (address.find("TARGET_") != std::string::npos)
    {
        OpenOutside(address + "&BANNER_ID=" + (banner != nullptr ? banner->bannerId : std::string()) + "&" +
                    NewsBannerUrlConnection::shared().makeClickLogParam());
        return false;
    }
    return true;
}

void NewsBannerVelController::ClickPage(int index)
{
    // Buttons are counted from the record's id list, but the order may be shorter, so both limits
    // are checked: three ids with one unknown give three buttons and two banners, and index 2 is
    // refused. The current page is refused too, so it counts no second impression.
    if (index == rollingIdx || index < 0 || index >= m_PageButtons || index >= int(sortBannerIds.size()))
        return;
    rollingIdx = index;
    sortBannerIds[size_t(index)]->increaseImpression();
    m_LoadedPage = sortBannerIds[size_t(index)]->url;
}

void NewsBannerVelController::OpenOutside(const std::string& link)
{
    m_OpenedLink = quellon::EscapeUrl(link);
    host::OpenURL(m_OpenedLink);
}

void NewsBannerVelController::Post(const std::string& name) { host::GetNotificationCenter().Post(name); }

void NewsBannerVelController::webViewDidStartLoad()
{
    // Uses existing() so that a page event does not make a manager.
    if (NewsBannerVel* banners = NewsBannerVel::existing())
        banners->showActivity();
}

void NewsBannerVelController::webViewDidFinishLoad()
{
    if (NewsBannerVel* banners = NewsBannerVel::existing())
        banners->hideActivity();
    deleayBackButtonShow();
}

void NewsBannerVelController::webViewDidFailLoad()
{
    // The close button is left to the delayed call from initBanner.
    if (NewsBannerVel* banners = NewsBannerVel::existing())
        banners->hideActivity();
}

void NewsBannerVelController::deleayBackButtonShow()
{
    if (!IsStrip())
        m_CloseShown = true;
}
