/*
 * Serves an application's own ads, read from a JSON file, through banner and interstitial views
 * that report to delegates. Load replaces the ads and makes the added views ask again; Tick then
 * gives each unanswered view an ad in turn or tells its delegate that there is none. Views hold
 * only an index into the service's lists, and the service holds only pointers to views, so a view
 * must be removed before it is destroyed. HandleInput routes touches to a presented interstitial
 * first, then to an open banner page, then to the banners.
 */
#include "Platform/Host/AdServices.h"
#include "Platform/Host/DeviceFolders.h"
#include <nlohmann/json.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace host
{
    const char* const kAdSizePortrait = "ADBannerContentSizeIdentifierPortrait";
    const char* const kAdSizeLandscape = "ADBannerContentSizeIdentifierLandscape";

    namespace
    {
        const float kCloseButtonSize = 44;

        // Appends the ads of one list and returns false at the first malformed entry, possibly
        // after adding some, which is why Load passes in local lists. A missing list arrives as
        // null and counts as empty.
        bool ReadAds(const nlohmann::json& list, std::vector<HouseAd>& ads)
        {
            if (list.is_null())
                return true;
            if (!list.is_array())
                return false;
            for (const nlohmann::json& entry : list)
            {
                // The default is a JSON string, so an absent key passes as empty text, while a key
                // that is present with another type, null included, rejects the file. Checking
                // first also keeps the typed reads below from throwing.
                if (!entry.is_object() || !entry.value("headline", nlohmann::json("")).is_string() ||
                    !entry.value("body", nlohmann::json("")).is_string() ||
                    !entry.value("link", nlohmann::json("")).is_string())
                    return false;
                HouseAd ad;
                ad.headline = entry.value("headline", "");
                ad.body = entry.value("body", "");
                ad.link = entry.value("link", "");
                if (entry.contains("color"))
                {
                    const nlohmann::json& color = entry["color"];
                    if (!color.is_array() || color.size() != 3)
                        return false;
                    // The three components must be numbers from 0 to 1; without a color entry the
                    // ad keeps its default.
                    for (int i = 0; i < 3; ++i)
                    {
                        if (!color[i].is_number() || color[i].get<double>() < 0 || color[i].get<double>() > 1)
                            return false;
                        ad.color[i] = color[i].get<float>();
                    }
                }
                ads.push_back(ad);
            }
            return true;
        }

        template<typename T>
        bool Contains(const std::vector<T*>& views, const T* view)
        {
            // Compares addresses only and never follows the pointer, so it may be asked about a
            // view that has already been destroyed.
            return std::find(views.begin(), views.end(), view) != views.end();
        }

        AdFailure NoAdOfKind(const char* kind)
        {
            return { kAdErrorInventoryUnavailable, "No ad is available",
                     std::string("The application's house ads hold no ") + kind };
        }
    }

    // Leaves width and height untouched for an unknown identifier.
    bool AdSizeOf(const std::string& identifier, float& width, float& height)
    {
        if (identifier == kAdSizePortrait)
        {
            width = 320;
            height = 50;
            return true;
        }
        if (identifier == kAdSizeLandscape)
        {
            width = 480;
            height = 32;
            return true;
        }
        return false;
    }

    void AdBannerView::SetOrigin(float x, float y)
    {
        m_Frame.x = x;
        m_Frame.y = y;
    }

    void AdBannerView::SetCurrentContentSizeIdentifier(const std::string& identifier)
    {
        m_CurrentSize = identifier;
        // The result is ignored: an unknown identifier is stored, but the frame keeps its previous
        // size.
        AdSizeOf(identifier, m_Frame.width, m_Frame.height);
    }

    void AdBannerView::CancelBannerViewAction()
    {
        if (!m_ActionInProgress)
            return;
        // Cleared before the delegate is told, so that a nested call from the delegate returns at
        // once and the end is reported only once.
        m_ActionInProgress = false;
        if (delegate != nullptr)
            delegate->BannerViewActionDidFinish(*this);
    }

    const HouseAd* AdBannerView::GetAd() const
    {
        const std::vector<HouseAd>& ads = GetAdServices().GetBannerAds();
        // An index of -1 means no ad. The upper bound matters because the list may have been
        // replaced since the index was given. The pointer holds only until the next Load.
        return m_Ad >= 0 && size_t(m_Ad) < ads.size() ? &ads[m_Ad] : nullptr;
    }

    void AdInterstitial::CancelAction()
    {
        if (!m_ActionInProgress)
            return;
        m_ActionInProgress = false;
        if (delegate != nullptr)
            delegate->InterstitialAdActionDidFinish(*this);
    }

    const HouseAd* AdInterstitial::GetAd() const
    {
        const std::vector<HouseAd>& ads = GetAdServices().GetInterstitialAds();
        return m_Ad >= 0 && size_t(m_Ad) < ads.size() ? &ads[m_Ad] : nullptr;
    }

    bool AdServices::Load(const std::string& path, std::string& error)
    {
        // Views already added ask again, for ads of the new file.
        for (AdBannerView* banner : m_BannerViews)
        {
            banner->m_Ad = -1;
            banner->m_Answered = banner->m_ActionInProgress = false;
        }
        for (AdInterstitial* ad : m_InterstitialViews)
        {
            ad->m_Ad = -1;
            ad->m_Answered = ad->m_Presented = ad->m_ActionInProgress = false;
        }
        m_Available = false;
        // Emptied before the file is opened, so a missing or damaged file leaves no ads instead of
        // the old ones.
        m_Banners.clear();
        m_Interstitials.clear();
        m_NextBanner = m_NextInterstitial = 0;
        error.clear();
        std::ifstream file(path, std::ios::binary);
        if (!file)
        {
            // A missing file is a normal case and leaves the error empty; the caller tells it from
            // a failure by that.
            if (errno != ENOENT)
                error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        std::stringstream text;
        text << file.rdbuf();
        // With exceptions switched off, a syntax error yields a discarded value, which is tested
        // below.
        const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
        std::vector<HouseAd> banners, interstitials;
        if (json.is_discarded() || !json.is_object() || !ReadAds(json.value("banners", nlohmann::json()), banners) ||
            !ReadAds(json.value("interstitials", nlohmann::json()), interstitials))
        {
            error = path + " is damaged";
            return false;
        }
        // Both lists are taken over only after both have been read, so a fault in one never leaves
        // half a file in use.
        m_Banners = std::move(banners);
        m_Interstitials = std::move(interstitials);
        m_Available = true;
        return true;
    }

    void AdServices::AddBanner(AdBannerView& banner)
    {
        if (!Contains(m_BannerViews, &banner))
            m_BannerViews.push_back(&banner);
    }

    void AdServices::RemoveBanner(AdBannerView& banner) { std::erase(m_BannerViews, &banner); }

    void AdServices::AddInterstitial(AdInterstitial& ad)
    {
        if (!Contains(m_InterstitialViews, &ad))
            m_InterstitialViews.push_back(&ad);
    }

    void AdServices::RemoveInterstitial(AdInterstitial& ad) { std::erase(m_InterstitialViews, &ad); }

    void AdServices::Present(AdInterstitial& ad)
    {
        if (ad.IsLoaded() && Contains(m_InterstitialViews, &ad))
            ad.m_Presented = true;
    }

    void AdServices::Tick()
    {
        // A delegate may remove any view, itself included: each is looked for again before it hears.
        const std::vector<AdBannerView*> banners = m_BannerViews;
        for (AdBannerView* banner : banners)
        {
            if (!Contains(m_BannerViews, banner) || banner->m_Answered)
                continue;
            // Set before the delegate hears, so a Tick started from inside the delegate does not
            // answer this view again.
            banner->m_Answered = true;
            if (m_Banners.empty())
            {
                if (banner->delegate != nullptr)
                    banner->delegate->BannerViewDidFailToReceiveAd(*banner, NoAdOfKind("banner"));
                continue;
            }
            // Hands out the ads in rotation: with two ads, three banners get 0, 1 and 0. The index
            // is stored before the call so that the delegate already finds the ad.
            banner->m_Ad = int(m_NextBanner++ % m_Banners.size());
            if (banner->delegate != nullptr)
                banner->delegate->BannerViewDidLoadAd(*banner);
        }
        const std::vector<AdInterstitial*> interstitials = m_InterstitialViews;
        for (AdInterstitial* ad : interstitials)
        {
            if (!Contains(m_InterstitialViews, ad) || ad->m_Answered)
                continue;
            ad->m_Answered = true;
            if (m_Interstitials.empty())
            {
                if (ad->delegate != nullptr)
                    ad->delegate->InterstitialAdDidFail(*ad, NoAdOfKind("interstitial"));
                continue;
            }
            ad->m_Ad = int(m_NextInterstitial++ % m_Interstitials.size());
            if (ad->delegate != nullptr)
                ad->delegate->InterstitialAdDidLoad(*ad);
        }
    }

    void AdServices::SetWindowSize(float width, float height)
    {
        m_WindowWidth = width;
        m_WindowHeight = height;
    }

    AdFrame AdServices::GetCloseButton() const
    {
        // The top right corner of the window: 480 wide puts it at x = 436, 44 by 44.
        return { m_WindowWidth - kCloseButtonSize, 0, kCloseButtonSize, kCloseButtonSize };
    }

    const AdBannerView* AdServices::GetOpenPage() const
    {
        for (const AdBannerView* banner : m_BannerViews)
            if (banner->m_ActionInProgress)
                return banner;
        return nullptr;
    }

    const AdInterstitial* AdServices::GetPresentedInterstitial() const
    {
        // Looks only among added views, so removing an interstitial also ends its hold on the
        // input.
        for (const AdInterstitial* ad : m_InterstitialViews)
            if (ad->m_Presented)
                return ad;
        return nullptr;
    }

    void AdServices::Dismiss(AdInterstitial& ad)
    {
        // The framework unloads a presented ad once it is closed.
        ad.m_Presented = false;
        // m_Answered stays set, so Tick passes this view over until that flag is cleared.
        ad.m_Ad = -1;
        if (ad.delegate != nullptr)
            ad.delegate->InterstitialAdDidUnload(ad);
    }

    // Returns true when the touch belongs to an ad and must not reach the application.
    bool AdServices::HandleInput(const InputEvent& event)
    {
        if (event.kind != InputEvent::kTouch)
            return false;
        const TouchPoint& touch = event.touch;
        const bool ended = touch.phase == kTouchEventEnded;
        const bool inClose = GetCloseButton().Contains(touch.x, touch.y);

        // While an interstitial is shown it takes all touches in every phase, but only the end of
        // one acts: on the close button it dismisses the ad, elsewhere it reports a tap.
        if (const AdInterstitial* shown = GetPresentedInterstitial())
        {
            AdInterstitial& ad = *const_cast<AdInterstitial*>(shown);
            if (ended && inClose)
                Dismiss(ad);
            else if (ended && ad.delegate != nullptr && ad.GetAd() != nullptr)
                ad.delegate->InterstitialAdActionShouldBegin(ad, !ad.GetAd()->link.empty());
            return true;
        }
        // An open page covers the banners in the same way and can only be closed.
        if (const AdBannerView* open = GetOpenPage())
        {
            if (ended && inClose)
                const_cast<AdBannerView*>(open)->CancelBannerViewAction();
            return true;
        }

        for (AdBannerView* banner : m_BannerViews)
        {
            // A banner without an ad lets touches through. Where banners overlap, the one added
            // first gets the touch.
            if (!banner->inViewHierarchy || banner->hidden || banner->GetAd() == nullptr ||
                !banner->GetFrame().Contains(touch.x, touch.y))
                continue;
            if (touch.phase == kTouchEventBegan)
                m_PressedTouch = touch.identity;
            // A tap counts only if the touch that ends here is the one last pressed on a banner,
            // so a finger sliding in from elsewhere does not open it.
            if (ended && m_PressedTouch == touch.identity)
            {
                m_PressedTouch = 0;
                // A link leads out of the application, which the desktop does not follow.
                const bool leaves = !banner->GetAd()->link.empty();
                // The delegate may pause the player, whose scripts may remove any banner, this one too.
                if (banner->delegate != nullptr && banner->delegate->BannerViewActionShouldBegin(*banner, leaves) &&
                    !leaves && Contains(m_BannerViews, banner))
                    banner->m_ActionInProgress = true;
            }
            return true;
        }
        return false;
    }

    AdServices& GetAdServices()
    {
        static AdServices services;
        static bool loaded = false;
        if (!loaded)
        {
            // Set before the reload, which calls this function again; otherwise the two would call
            // each other without end.
            loaded = true;
            ReloadAdServices();
        }
        return services;
    }

    void ReloadAdServices()
    {
        std::string error;
        // Only a real read or format error is printed; an application without the file runs
        // silently with no ads.
        if (!GetAdServices().Load(GetBundlePath() + "/Data/HouseAds.json", error) && !error.empty())
            std::fprintf(stderr, "House ads: %s\n", error.c_str());
    }
}
