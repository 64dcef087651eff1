/*
 * Gives scripts banner and full-screen ads on top of the host's ad services. Each wrapper owns a
 * host ad and a delegate; the host reports loads, failures and actions to the delegate, which
 * keeps the last error and, where the ad covers the game, pauses or resumes the player. A banner
 * also has an observer that lays it out again on the rotation notifications, which the layout
 * setters post too. Without ad services a wrapper holds no host ad, and its methods do nothing or
 * give empty results. Wrappers let go on other threads wait in a shared list until
 * UpdateAdvertising destroys them on the main thread.
 */
#include "PlatformDependent/iPhonePlayer/iPhoneAdvertising.h"
#include "Platform/Host/MainScreen.h"
#include "Platform/Host/NotificationCenter.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Threads/Thread.h"
#include <mutex>

namespace
{
    const char* const kViewWillRotate = "kZiruzViewWillRotate";
    // Also posted by SetAutoSize and SetAutoPosition, so a layout can run without a rotation and
    // without the notification above coming first.
    const char* const kViewDidRotate = "kZiruzViewDidRotate";
    // Compared with the values ScreenManager::GetScreenOrientation returns.
    const int kLandscapeLeft = 3, kLandscapeRight = 4;

    // As the shell pauses the player for anything that covers it.
    void PausePlayer(bool pause)
    {
        SetPlayerPause(pause ? kPlayerPaused : kPlayerRunning);
        PlayerPrefs::Sync();
    }

    // Copies the failure's fields, so that scripts can read the error after the host's callback
    // has returned.
    std::unique_ptr<AdError> ErrorRecordOf(const host::AdFailure& failure)
    {
        auto error = std::make_unique<AdError>();
        error->code = failure.code;
        error->description = failure.description;
        error->reason = failure.failureReason;
        return error;
    }

    bool IsLandscape(int orientation) { return orientation == kLandscapeLeft || orientation == kLandscapeRight; }

    // What finalizers let go, until the main thread's next update; never destroyed, so that one
    // left at exit does not leave the ad services after they went.
    struct Released
    {
        std::mutex mutex;
        std::vector<std::unique_ptr<BannerWrapper>> banners;
        std::vector<std::unique_ptr<InterstitialWrapper>> interstitials;
    };

    Released& GetReleased()
    {
        // The initialization of a function's static is thread-safe, which matters because the
        // first call may come from a finalizer's thread.
        static Released* released = new Released();
        return *released;
    }

    // Takes ownership of the wrapper; list selects which of the two queues it joins. Destroying a
    // wrapper reaches the ad services, the notification center and the player's pause state, so it
    // happens at once only on the main thread.
    template<typename Wrapper>
    void Release(Wrapper* wrapper, std::vector<std::unique_ptr<Wrapper>> Released::*list)
    {
        if (wrapper == nullptr)
            return;
        if (Thread::IsMainThread())
        {
            delete wrapper;
            return;
        }
        Released& released = GetReleased();
        std::lock_guard<std::mutex> lock(released.mutex);
        (released.*list).emplace_back(wrapper);
    }
}

void ReleaseOnMainThread(BannerWrapper* banner) { Release(banner, &Released::banners); }

void ReleaseOnMainThread(InterstitialWrapper* ad) { Release(ad, &Released::interstitials); }

void UpdateAdvertising()
{
    std::vector<std::unique_ptr<BannerWrapper>> banners;
    std::vector<std::unique_ptr<InterstitialWrapper>> interstitials;
    {
        // The lists are swapped out under the lock and destroyed after it is released, so a
        // finalizer on another thread waits for two swaps at most, not for the wrappers'
        // destructors.
        Released& released = GetReleased();
        std::lock_guard<std::mutex> lock(released.mutex);
        banners.swap(released.banners);
        interstitials.swap(released.interstitials);
    }
    // Emptied before Tick, so that ads already let go have left the services when these advance.
    banners.clear();
    interstitials.clear();
    host::GetAdServices().Tick();
}

