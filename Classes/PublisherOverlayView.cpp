#include "Classes/PublisherOverlayView.h"
#include "Platform/Host/MainScreen.h"
#include "Platform/WebView/OffscreenWebView.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/FrameOverlay.h"
#include "Runtime/Misc/ScreenManager.h"
#include "math/Color.h"
#include "services/live/WebKitLivePage.h"
#include "services/live/quellonLive.h"
#include "services/newsbanner/NewsBannerStore.h"
#include "services/newsbanner/NewsBannerVel.h"
#include "services/newsbanner/NewsPopUpLayout.h"
#include "services/profiling/QnProfile.h"
#include "services/quellonCircle/quellonCircle.h"
#include "services/quellonCircle/ServiceAlerts.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include <algorithm>
#include <cstring>
#include <map>

namespace
{
    const int kHideAndDontSave = 13;
    const int kMiddleCenter = 4, kUpperCenter = 1;
    // The web view's pictures are taken this often.
    const double kPicturePeriod = 0.25;

    struct Textures
    {
        std::map<std::string, int> banners;
        int page = 0;
        double pageTaken = -1e9;
    };
    Textures s_Textures;

    Texture2D* Find(int id) { return dynamic_object_cast<Texture2D>(FindLoadedObjectByInstanceID(id)); }

    Texture2D* MakeTexture()
    {
        auto* texture = static_cast<Texture2D*>(Object::Produce(kTexture2DClassID));
        texture->Reset();
        texture->SetHideFlags(kHideAndDontSave);
        return texture;
    }

