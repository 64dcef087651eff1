/*
 * Draws the banners and at most one full-window ad page as filled rectangles with labels. The ad
 * services give frames in points, and InPixels turns them into screen pixels before drawing.
 * DrawHouseAds passes the window size on first, then draws the banners and last the page, which
 * therefore covers them.
 */
#include "Runtime/Misc/HouseAdView.h"
#include "Platform/Host/AdServices.h"
#include "Platform/Host/MainScreen.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Misc/OverlayDrawing.h"
#include "Runtime/Misc/ScreenManager.h"

namespace
{
    const float kAdText[3] = { 1.0F, 1.0F, 1.0F };
    const float kCloseButton[3] = { 0.1F, 0.1F, 0.1F };
    const float kPageInset = 16;

    Rectf InPixels(const host::AdFrame& frame, float scale)
    {
        return Rectf(frame.x * scale, frame.y * scale, frame.width * scale, frame.height * scale);
    }

    // The headline and body are placed by fractions of the window height. A window of 320 by 480
    // points at scale 2 is 640 by 960 pixels: the inset is 32, the headline runs from 240 to 360,
    // and the body from 360 to 840.
    void DrawPage(const host::HouseAd& ad, const host::AdServices& services, float scale)
    {
        const Rectf window = InPixels(services.GetWindowFrame(), scale);
        Fill(window, ad.color);
        const float inset = kPageInset * scale;
        const Rectf headline(inset, window.height / 4, window.width - 2 * inset, window.height / 8);
        Label(headline, ad.headline, kMiddleCenter, Opaque(kAdText));
        const Rectf body(inset, window.height * 3 / 8, window.width - 2 * inset, window.height / 2);
        Label(body, ad.body, kUpperLeft, Opaque(kAdText), true);
        const Rectf close = InPixels(services.GetCloseButton(), scale);
        Fill(close, kCloseButton);
        Label(close, "X", kMiddleCenter, Opaque(kAdText));
    }
}

void DrawHouseAds()
{
    host::AdServices& services = host::GetAdServices();
    if (!services.IsAvailable())
        return;
    const ScreenManager& screen = GetScreenManager();
    const float scale = host::GetMainScreen().scale;
    // Pixels go back to points here: a width of 640 at scale 2 is passed as 320.
    services.SetWindowSize(float(screen.GetWidth()) / scale, float(screen.GetHeight()) / scale);

    OverlayDrawing drawing;
    for (const host::AdBannerView* banner : services.GetBanners())
    {
        const host::HouseAd* ad = banner->GetAd();
        if (!banner->inViewHierarchy || banner->hidden || ad == nullptr)
            continue;
        const Rectf frame = InPixels(banner->GetFrame(), scale);
        Fill(frame, ad->color);
        Label(frame, ad->headline, kMiddleCenter, Opaque(kAdText));
    }
    const host::AdBannerView* open = services.GetOpenPage();
    const host::AdInterstitial* shown = services.GetPresentedInterstitial();
    // An open banner page comes before a presented interstitial. If that page has no ad, none is
    // drawn, even with an interstitial presented.
    if (const host::HouseAd* page = open != nullptr ? open->GetAd() : shown != nullptr ? shown->GetAd() : nullptr)
        DrawPage(*page, services, scale);
}

void DrawHouseAdFrame()
{
    EngineServices& services = GetEngineServices();
    services.PresentFrame();
    services.BeginFrame();
    DrawHouseAds();
    services.EndFrame();
}