// An empty result means there are no ad services or the identifier is neither portrait nor
// landscape; callers test for it.
std::string ContentSizeIdentifierFor(int sizeIdentifier)
{
    if (!host::GetAdServices().IsAvailable())
        return "";
    switch (sizeIdentifier)
    {
    case kADSizeIdentifierPortrait: return host::kAdSizePortrait;
    case kADSizeIdentifierLandscape: return host::kAdSizeLandscape;
    default: return "";
    }
}

// The inverse of ContentSizeIdentifierFor. Without services that function gives an empty name for
// both sizes, so an empty input has to be ruled out first or it would match portrait.
int SizeIdentifierFor(const std::string& contentSizeIdentifier)
{
    if (!contentSizeIdentifier.empty() && contentSizeIdentifier == ContentSizeIdentifierFor(kADSizeIdentifierPortrait))
        return kADSizeIdentifierPortrait;
    if (!contentSizeIdentifier.empty() && contentSizeIdentifier == ContentSizeIdentifierFor(kADSizeIdentifierLandscape))
        return kADSizeIdentifierLandscape;
    return kADSizeIdentifierNone;
}

float StatusBarThickness(int orientation)
{
    // The desktop's window has no status bar; the device's frame runs along the long side in
    // landscape, so its width is the thickness there.
    const host::AdFrame statusBar;
    return IsLandscape(orientation) ? statusBar.width : statusBar.height;
}

// Entering the hierarchy is separate from being shown: the hidden flag is left as it is, so a
// loaded banner still waits for Show.
void iPhoneADBannerViewDelegate::BannerViewDidLoadAd(host::AdBannerView& banner)
{
    resetError();
    banner.inViewHierarchy = true;
}

// Replaces any earlier error and leaves the banner's place in the hierarchy alone, so one that
// loaded before stays there.
void iPhoneADBannerViewDelegate::BannerViewDidFailToReceiveAd(host::AdBannerView&, const host::AdFailure& error)
{
    m_Error = ErrorRecordOf(error);
}

bool iPhoneADBannerViewDelegate::BannerViewActionShouldBegin(host::AdBannerView&, bool willLeaveApplication)
{
    // An action that leaves the application does not pause the player here; one that opens over
    // the game does.
    if (!willLeaveApplication)
        PausePlayer(true);
    return true;
}

void iPhoneADBannerViewDelegate::BannerViewActionDidFinish(host::AdBannerView&) { PausePlayer(false); }

void iPhoneADInterstitialAdDelegate::InterstitialAdDidLoad(host::AdInterstitial&) { resetError(); }

void iPhoneADInterstitialAdDelegate::InterstitialAdDidFail(host::AdInterstitial&, const host::AdFailure& error)
{
    m_Error = ErrorRecordOf(error);
}

// No pause is needed here: Present has already paused the player for as long as the ad is up.
bool iPhoneADInterstitialAdDelegate::InterstitialAdActionShouldBegin(host::AdInterstitial&, bool) { return true; }

void iPhoneADInterstitialAdDelegate::InterstitialAdActionDidFinish(host::AdInterstitial&) {}

// Ends the pause that Present began. The end of an action does not, since the ad itself may still
// be on screen.
void iPhoneADInterstitialAdDelegate::InterstitialAdDidUnload(host::AdInterstitial&) { PausePlayer(false); }

ADBannerViewObserver::ADBannerViewObserver(BannerWrapper& view) : m_View(view), m_Visible(view.IsVisible())
{
    host::NotificationCenter& center = host::GetNotificationCenter();
    // Both callbacks capture this, so the destructor must remove them before the observer goes.
    m_WillRotate = center.AddObserver(kViewWillRotate, [this] { orientationWillChange(); });
    m_DidRotate = center.AddObserver(kViewDidRotate, [this] { orientationDidChange(); });
}

ADBannerViewObserver::~ADBannerViewObserver()
{
    host::NotificationCenter& center = host::GetNotificationCenter();
    center.RemoveObserver(m_WillRotate);
    center.RemoveObserver(m_DidRotate);
}

