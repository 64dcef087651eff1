#pragma once
#include "Platform/Host/AdServices.h"
#include "math/Vector2.h"
#include <memory>
#include <string>
#include <vector>

// The native side of the script banners and interstitials over the device's advertising framework.
// Scripts poll everything (loaded, visible, action in progress, last error); the player is paused
// while the user is inside an ad. On a device without the framework a wrapper holds no view and
// every operation does nothing and answers false, zero or none. Main thread only.

// The script's size identifiers; 0 stands for an identifier that is neither.
enum ADSizeIdentifier
{
    kADSizeIdentifierNone = 0,
    kADSizeIdentifierPortrait = 1,
    kADSizeIdentifierLandscape = 2,
};

// The script's placements: by hand, at the top (under the status bar) or at the bottom.
enum ADPosition
{
    kADPositionManual = 0,
    kADPositionTop = 1,
    kADPositionBottom = 2,
};

// The last failure a delegate heard, until the next successful load.
struct AdError
{
    int code = 0;
    std::string description;
    std::string reason;
};

// The framework's identifier for a script size identifier, empty for one that is neither or
// without the framework; and back, 0 for an identifier that is neither.
std::string ContentSizeIdentifierFor(int sizeIdentifier);
int SizeIdentifierFor(const std::string& contentSizeIdentifier);

class iPhoneADBannerViewDelegate : public host::AdBannerDelegate
{
public:
    const AdError* error() const { return m_Error.get(); }
    void resetError() { m_Error.reset(); }

    void BannerViewDidLoadAd(host::AdBannerView& banner) override;
    void BannerViewDidFailToReceiveAd(host::AdBannerView& banner, const host::AdFailure& error) override;
    bool BannerViewActionShouldBegin(host::AdBannerView& banner, bool willLeaveApplication) override;
    void BannerViewActionDidFinish(host::AdBannerView& banner) override;

private:
    std::unique_ptr<AdError> m_Error;
};

class iPhoneADInterstitialAdDelegate : public host::AdInterstitialDelegate
{
public:
    const AdError* error() const { return m_Error.get(); }
    void resetError() { m_Error.reset(); }

    void InterstitialAdDidLoad(host::AdInterstitial& ad) override;
    void InterstitialAdDidFail(host::AdInterstitial& ad, const host::AdFailure& error) override;
    bool InterstitialAdActionShouldBegin(host::AdInterstitial& ad, bool willLeaveApplication) override;
    void InterstitialAdActionDidFinish(host::AdInterstitial& ad) override;
    void InterstitialAdDidUnload(host::AdInterstitial& ad) override;

private:
    std::unique_ptr<AdError> m_Error;
};

class BannerWrapper;

// Lays its banner out again around an interface rotation, and when the banner's layout settings
// change: "kZiruzViewWillRotate" hides the banner, "kZiruzViewDidRotate" sizes and places it and
// shows it again if it was visible when the rotation began.
class ADBannerViewObserver
{
public:
    explicit ADBannerViewObserver(BannerWrapper& view);
    ~ADBannerViewObserver();
    ADBannerViewObserver(const ADBannerViewObserver&) = delete;
    ADBannerViewObserver& operator=(const ADBannerViewObserver&) = delete;

    void orientationWillChange();
    void orientationDidChange();

private:
    BannerWrapper& m_View;
    bool m_Visible;
    int m_WillRotate, m_DidRotate;
};

class BannerWrapper
{
public:
    BannerWrapper();
    ~BannerWrapper();
    BannerWrapper(const BannerWrapper&) = delete;
    BannerWrapper& operator=(const BannerWrapper&) = delete;

    bool IsLoaded() const;
    bool IsVisible() const;
    void Show();
    void Hide();
    bool IsActionInProgress() const;
    void CancelAction();
    // Null without an error or a banner.
    const AdError* GetError() const;

    Vector2f GetPosition() const;
    void SetPosition(const Vector2f& position);
    bool GetAutoSize() const { return m_AutoSize; }
    void SetAutoSize(bool autoSize);
    int GetAutoPosition() const { return m_AutoPosition; }
    void SetAutoPosition(int position);
    int GetCurrentSizeIdentifier() const;
    void SetCurrentSizeIdentifier(int sizeIdentifier);
    // In the framework's order; identifiers that are neither size are left out both ways.
    std::vector<int> GetRequiredSizeIdentifiers() const;
    void SetRequiredSizeIdentifiers(const std::vector<int>& sizeIdentifiers);
    // (0, 0) without the framework.
    static Vector2f GetSizeFromSizeIdentifier(int sizeIdentifier);

    host::AdBannerView* GetView() const { return m_View.get(); }

private:
    std::unique_ptr<host::AdBannerView> m_View;
    std::unique_ptr<iPhoneADBannerViewDelegate> m_Delegate;
    std::unique_ptr<ADBannerViewObserver> m_Observer;
    bool m_AutoSize = false;
    int m_AutoPosition = kADPositionManual;
};

class InterstitialWrapper
{
public:
    InterstitialWrapper();
    ~InterstitialWrapper();
    InterstitialWrapper(const InterstitialWrapper&) = delete;
    InterstitialWrapper& operator=(const InterstitialWrapper&) = delete;

    bool IsLoaded() const;
    bool IsVisible() const { return IsLoaded() && m_Presented; }
    bool IsActionInProgress() const;
    void CancelAction();
    const AdError* GetError() const;
    // False when not loaded; true, and nothing more, when already presented; else pauses the player
    // and covers the screen with the ad.
    bool Present();

    host::AdInterstitial* GetAd() const { return m_Ad.get(); }

private:
    std::unique_ptr<host::AdInterstitial> m_Ad;
    std::unique_ptr<iPhoneADInterstitialAdDelegate> m_Delegate;
    // Never cleared: once the presented ad unloads, scripts make a new interstitial.
    bool m_Presented = false;
};

// The status bar's thickness across the screen in the interface orientation (1 to 4).
float StatusBarThickness(int orientation);

// Script objects let their records go from the collector's finalizer thread; they go on the main
// thread, at once there, else at its next UpdateAdvertising.
void ReleaseOnMainThread(BannerWrapper* banner);
void ReleaseOnMainThread(InterstitialWrapper* ad);
// Each tick of the main loop, paused or not: the records let go, then the framework's answers.
void UpdateAdvertising();