    // A banner's cached image as a texture, decoded once.
    Texture2D* BannerTexture(const std::string& bannerId)
    {
        if (Texture2D* texture = Find(s_Textures.banners[bannerId]))
            return texture;
        const std::optional<std::string> bytes = news::LoadImage(bannerId);
        if (!bytes)
            return nullptr;
        // Decoded as ARGB, drawn from RGBA as the page's pictures are.
        std::vector<uint8_t> argb;
        int width = 0, height = 0;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
        const bool decoded = DecodePNG(data, bytes->size(), [&](int w, int h) {
            width = w;
            height = h;
            argb.resize(size_t(w) * size_t(h) * 4);
            return ImageReference(w, h, w * 4, kTexFormatARGB32, argb.data());
        });
        if (!decoded || width <= 0 || height <= 0)
            return nullptr;
        Texture2D* texture = MakeTexture();
        texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1);
        uint8_t* rgba = texture->GetRawImageData();
        for (size_t i = 0; i < argb.size(); i += 4)
        {
            rgba[i] = argb[i + 1];
            rgba[i + 1] = argb[i + 2];
            rgba[i + 2] = argb[i + 3];
            rgba[i + 3] = argb[i];
        }
        texture->UpdateImageDataDontTouchMipmap();
        s_Textures.banners[bannerId] = texture->GetInstanceID();
        return texture;
    }

    // The newest page's picture, taken again now and then.
    Texture2D* PageTexture(LivePageView& place)
    {
        const size_t count = GetLivePageCount();
        if (count == 0)
            return nullptr;
        webview::Picture picture;
        const double now = quellon::GetServiceRunLoop().Now();
        Texture2D* texture = Find(s_Textures.page);
        if (texture != nullptr && now - s_Textures.pageTaken < kPicturePeriod)
        {
            GetLivePagePicture(count - 1, place, picture);
            return texture;
        }
        if (!GetLivePagePicture(count - 1, place, picture) || picture.width <= 0 || picture.height <= 0)
            return texture;
        s_Textures.pageTaken = now;
        if (texture == nullptr)
        {
            texture = MakeTexture();
            s_Textures.page = texture->GetInstanceID();
        }
        texture->InitTexture(picture.width, picture.height, kTexFormatRGBA32, 0, 1);
        // The picture's rows run top first, the texture's bottom first.
        uint8_t* data = texture->GetRawImageData();
        const size_t row = size_t(picture.width) * 4;
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(data + size_t(picture.height - 1 - y) * row, picture.pixels.data() + size_t(y) * row, row);
        texture->UpdateImageDataDontTouchMipmap();
        return texture;
    }

    struct Box
    {
        float x, y, width, height;
        bool Holds(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    };

    // The places of the views, in points, for drawing and for touches alike.
    Box ScreenBox()
    {
        const host::MainScreen& main = host::GetMainScreen();
        return { 0, 0, std::max(main.width, main.height), std::min(main.width, main.height) };
    }
    Box AlertBox()
    {
        const Box screen = ScreenBox();
        return { (screen.width - 280) / 2, (screen.height - 150) / 2, 280, 150 };
    }
    Box AlertButtonBox(const quellon::ServiceAlert& alert, size_t i)
    {
        const Box box = AlertBox();
        const float bw = box.width / float(std::max<size_t>(1, alert.buttons.size()));
        return { box.x + bw * float(i), box.y + box.height - 36, bw, 35 };
    }
    Box PortalButtonBox(const QuellonVel& vel) { return { vel.GetButtonX(), vel.GetButtonY(), 56, 56 }; }
    Box StripImageBox(NewsBannerVelController& slot)
    {
        const NewsBannerVelController::Rect& frame = slot.GetContainerFrame();
        const float g = 0.05F * frame.width, h = 0.15F * frame.width;
        return { frame.x, slot.IsAtBottom() ? frame.y + g : frame.y, frame.width, h };
    }
    Box StripTabBox(NewsBannerVelController& slot)
    {
        const NewsBannerVelController::Rect& frame = slot.GetContainerFrame();
        const float g = 0.05F * frame.width, h = 0.15F * frame.width;
        return { 5, slot.IsAtBottom() ? frame.y : frame.y + h, frame.width * 113 / 800, g };
    }

    void DrawAlert(const quellon::ServiceAlert& alert, float width, float height, float scale)
    {
        const Box box = AlertBox();
        const float w = box.width * scale, h = box.height * scale, x = box.x * scale, y = box.y * scale;
        FillOverlayRect(0, 0, width, height, ColorRGBAf(0, 0, 0, 0.4F));
        FillOverlayRect(x, y, w, h, ColorRGBAf(0.95F, 0.95F, 0.97F, 1));
        DrawOverlayLabel(x, y + 8 * scale, w, 24 * scale, alert.title, kMiddleCenter, ColorRGBAf(0, 0, 0, 1));
        DrawOverlayLabel(x + 10 * scale, y + 34 * scale, w - 20 * scale, 70 * scale, alert.message, kUpperCenter,
                         ColorRGBAf(0.1F, 0.1F, 0.1F, 1), true);
        for (size_t i = 0; i < alert.buttons.size(); ++i)
        {
            const Box b = AlertButtonBox(alert, i);
            FillOverlayRect((b.x + 1) * scale, b.y * scale, (b.width - 2) * scale, b.height * scale,
                            ColorRGBAf(0.85F, 0.88F, 0.95F, 1));
            DrawOverlayLabel(b.x * scale, b.y * scale, b.width * scale, b.height * scale, alert.buttons[i],
                             kMiddleCenter, ColorRGBAf(0.1F, 0.35F, 0.9F, 1));
        }
    }

    // Without the bundle's button pictures each button is a plain box of a usual picture's size.
    NewsPopUpLayout::Images PopUpImages()
    {
        NewsPopUpLayout::Images images = NewsPopUpLayout::BundleImages();
        for (NewsPopUpLayout::Size* size : { &images.ok, &images.cancel, &images.update })
            if (size->width <= 0 || size->height <= 0)
                *size = { 100, 40 };
        return images;
    }

    void DrawPopUp(const NewsBannerVel::PopUp& popUp, float scale)
    {
        const host::MainScreen& main = host::GetMainScreen();
        // Without the bundle's button pictures each button is a plain box of a usual picture's size.
        NewsPopUpLayout::Images images = NewsPopUpLayout::BundleImages();
        for (NewsPopUpLayout::Size* size : { &images.ok, &images.cancel, &images.update })
            if (size->width <= 0 || size->height <= 0)
                *size = { 100, 40 };
        const NewsPopUpLayout layout =
            NewsPopUpLayout::Make(popUp.update, main.width, main.height, main.tablet, images);
        const auto px = [scale](const NewsPopUpLayout::Rect& r) {
            return NewsPopUpLayout::Rect { r.x * scale, r.y * scale, r.width * scale, r.height * scale };
        };
        const NewsPopUpLayout::Rect box = px(layout.container), title = px(layout.title), text = px(layout.description);
        FillOverlayRect(box.x, box.y, box.width, box.height, ColorRGBAf(1, 1, 1, 1));
        DrawOverlayLabel(title.x, title.y, title.width, title.height, popUp.title, kMiddleCenter,
                         ColorRGBAf(0, 0, 0, 1));
        DrawOverlayLabel(text.x, text.y, text.width, text.height, popUp.description, kUpperCenter,
                         ColorRGBAf(0.2F, 0.2F, 0.2F, 1), true);
        for (const NewsPopUpLayout::Button& button : layout.buttons)
        {
            const NewsPopUpLayout::Rect frame = px(button.frame);
            FillOverlayRect(frame.x, frame.y, frame.width, frame.height, ColorRGBAf(0.2F, 0.3F, 0.5F, 1));
            DrawOverlayLabel(frame.x, frame.y, frame.width, frame.height,
                             button.action == "goUpdateUrl" ? "Update"
                             : popUp.update                 ? "Cancel"
                                                            : "OK",
                             kMiddleCenter, ColorRGBAf(1, 1, 1, 1));
        }
    }

    // The consent view's layout for the landscape screen.
    QnProfile::Layout TermsLayout()
    {
        const host::MainScreen& main = host::GetMainScreen();
        return QnProfile::TermsLayout(true, main.tablet,
                                      quellonCircle::IsIPhone5Widescreen() && std::max(main.width, main.height) == 568);
    }

    Box ToBox(const QnProfile::Rect& r) { return { r.x, r.y, r.width, r.height }; }

    // The terms consent: the pages of the resource bundle are not part of this system, so their
    // views stay empty, as the device shows a missing page.
    void DrawTerms(const QnProfile& profile, float width, float height, float scale)
    {
        const QnProfile::Layout layout = TermsLayout();
        const auto fill = [scale](const QnProfile::Rect& r, const ColorRGBAf& colour) {
            FillOverlayRect(r.x * scale, r.y * scale, r.width * scale, r.height * scale, colour);
        };
        const auto label = [scale](const QnProfile::Rect& r, const char* text, const ColorRGBAf& colour) {
            DrawOverlayLabel(r.x * scale, r.y * scale, r.width * scale, r.height * scale, text, kMiddleCenter, colour);
        };
        FillOverlayRect(0, 0, width, height, ColorRGBAf(1, 1, 1, 1));
        fill(layout.titleBar, ColorRGBAf(0.2F, 0.3F, 0.5F, 1));
        label(layout.heading1, "Terms of service", ColorRGBAf(0, 0, 0, 1));
        label(layout.heading2, "Personal information", ColorRGBAf(0, 0, 0, 1));
        fill(layout.text1, ColorRGBAf(0.93F, 0.93F, 0.93F, 1));
        fill(layout.text2, ColorRGBAf(0.93F, 0.93F, 0.93F, 1));
        for (const auto& [box, ticked] : { std::pair { layout.tick1, profile.IsTermsTicked() },
                                           std::pair { layout.tick2, profile.IsInfoTicked() } })
        {
            fill(box, ColorRGBAf(0.6F, 0.6F, 0.6F, 1));
            if (ticked)
                fill({ box.x + 2, box.y + 2, box.height - 4, box.height - 4 }, ColorRGBAf(0.1F, 0.6F, 0.2F, 1));
        }
        fill(layout.accept,
             profile.IsAcceptEnabled() ? ColorRGBAf(0.1F, 0.5F, 0.9F, 1) : ColorRGBAf(0.7F, 0.7F, 0.7F, 1));
        label(layout.accept, "Accept", ColorRGBAf(1, 1, 1, 1));
    }

    void DrawStrip(NewsBannerVelController& slot, float scale)
    {
        if (slot.GetShowState() == 0)
        {
            const Box image = StripImageBox(slot);
            const newsBannerId* banner = slot.GetShownBanner();
            if (Texture2D* texture = banner != nullptr ? BannerTexture(banner->bannerId) : nullptr)
                DrawOverlayTexture(image.x * scale, image.y * scale, image.width * scale, image.height * scale,
                                   *texture);
            else
                FillOverlayRect(image.x * scale, image.y * scale, image.width * scale, image.height * scale,
                                ColorRGBAf(0.1F, 0.1F, 0.1F, 0.8F));
            return;
        }
        // Hidden: only the "news" tab peeks out.
        const Box tab = StripTabBox(slot);
        FillOverlayRect(tab.x * scale, tab.y * scale, tab.width * scale, tab.height * scale,
                        ColorRGBAf(0.9F, 0.5F, 0.1F, 1));
        DrawOverlayLabel(tab.x * scale, tab.y * scale, tab.width * scale, tab.height * scale, "news", kMiddleCenter,
                         ColorRGBAf(1, 1, 1, 1));
    }

    void DrawPublisherOverlays()
    {
        const ScreenManager& screen = GetScreenManager();
        const float width = float(screen.GetWidth()), height = float(screen.GetHeight());
        const host::MainScreen& main = host::GetMainScreen();
        const float scale = width / std::max(main.width, main.height);

        if (NewsBannerVel* banners = NewsBannerVel::existing())
        {
            if (NewsBannerVelController* slot = banners->GetCurrentSlot(); slot != nullptr && slot->IsStrip())
                DrawStrip(*slot, scale);
            if (const std::optional<NewsBannerVel::PopUp>& popUp = banners->GetPopUp())
                DrawPopUp(*popUp, scale);
        }

        if (QnProfile::shared().IsViewShown())
            DrawTerms(QnProfile::shared(), width, height, scale);
        QuellonVel& vel = QuellonVel::shared();
        if (vel.IsButtonShown())
        {
            const Box button = PortalButtonBox(vel);
            FillOverlayRect(button.x * scale, button.y * scale, button.width * scale, button.height * scale,
                            ColorRGBAf(0.15F, 0.55F, 0.95F, 0.9F));
            DrawOverlayLabel(button.x * scale, button.y * scale, button.width * scale, button.height * scale, "Live",
                             kMiddleCenter, ColorRGBAf(1, 1, 1, 1));
        }
        if (vel.IsDlg())
        {
            LivePageView place {};
            if (Texture2D* page = PageTexture(place); page != nullptr && !place.hidden)
            {
                if (vel.IsLiveDlg())
                    FillOverlayRect(0, 0, width, height, ColorRGBAf(0, 0, 0, 0.6F));
                DrawOverlayTexture(place.x * scale, place.y * scale, place.width * scale, place.height * scale, *page);
            }
        }
        // The activity indicator, 64 points square in the middle, while a portal page loads.
        if (vel.isActivity())
        {
            const Box screen = ScreenBox();
            const float side = (main.tablet ? 128 : 64) * scale;
            const float x = screen.width * scale / 2 - side / 2, y = screen.height * scale / 2 - side / 2;
            FillOverlayRect(x, y, side, side, ColorRGBAf(0, 0, 0, 0.6F));
            DrawOverlayLabel(x, y, side, side, "...", kMiddleCenter, ColorRGBAf(1, 1, 1, 1));
        }
        if (QuellonMessage* toast = vel.GetMessage(); toast != nullptr && toast->isMessageOn())
        {
            const QuellonMessage::Frame frame = toast->GetFrame();
            FillOverlayRect(frame.x * scale, frame.y * scale, 320 * scale, 47 * scale,
                            ColorRGBAf(0.1F, 0.1F, 0.1F, 0.85F));
            DrawOverlayLabel(frame.x * scale, frame.y * scale, 320 * scale, 47 * scale, toast->GetText(), kMiddleCenter,
                             ColorRGBAf(1, 1, 1, 1));
        }
        const std::vector<quellon::ServiceAlert>& alerts = quellon::GetShownAlerts();
        if (!alerts.empty())
            DrawAlert(alerts.front(), width, height, scale);
    }
}