// Remembers whether the banner was showing, then hides it for the turn; orientationDidChange
// brings it back.
void ADBannerViewObserver::orientationWillChange()
{
    m_Visible = m_View.IsVisible();
    m_View.Hide();
}

void ADBannerViewObserver::orientationDidChange()
{
    const ScreenManager& screen = GetScreenManager();
    // The size is settled before the position, because placing the banner at the bottom depends on
    // the height of the current size.
    if (m_View.GetAutoSize())
        m_View.SetCurrentSizeIdentifier(IsLandscape(screen.GetScreenOrientation()) ? kADSizeIdentifierLandscape
                                                                                   : kADSizeIdentifierPortrait);
    // Manual placement leaves the position untouched; any value other than bottom or manual puts
    // the banner at the left edge, just below the status bar.
    const int placement = m_View.GetAutoPosition();
    if (placement == kADPositionBottom)
    {
        // Converts pixels to the banner's units, dropping any fraction: a screen 960 high at scale
        // 2 gives 480, so a banner 50 high is placed at y = 430.
        const float height = float(int(float(screen.GetHeight()) / host::GetMainScreen().scale));
        const Vector2f size = BannerWrapper::GetSizeFromSizeIdentifier(m_View.GetCurrentSizeIdentifier());
        m_View.SetPosition(Vector2f(0, height - size.y));
    }
    else if (placement != kADPositionManual)
        m_View.SetPosition(Vector2f(0, StatusBarThickness(screen.GetScreenOrientation())));
    if (m_Visible)
        m_View.Show();
}

BannerWrapper::BannerWrapper()
{
    host::AdServices& services = host::GetAdServices();
    if (!services.IsAvailable())
        return;
    m_View = std::make_unique<host::AdBannerView>();
    m_View->hidden = true;
    m_Delegate = std::make_unique<iPhoneADBannerViewDelegate>();
    // The delegate is handed over as a plain pointer while the wrapper keeps ownership, so the
    // destructor has to clear it.
    m_View->delegate = m_Delegate.get();
    // Comes after the view is created and hidden, because the observer's constructor asks the
    // wrapper whether it is visible.
    m_Observer = std::make_unique<ADBannerViewObserver>(*this);
    // The banner enters the GL view only once its first ad loaded.
    services.AddBanner(*m_View);
}

BannerWrapper::~BannerWrapper()
{
    if (!m_View)
        return;
    // The ad's page goes with its banner, and with it the pause it began.
    if (m_View->IsBannerViewActionInProgress())
        PausePlayer(false);
    // The view forgets its delegate before the delegate is destroyed, so no late event can reach a
    // dead object. The view itself is a member and outlives this body, so it still exists when the
    // services are told to remove it.
    m_View->delegate = nullptr;
    m_Delegate.reset();
    m_Observer.reset();
    m_View->inViewHierarchy = false;
    host::GetAdServices().RemoveBanner(*m_View);
}

bool BannerWrapper::IsLoaded() const { return m_View && m_View->IsBannerLoaded(); }

bool BannerWrapper::IsVisible() const { return m_View && !m_View->hidden; }

void BannerWrapper::Show()
{
    if (m_View)
        m_View->hidden = false;
}

void BannerWrapper::Hide()
{
    if (m_View)
        m_View->hidden = true;
}

bool BannerWrapper::IsActionInProgress() const { return m_View && m_View->IsBannerViewActionInProgress(); }

void BannerWrapper::CancelAction()
{
    if (m_View)
        m_View->CancelBannerViewAction();
}

// The record belongs to the delegate and a later failure replaces it, so callers should not hold
// on to the pointer.
const AdError* BannerWrapper::GetError() const { return m_Delegate ? m_Delegate->error() : nullptr; }

Vector2f BannerWrapper::GetPosition() const
{
    return m_View ? Vector2f(m_View->GetFrame().x, m_View->GetFrame().y) : Vector2f(0, 0);
}

void BannerWrapper::SetPosition(const Vector2f& position)
{
    if (m_View)
        m_View->SetOrigin(position.x, position.y);
}

