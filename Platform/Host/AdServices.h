#pragma once
#include "Platform/Host/InputEvents.h"
#include <set>
#include <string>
#include <vector>

// Stands in for the device's advertising framework with house ads: the application's own ads,
// described in a file of its data (Data/HouseAds.json, which the packer writes from its
// description). Without that file the framework's classes are absent, as on a system without
// advertising. An ad view asks for its ad when it is added and hears its delegate on a later tick,
// as the framework answers after its request. A tap on a shown banner opens the ad's page over the
// application until the page's close button is tapped; a presented interstitial covers the window
// until its close button is tapped, after which it unloads. Main thread only.
namespace host
{
    struct AdFrame
    {
        float x = 0, y = 0, width = 0, height = 0; // window points, y down

        bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    };

    // The framework's error codes that house ads give.
    enum AdErrorCode
    {
        kAdErrorUnknown = 0,
        kAdErrorInventoryUnavailable = 4,
    };

    struct AdFailure
    {
        int code = kAdErrorUnknown;
        std::string description;
        std::string failureReason;
    };

    struct HouseAd
    {
        std::string headline;
        std::string body;
        // Where a tap on the ad leads out of the application; empty: the ad's page opens inside it.
        std::string link;
        float color[3] = { 0.2F, 0.4F, 0.8F };
    };

    class AdBannerView;
    class AdInterstitial;

    class AdBannerDelegate
    {
    public:
        virtual ~AdBannerDelegate() = default;
        virtual void BannerViewDidLoadAd(AdBannerView& banner) = 0;
        virtual void BannerViewDidFailToReceiveAd(AdBannerView& banner, const AdFailure& error) = 0;
        // False keeps the action from beginning.
        virtual bool BannerViewActionShouldBegin(AdBannerView& banner, bool willLeaveApplication) = 0;
        virtual void BannerViewActionDidFinish(AdBannerView& banner) = 0;
    };

    class AdInterstitialDelegate
    {
    public:
        virtual ~AdInterstitialDelegate() = default;
        virtual void InterstitialAdDidLoad(AdInterstitial& ad) = 0;
        virtual void InterstitialAdDidFail(AdInterstitial& ad, const AdFailure& error) = 0;
        virtual bool InterstitialAdActionShouldBegin(AdInterstitial& ad, bool willLeaveApplication) = 0;
        virtual void InterstitialAdActionDidFinish(AdInterstitial& ad) = 0;
        virtual void InterstitialAdDidUnload(AdInterstitial& ad) = 0;
    };

    // The content-size identifiers the framework exports, and the banner size of each.
    extern const char* const kAdSizePortrait;
    extern const char* const kAdSizeLandscape;
    // False, and the size untouched, for any other identifier.
    bool AdSizeOf(const std::string& identifier, float& width, float& height);

    class AdBannerView
    {
    public:
        AdBannerDelegate* delegate = nullptr;
        bool hidden = false;
        // Added to the GL view: only then is it drawn and tapped.
        bool inViewHierarchy = false;
        std::set<std::string> requiredContentSizeIdentifiers;

        // The size follows the current content size; the origin is the owner's.
        const AdFrame& GetFrame() const { return m_Frame; }
        void SetOrigin(float x, float y);
        const std::string& GetCurrentContentSizeIdentifier() const { return m_CurrentSize; }
        // An identifier the framework does not know is kept and leaves the size as it is.
        void SetCurrentContentSizeIdentifier(const std::string& identifier);

        bool IsBannerLoaded() const { return m_Ad >= 0; }
        bool IsBannerViewActionInProgress() const { return m_ActionInProgress; }
        // Closes the ad's page; the delegate hears that the action finished.
        void CancelBannerViewAction();
        // Null until an ad loaded.
        const HouseAd* GetAd() const;

    private:
        friend class AdServices;
        AdFrame m_Frame { 0, 0, 320, 50 };
        std::string m_CurrentSize = kAdSizePortrait;
        int m_Ad = -1;
        bool m_ActionInProgress = false;
        bool m_Answered = false;
    };

    class AdInterstitial
    {
    public:
        AdInterstitialDelegate* delegate = nullptr;

        bool IsLoaded() const { return m_Ad >= 0; }
        bool IsActionInProgress() const { return m_ActionInProgress; }
        void CancelAction();
        bool IsPresented() const { return m_Presented; }
        const HouseAd* GetAd() const;

    private:
        friend class AdServices;
        int m_Ad = -1;
        bool m_Presented = false;
        bool m_ActionInProgress = false;
        bool m_Answered = false;
    };

    class AdServices
    {
    public:
        // Reads the house ads; false with the reason for a damaged file, false with no reason for a
        // missing one. Either way the framework is then absent. Views already added lose their ads
        // and ask again.
        bool Load(const std::string& path, std::string& error);
        bool IsAvailable() const { return m_Available; }
        const std::vector<HouseAd>& GetBannerAds() const { return m_Banners; }
        const std::vector<HouseAd>& GetInterstitialAds() const { return m_Interstitials; }

        // Views ask for their ads when added and are answered by a later Tick; a view must be
        // removed before it goes.
        void AddBanner(AdBannerView& banner);
        void RemoveBanner(AdBannerView& banner);
        void AddInterstitial(AdInterstitial& ad);
        void RemoveInterstitial(AdInterstitial& ad);
        // Covers the window with a loaded ad.
        void Present(AdInterstitial& ad);
        void Tick();

        // The window the full-screen pages cover, in points.
        void SetWindowSize(float width, float height);
        AdFrame GetWindowFrame() const { return { 0, 0, m_WindowWidth, m_WindowHeight }; }
        // The close button of a full-screen page: the window's top right corner.
        AdFrame GetCloseButton() const;

        // Taps on the pages and on shown banners; true when an ad took the event (the pages take
        // every touch), which then reaches nothing else.
        bool HandleInput(const InputEvent& event);

        const std::vector<AdBannerView*>& GetBanners() const { return m_BannerViews; }
        // The banner whose page is open, or null.
        const AdBannerView* GetOpenPage() const;
        const AdInterstitial* GetPresentedInterstitial() const;
        bool CoversWindow() const { return GetOpenPage() != nullptr || GetPresentedInterstitial() != nullptr; }

    private:
        void Dismiss(AdInterstitial& ad);

        bool m_Available = false;
        std::vector<HouseAd> m_Banners, m_Interstitials;
        std::vector<AdBannerView*> m_BannerViews;
        std::vector<AdInterstitial*> m_InterstitialViews;
        // Each new load takes the next ad of its kind, from the file's first.
        size_t m_NextBanner = 0, m_NextInterstitial = 0;
        float m_WindowWidth = 320, m_WindowHeight = 480;
        uint64_t m_PressedTouch = 0;
    };

    // The application's house ads, read from its data on first use.
    AdServices& GetAdServices();
    // Reads them again, for a bundle that changed (tests).
    void ReloadAdServices();
}