bool HandlePublisherOverlayTouch(float x, float y, bool ended)
{
    // The views from the topmost down: an alert is modal, then the pop-up, the portal, its button and
    // the banner; what none of them holds reaches the game.
    const std::vector<quellon::ServiceAlert>& alerts = quellon::GetShownAlerts();
    if (!alerts.empty())
    {
        const quellon::ServiceAlert& alert = alerts.front();
        for (size_t i = 0; i < alert.buttons.size() && ended; ++i)
            if (AlertButtonBox(alert, i).Holds(x, y))
            {
                quellon::AnswerAlert(alert.tag, int(i));
                break;
            }
        return true;
    }
    // The consent view swallows every touch.
    if (QnProfile& profile = QnProfile::shared(); profile.IsViewShown())
    {
        const QnProfile::Layout layout = TermsLayout();
        if (!ended)
            return true;
        if (ToBox(layout.tick1).Holds(x, y))
            profile.Terms_BTClick();
        else if (ToBox(layout.tick2).Holds(x, y))
            profile.Info_BTClick();
        else if (ToBox(layout.accept).Holds(x, y))
            profile.ACCPET_BTClick();
        return true;
    }
    NewsBannerVel* banners = NewsBannerVel::existing();
    if (banners != nullptr && banners->GetPopUp())
    {
        const host::MainScreen& main = host::GetMainScreen();
        const NewsPopUpLayout layout =
            NewsPopUpLayout::Make(banners->GetPopUp()->update, main.width, main.height, main.tablet, PopUpImages());
        for (const NewsPopUpLayout::Button& button : layout.buttons)
        {
            const Box box { button.frame.x, button.frame.y, button.frame.width, button.frame.height };
            if (ended && box.Holds(x, y))
            {
                if (button.action == "goUpdateUrl")
                    banners->goUpdateUrl();
                else
                    banners->GoExit();
                break;
            }
        }
        return true;
    }
    QuellonVel& vel = QuellonVel::shared();
    if (vel.IsDlg())
    {
        LivePageView place {};
        if (GetLivePageCount() > 0 && GetLivePagePlace(GetLivePageCount() - 1, place) && !place.hidden)
        {
            const Box page { place.x, place.y, place.width, place.height };
            if (page.Holds(x, y))
            {
                if (ended)
                    TapLivePage(GetLivePageCount() - 1, x - place.x, y - place.y);
                return true;
            }
        }
        // The full portal is modal; the login dialog lets the game have the rest.
        if (vel.IsLiveDlg())
            return true;
    }
    if (vel.IsButtonShown() && PortalButtonBox(vel).Holds(x, y))
    {
        if (ended)
            vel.VelGoLive();
        return true;
    }
    if (NewsBannerVelController* slot = banners != nullptr ? banners->GetCurrentSlot() : nullptr;
        slot != nullptr && slot->IsStrip())
    {
        if (slot->GetShowState() == 0 && StripImageBox(*slot).Holds(x, y))
        {
            if (ended)
                slot->GoBannerOpenUrl();
            return true;
        }
        if (slot->GetShowState() != 0 && StripTabBox(*slot).Holds(x, y))
        {
            if (ended)
                slot->showBannerBtn();
            return true;
        }
    }
    return false;
}

void InstallPublisherOverlayView()
{
    InstallWebKitLivePages();
    SetFrameOverlayDrawer(&DrawPublisherOverlays);
}