// Each layout setting lays every banner out again at once.
void BannerWrapper::SetAutoSize(bool autoSize)
{
    // Stored before the post, since the observers read it back through GetAutoSize while laying
    // out.
    m_AutoSize = autoSize;
    host::GetNotificationCenter().Post(kViewDidRotate);
}

void BannerWrapper::SetAutoPosition(int position)
{
    m_AutoPosition = position;
    host::GetNotificationCenter().Post(kViewDidRotate);
}

int BannerWrapper::GetCurrentSizeIdentifier() const
{
    return m_View ? SizeIdentifierFor(m_View->GetCurrentContentSizeIdentifier()) : kADSizeIdentifierNone;
}

void BannerWrapper::SetCurrentSizeIdentifier(int sizeIdentifier)
{
    if (m_View)
        m_View->SetCurrentContentSizeIdentifier(ContentSizeIdentifierFor(sizeIdentifier));
}

// Names that match neither portrait nor landscape are left out, so the result can be shorter than
// the view's own set.
std::vector<int> BannerWrapper::GetRequiredSizeIdentifiers() const
{
    std::vector<int> identifiers;
    if (m_View)
        for (const std::string& name : m_View->requiredContentSizeIdentifiers)
            if (int identifier = SizeIdentifierFor(name); identifier != kADSizeIdentifierNone)
                identifiers.push_back(identifier);
    return identifiers;
}

void BannerWrapper::SetRequiredSizeIdentifiers(const std::vector<int>& sizeIdentifiers)
{
    if (!m_View)
        return;
    // The new set replaces the old one whole. Portrait given twice together with an unknown
    // identifier leaves a single name, and an empty list leaves none.
    std::set<std::string> names;
    for (int identifier : sizeIdentifiers)
        if (std::string name = ContentSizeIdentifierFor(identifier); !name.empty())
            names.insert(name);
    m_View->requiredContentSizeIdentifiers = names;
}

// Needs no banner, only the identifier; the observer uses it to place a banner at the bottom.
Vector2f BannerWrapper::GetSizeFromSizeIdentifier(int sizeIdentifier)
{
    float width = 0, height = 0;
    host::AdSizeOf(ContentSizeIdentifierFor(sizeIdentifier), width, height);
    return Vector2f(width, height);
}

InterstitialWrapper::InterstitialWrapper()
{
    host::AdServices& services = host::GetAdServices();
    if (!services.IsAvailable())
        return;
    m_Ad = std::make_unique<host::AdInterstitial>();
    m_Delegate = std::make_unique<iPhoneADInterstitialAdDelegate>();
    m_Ad->delegate = m_Delegate.get();
    services.AddInterstitial(*m_Ad);
}

InterstitialWrapper::~InterstitialWrapper()
{
    if (!m_Ad)
        return;
    // The delegate is detached below and will not hear of the unload, so the pause of an ad still
    // on screen has to end here.
    if (m_Ad->IsPresented())
        PausePlayer(false);
    m_Ad->delegate = nullptr;
    m_Delegate.reset();
    host::GetAdServices().RemoveInterstitial(*m_Ad);
}

bool InterstitialWrapper::IsLoaded() const { return m_Ad && m_Ad->IsLoaded(); }

bool InterstitialWrapper::IsActionInProgress() const { return m_Ad && m_Ad->IsActionInProgress(); }

void InterstitialWrapper::CancelAction()
{
    if (m_Ad)
        m_Ad->CancelAction();
}

const AdError* InterstitialWrapper::GetError() const { return m_Delegate ? m_Delegate->error() : nullptr; }

bool InterstitialWrapper::Present()
{
    if (!IsLoaded())
        return false;
    // A repeated call on a loaded ad reports success without presenting or pausing a second time.
    if (m_Presented)
        return true;
    host::GetAdServices().Present(*m_Ad);
    // Set before the pause, so that a script calling Present again while it is being paused takes
    // the early return above.
    m_Presented = true;
    // Last: the scripts hear of the pause, and may destroy this ad.
    PausePlayer(true);
    return true;
}
