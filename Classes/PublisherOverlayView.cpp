#include "Classes/PublisherOverlayView.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/InputEvents.h"
#include "Platform/Host/MainScreen.h"
#include "Platform/Host/NotificationCenter.h"
#include "Classes/AppController.h"
#include "Classes/WebViewController.h"
#include "Platform/WebView/OffscreenWebView.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/FrameOverlay.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/Console.h"
#include "math/Color.h"
#include "services/live/QuellonWebView.h"
#include "services/live/WebKitLivePage.h"
#include "services/live/quellonLive.h"
#include "services/newsbanner/NewsBannerStore.h"
#include "services/newsbanner/NewsBannerVel.h"
#include "services/newsbanner/NewsPopUpLayout.h"
#include "services/profiling/QnDebugTool.h"
#include "services/profiling/QnProfile.h"
#include "services/quellonCircle/quellonCircle.h"
#include "services/quellonCircle/InterfaceOrientation.h"
#include "services/quellonCircle/ServiceAlerts.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace
{
    const int kHideAndDontSave = 13;
    const int kUpperLeft = 0, kMiddleCenter = 4, kUpperCenter = 1;
    // The web view's pictures are taken this often.
    const double kPicturePeriod = 0.25;

    struct Textures
    {
        std::map<std::string, int> banners, bundle;
        // The live pages' pictures by their index, and when each was taken.
        std::vector<std::pair<int, double>> pages;
    };
    Textures s_Textures;

    Texture2D* Find(int id) { return dynamic_object_cast<Texture2D>(FindLoadedObjectByInstanceID(id)); }

    // The services' texts come in every language the game has (a Korean player's alerts are Korean)
    // where the built-in font holds Latin letters only: the views draw with the installed face of
    // the game's Korean, Japanese and Chinese texts, rendered as the texts need its glyphs.
    const char kViewsFace[] = "WenQuanYi Micro Hei";
    const int kViewsFontSize = 16;

    Font* ViewsFont()
    {
        static int s_Font = 0;
        if (Font* font = dynamic_object_cast<Font>(FindLoadedObjectByInstanceID(s_Font)))
            return font;
        auto* texture = static_cast<Texture2D*>(Object::Produce(kTexture2DClassID));
        texture->Reset();
        texture->SetHideFlags(kHideAndDontSave);
        texture->AwakeAfterLoad(kAwakeDefault);
        auto* font = static_cast<Font*>(Object::Produce(kFontClassID));
        font->Reset();
        font->SetHideFlags(kHideAndDontSave);
        font->SetGridFont(false);
        font->SetConvertCase(Font::kDynamicFont);
        font->SetFontSize(kViewsFontSize);
        font->SetTexture(texture);
        font->SetFontNames({ kViewsFace });
        font->AwakeAfterLoad(kAwakeDefault);
        font->TakeLineMetricsFromFaces();
        s_Font = font->GetInstanceID();
        return font;
    }

    void DrawLabel(float x, float y, float width, float height, const std::string& text, int alignment,
                   const ColorRGBAf& color, bool wrap = false)
    {
        DrawOverlayLabel(x, y, width, height, text, alignment, color, wrap, ViewsFont());
    }

    Texture2D* MakeTexture()
    {
        auto* texture = static_cast<Texture2D*>(Object::Produce(kTexture2DClassID));
        texture->Reset();
        texture->SetHideFlags(kHideAndDontSave);
        return texture;
    }

    // A PNG's pixels as a texture; null when the bytes are no picture.
    Texture2D* PngTexture(const std::string& bytes)
    {
        // Decoded as ARGB, drawn from RGBA as the page's pictures are.
        std::vector<uint8_t> argb;
        int width = 0, height = 0;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        const bool decoded = DecodePNG(data, bytes.size(), [&](int w, int h) {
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
        return texture;
    }

    // A banner's cached image as a texture, decoded once.
    Texture2D* BannerTexture(const std::string& bannerId)
    {
        if (Texture2D* texture = Find(s_Textures.banners[bannerId]))
            return texture;
        const std::optional<std::string> bytes = news::LoadImage(bannerId);
        Texture2D* texture = bytes ? PngTexture(*bytes) : nullptr;
        if (texture != nullptr)
            s_Textures.banners[bannerId] = texture->GetInstanceID();
        return texture;
    }

    // A picture of the resource bundles ("quellonLive.bundle/quellon_live_1"), read once; a missing
    // one is looked for again only when the player starts anew.
    Texture2D* BundleTexture(const std::string& name)
    {
        const auto known = s_Textures.bundle.find(name);
        if (known != s_Textures.bundle.end())
            return Find(known->second);
        std::ifstream file(host::GetBundlePath() + "/Data/" + name + ".png", std::ios::binary);
        const std::string bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        Texture2D* texture = PngTexture(bytes);
        s_Textures.bundle[name] = texture != nullptr ? texture->GetInstanceID() : 0;
        return texture;
    }

    // Draws a bundle picture over the rectangle (in pixels); false when the bundle has none.
    bool DrawBundleImage(const std::string& name, float x, float y, float width, float height)
    {
        Texture2D* texture = BundleTexture(name);
        if (texture == nullptr)
            return false;
        DrawOverlayTexture(x, y, width, height, *texture);
        return true;
    }

    // A live page's picture, taken again now and then.
    Texture2D* PageTexture(size_t index, LivePageView& place)
    {
        if (index >= GetLivePageCount())
            return nullptr;
        if (s_Textures.pages.size() <= index)
            s_Textures.pages.resize(index + 1, { 0, -1e9 });
        auto& [id, taken] = s_Textures.pages[index];
        webview::Picture picture;
        const double now = quellon::GetServiceRunLoop().Now();
        Texture2D* texture = Find(id);
        if (texture != nullptr && now - taken < kPicturePeriod)
        {
            GetLivePagePicture(index, place, picture);
            return texture;
        }
        if (!GetLivePagePicture(index, place, picture) || picture.width <= 0 || picture.height <= 0)
            return texture;
        taken = now;
        if (texture == nullptr)
        {
            texture = MakeTexture();
            id = texture->GetInstanceID();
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

    // The page of the current web banner slot, shown in a web view of its own as the portal's are;
    // its navigations go to whichever slot is current when they come.
    class BannerPage : public LiveWebPage::Delegate
    {
    public:
        void Follow(NewsBannerVelController* slot)
        {
            const std::string page = slot != nullptr && !slot->IsStrip() ? slot->GetLoadedPage() : std::string();
            if (page.empty())
            {
                // A page that goes while it loads takes its loading overlay with it.
                if (m_View)
                    if (NewsBannerVel* banners = NewsBannerVel::existing())
                        banners->hideActivity();
                m_View.reset();
                m_Page.clear();
                return;
            }
            if (page == m_Page)
                return;
            m_Page = page;
            if (!m_View)
                m_View = MakeLiveWebPage();
            if (!m_View)
                return;
            const NewsBannerVelController::Rect& frame = slot->GetContainerFrame();
            m_View->SetDelegate(this);
            m_View->SetFrame(frame.x, frame.y, frame.width, frame.height);
            m_View->SetHidden(false);
            m_View->Load(page, nullptr);
        }
        bool ShouldStartLoad(const std::string& address) override
        {
            NewsBannerVelController* slot = CurrentSlot();
            return slot == nullptr || slot->shouldStartLoad(address);
        }
        void DidStartLoad() override
        {
            if (NewsBannerVelController* slot = CurrentSlot())
                slot->webViewDidStartLoad();
            if (NewsBannerVel* banners = NewsBannerVel::existing(); banners != nullptr && banners->isActivity())
                PrintConsole("The news banner's page loads under the loading overlay\n");
        }
        void DidFinishLoad() override
        {
            if (NewsBannerVelController* slot = CurrentSlot())
                slot->webViewDidFinishLoad();
            PrintConsole("The news banner shows its page %s\n", m_Page.c_str());
        }
        void DidFailLoad(const std::string&, const std::string&) override
        {
            if (NewsBannerVelController* slot = CurrentSlot())
                slot->webViewDidFailLoad();
        }

    private:
        static NewsBannerVelController* CurrentSlot()
        {
            NewsBannerVel* banners = NewsBannerVel::existing();
            return banners != nullptr ? banners->GetCurrentSlot() : nullptr;
        }

        std::string m_Page;
        std::unique_ptr<LiveWebPage> m_View;
    };
    BannerPage s_BannerPage;

    // The in-application page viewer, made with the first page it opens and never destroyed: an
    // open viewer's page must not outlive the list of live pages at exit.
    WebViewController* s_Viewer = nullptr;

    WebViewController* ShownViewer() { return s_Viewer != nullptr && s_Viewer->IsShown() ? s_Viewer : nullptr; }
    size_t ViewerPageIndex()
    {
        const WebViewController* viewer = ShownViewer();
        return viewer != nullptr ? FindLivePage(viewer->GetPage()) : GetLivePageCount();
    }

    // The web slot's unit, a 800th of the screen's longer side.
    float WebSlotUnit()
    {
        const host::MainScreen& main = host::GetMainScreen();
        return std::max(main.width, main.height) / 800;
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
        const float larger = std::max(main.width, main.height), smaller = std::min(main.width, main.height);
        return quellon::IsInterfaceLandscape() ? Box { 0, 0, larger, smaller } : Box { 0, 0, smaller, larger };
    }

    WebViewController& Viewer()
    {
        if (s_Viewer == nullptr)
        {
            const Box screen = ScreenBox();
            s_Viewer = new WebViewController([] { SetPlayerPause(kPlayerRunning); }, screen.width, screen.height);
        }
        return *s_Viewer;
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
    Box PortalButtonBox(const QuellonVel& vel)
    {
        const QuellonVel::Frame frame = vel.GetButtonFrame();
        return { frame.x, frame.y, frame.width, frame.height };
    }
    Box StripImageBox(NewsBannerVelController& slot)
    {
        const NewsBannerVelController::Rect& frame = slot.GetContainerFrame();
        const float g = 0.05F * frame.width, h = 0.15F * frame.width;
        return { frame.x, slot.IsAtBottom() ? frame.y + g : frame.y, frame.width, h };
    }
    // The close area's part on the screen: the rightmost 0.075 of the width, as high, at the image's top.
    Box StripCloseBox(NewsBannerVelController& slot)
    {
        const NewsBannerVelController::Rect& frame = slot.GetContainerFrame();
        const float side = 0.075F * frame.width;
        const Box image = StripImageBox(slot);
        return { frame.x + frame.width - side, image.y, side, side };
    }
    Box StripTabBox(NewsBannerVelController& slot)
    {
        const NewsBannerVelController::Rect& frame = slot.GetContainerFrame();
        const float g = 0.05F * frame.width, h = 0.15F * frame.width;
        return { 5, slot.IsAtBottom() ? frame.y : frame.y + h, frame.width * 113 / 800, g };
    }

    // The web slot's close button and page buttons, in points, inside its page.
    Box WebSlotCloseBox(const NewsBannerVelController& slot)
    {
        const NewsBannerVelController::Rect& page = slot.GetContainerFrame();
        const float u = WebSlotUnit();
        return { page.x + page.width - 105 * u, page.y + 15 * u, 100 * u, 100 * u };
    }
    Box WebSlotPageBox(const NewsBannerVelController& slot, int index)
    {
        const NewsBannerVelController::Rect& page = slot.GetContainerFrame();
        const float u = WebSlotUnit();
        return { page.x + float(30 + 40 * index) * u, page.y + 30 * u, 36 * u, 36 * u };
    }

    void DrawWebSlotButtons(const NewsBannerVelController& slot, float scale)
    {
        const auto draw = [scale](const Box& b, const std::string& name) {
            DrawBundleImage("quellonCircle.bundle/" + name, b.x * scale, b.y * scale, b.width * scale,
                            b.height * scale);
        };
        if (slot.IsCloseButtonShown())
            draw(WebSlotCloseBox(slot), "close_b");
        for (int i = 0; i < slot.GetPageButtonCount(); ++i)
        {
            char name[16];
            std::snprintf(name, sizeof(name), i == slot.GetRollingIndex() ? "no_%02d_over" : "no_%02d", i + 1);
            draw(WebSlotPageBox(slot, i), name);
        }
    }

    // False when the point is on none of the slot's buttons.
    bool TapWebSlotButton(NewsBannerVelController& slot, float x, float y)
    {
        if (slot.IsCloseButtonShown() && WebSlotCloseBox(slot).Holds(x, y))
        {
            slot.hideBanner();
            return true;
        }
        for (int i = 0; i < slot.GetPageButtonCount(); ++i)
            if (WebSlotPageBox(slot, i).Holds(x, y))
            {
                slot.ClickPage(i);
                return true;
            }
        return false;
    }

    void DrawAlert(const quellon::ServiceAlert& alert, float width, float height, float scale)
    {
        const Box box = AlertBox();
        const float w = box.width * scale, h = box.height * scale, x = box.x * scale, y = box.y * scale;
        FillOverlayRect(0, 0, width, height, ColorRGBAf(0, 0, 0, 0.4F));
        FillOverlayRect(x, y, w, h, ColorRGBAf(0.95F, 0.95F, 0.97F, 1));
        DrawLabel(x, y + 8 * scale, w, 24 * scale, alert.title, kMiddleCenter, ColorRGBAf(0, 0, 0, 1));
        DrawLabel(x + 10 * scale, y + 34 * scale, w - 20 * scale, 70 * scale, alert.message, kUpperCenter,
                  ColorRGBAf(0.1F, 0.1F, 0.1F, 1), true);
        for (size_t i = 0; i < alert.buttons.size(); ++i)
        {
            const Box b = AlertButtonBox(alert, i);
            FillOverlayRect((b.x + 1) * scale, b.y * scale, (b.width - 2) * scale, b.height * scale,
                            ColorRGBAf(0.85F, 0.88F, 0.95F, 1));
            DrawLabel(b.x * scale, b.y * scale, b.width * scale, b.height * scale, alert.buttons[i], kMiddleCenter,
                      ColorRGBAf(0.1F, 0.35F, 0.9F, 1));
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
        const NewsPopUpLayout layout =
            NewsPopUpLayout::Make(popUp.update, main.width, main.height, main.tablet, PopUpImages());
        const auto px = [scale](const NewsPopUpLayout::Rect& r) {
            return NewsPopUpLayout::Rect { r.x * scale, r.y * scale, r.width * scale, r.height * scale };
        };
        const NewsPopUpLayout::Rect box = px(layout.container), title = px(layout.title), text = px(layout.description);
        FillOverlayRect(box.x, box.y, box.width, box.height, ColorRGBAf(1, 1, 1, 1));
        const NewsPopUpLayout::Rect band = px(layout.topBand), logo = px(layout.logo);
        DrawBundleImage("quellonCircle.bundle/popup_top", band.x, band.y, band.width, band.height);
        DrawBundleImage("quellonCircle.bundle/popup_logo", logo.x, logo.y, logo.width, logo.height);
        DrawLabel(title.x, title.y, title.width, title.height, popUp.title, kMiddleCenter, ColorRGBAf(0, 0, 0, 1));
        DrawLabel(text.x, text.y, text.width, text.height, popUp.description, kUpperCenter,
                  ColorRGBAf(0.2F, 0.2F, 0.2F, 1), true);
        for (const NewsPopUpLayout::Button& button : layout.buttons)
        {
            const NewsPopUpLayout::Rect frame = px(button.frame);
            if (!DrawBundleImage("quellonCircle.bundle/" + button.image, frame.x, frame.y, frame.width, frame.height))
                FillOverlayRect(frame.x, frame.y, frame.width, frame.height, ColorRGBAf(0.2F, 0.3F, 0.5F, 1));
            DrawLabel(frame.x, frame.y, frame.width, frame.height,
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

    // A terms document of the bundle as the text its page shows, read once a run.
    const std::string& TermsDocumentText(const std::string& name)
    {
        static std::map<std::string, std::string> s_Read;
        const auto known = s_Read.find(name);
        if (known != s_Read.end())
            return known->second;
        std::ifstream file(host::GetBundlePath() + "/Data/quellonCircle.bundle/" + name + ".html", std::ios::binary);
        const std::string page { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        return s_Read.emplace(name, QnProfile::DocumentText(page)).first->second;
    }

    // The terms consent over its bundle's pictures, each document's text in its box. Only the Korean
    // area meets it, so it speaks Korean, as its alert does, whatever the game's language.
    void DrawTerms(const QnProfile& profile, float width, float height, float scale)
    {
        const QnProfile::Layout layout = TermsLayout();
        const auto fill = [scale](const QnProfile::Rect& r, const ColorRGBAf& colour) {
            FillOverlayRect(r.x * scale, r.y * scale, r.width * scale, r.height * scale, colour);
        };
        const auto image = [scale](const QnProfile::Rect& r, const char* name) {
            return DrawBundleImage(std::string("quellonCircle.bundle/") + name, r.x * scale, r.y * scale,
                                   r.width * scale, r.height * scale);
        };
        const auto label = [scale](const QnProfile::Rect& r, const char* text, const ColorRGBAf& colour) {
            DrawLabel(r.x * scale, r.y * scale, r.width * scale, r.height * scale, text, kMiddleCenter, colour);
        };
        FillOverlayRect(0, 0, width, height, ColorRGBAf(1, 1, 1, 1));
        if (!image(layout.titleBar, "terms_title_bg"))
            fill(layout.titleBar, ColorRGBAf(0.2F, 0.3F, 0.5F, 1));
        image(layout.logo, "terms_quellon_logo");
        image(layout.heading1, "terms_m1");
        image(layout.heading2, "terms_m2");
        label(layout.heading1, "서비스 이용약관", ColorRGBAf(0, 0, 0, 1));
        label(layout.heading2, "개인정보 수집 및 이용안내", ColorRGBAf(0, 0, 0, 1));
        for (const auto& [box, document] :
             { std::pair { layout.text1, "auth_terms_1" }, std::pair { layout.text2, "auth_terms_2" } })
        {
            fill(box, ColorRGBAf(0.93F, 0.93F, 0.93F, 1));
            DrawLabel((box.x + 4) * scale, (box.y + 4) * scale, (box.width - 8) * scale, (box.height - 8) * scale,
                      TermsDocumentText(document), kUpperLeft, ColorRGBAf(0, 0, 0, 1), true);
        }
        for (const auto& [box, ticked] : { std::pair { layout.tick1, profile.IsTermsTicked() },
                                           std::pair { layout.tick2, profile.IsInfoTicked() } })
        {
            if (image(box, ticked ? "terms_bt_check" : "terms_bt_uncheck"))
                continue;
            fill(box, ColorRGBAf(0.6F, 0.6F, 0.6F, 1));
            if (ticked)
                fill({ box.x + 2, box.y + 2, box.height - 4, box.height - 4 }, ColorRGBAf(0.1F, 0.6F, 0.2F, 1));
        }
        if (!image(layout.accept, profile.IsAcceptEnabled() ? "terms_btt_normal" : "terms_btt_touch"))
            fill(layout.accept,
                 profile.IsAcceptEnabled() ? ColorRGBAf(0.1F, 0.5F, 0.9F, 1) : ColorRGBAf(0.7F, 0.7F, 0.7F, 1));
        label(layout.accept, "동의", ColorRGBAf(1, 1, 1, 1));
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
        if (!DrawBundleImage(slot.IsAtBottom() ? "quellonCircle.bundle/news_b_bottom"
                                               : "quellonCircle.bundle/news_b_top",
                             tab.x * scale, tab.y * scale, tab.width * scale, tab.height * scale))
            FillOverlayRect(tab.x * scale, tab.y * scale, tab.width * scale, tab.height * scale,
                            ColorRGBAf(0.9F, 0.5F, 0.1F, 1));
        DrawLabel(tab.x * scale, tab.y * scale, tab.width * scale, tab.height * scale, "news", kMiddleCenter,
                  ColorRGBAf(1, 1, 1, 1));
    }

    // The developer's overlay: the folded square, or the two panels with their buttons, half
    // transparent as the device draws them; the test box while the memory test runs.
    void DrawDebugView(const DebugView& view, float scale)
    {
        const auto fill = [scale](float x, float y, float w, float h, const ColorRGBAf& colour) {
            FillOverlayRect(x * scale, y * scale, w * scale, h * scale, colour);
        };
        const auto label = [scale](float x, float y, float w, float h, const std::string& text, int alignment,
                                   const ColorRGBAf& colour) {
            DrawLabel(x * scale, y * scale, w * scale, h * scale, text, alignment, colour, true);
        };
        const ColorRGBAf purple(0.5F, 0, 0.5F, 0.5F), white(1, 1, 1, 1), black(0, 0, 0, 1);
        if (!view.ArePanelsShown())
        {
            fill(view.GetButtonPos().x, view.GetButtonPos().y, 30, 30, purple);
            return;
        }
        const DebugView::Point t = view.GetTextPos();
        const float* rgb = DebugView::kColours[std::max(0, view.GetColour())];
        const ColorRGBAf panel(rgb[0], rgb[1], rgb[2], 0.5F);
        fill(t.x, t.y, 240, 100, panel);
        label(t.x + 4, t.y + 2, 232, 96, view.makeDeviceInfoSetText(), kUpperLeft, black);
        fill(t.x, t.y + 100, 240, 110, panel);
        label(t.x + 4, t.y + 102, 232, 106, view.GetMemoryPanelText(), kUpperLeft, black);
        fill(t.x + 210, t.y, 30, 30, purple);
        label(t.x + 210, t.y, 30, 30, "Color", kMiddleCenter, white);
        fill(t.x, t.y + 210, 240, 30, ColorRGBAf(0, 0, 1, 0.5F));
        label(t.x, t.y + 210, 240, 30, "MemoryAlloc", kMiddleCenter, white);
        fill(t.x, t.y + 240, 240, 40, purple);
        label(t.x, t.y + 240, 240, 40, "Exit", kMiddleCenter, white);
        if (view.IsTesting())
        {
            fill(t.x - 20, t.y + 100, 280, 80, ColorRGBAf(0.333F, 0.333F, 0.333F, 1));
            label(t.x - 10, t.y + 110, 260, 30, std::to_string(view.GetAllocatedMB()) + " MB", kMiddleCenter, black);
        }
    }

    void TapDebugView(DebugView& view, float x, float y)
    {
        const DebugView::Point t = view.GetTextPos();
        if (!view.ArePanelsShown())
            view.touchButton();
        else if (Box { t.x + 210, t.y, 30, 30 }.Holds(x, y))
            view.touchColorButton();
        else if (Box { t.x, t.y + 210, 240, 30 }.Holds(x, y))
            view.touchAllocMemoryButton();
        else
            view.touchTextExitButton();
    }

    // The portal's pictures around its page: the login dialog's background beneath it, or the full
    // portal's bar of four tabs beneath it, the selected tab in its second picture.
    void DrawPortalBackground(const QuellonWebView& portal, float scale)
    {
        const LiveViewFrame base = portal.GetLoginBaseFrame();
        if (base.width > 0)
            DrawBundleImage("quellonLive.bundle/live_login_base", base.x * scale, base.y * scale, base.width * scale,
                            base.height * scale);
        const LiveViewFrame close = portal.GetLoginCloseFrame();
        if (close.width > 0)
        {
            FillOverlayRect(close.x * scale, close.y * scale, close.width * scale, close.height * scale,
                            ColorRGBAf(0.1F, 0.1F, 0.1F, 0.9F));
            DrawLabel(close.x * scale, close.y * scale, close.width * scale, close.height * scale, "X", kMiddleCenter,
                      ColorRGBAf(1, 1, 1, 1));
        }
    }

    void DrawPortalTabs(const QuellonWebView& portal, float scale)
    {
        const LiveViewFrame bar = portal.GetTabBarFrame();
        if (bar.width <= 0)
            return;
        DrawBundleImage("quellonLive.bundle/bottom_bg", bar.x * scale, bar.y * scale, bar.width * scale,
                        bar.height * scale);
        static const char* const kTabs[] = { "home", "games", "friends", "mypage" };
        for (int tab = 1; tab <= 4; ++tab)
        {
            const LiveViewFrame box = portal.GetTabFrame(tab);
            const std::string name = std::string("quellonLive.bundle/live_button_") + kTabs[tab - 1] +
                                     (tab == portal.GetSelectedTab() ? "2" : "1");
            DrawBundleImage(name, box.x * scale, box.y * scale, box.width * scale, box.height * scale);
        }
    }

    void DrawLivePage(size_t index, float scale)
    {
        LivePageView place {};
        if (Texture2D* page = PageTexture(index, place); page != nullptr && !place.hidden)
            DrawOverlayTexture(place.x * scale, place.y * scale, place.width * scale, place.height * scale, *page);
    }

    // The page viewer: the status bar's strip above its page, and its Close button, a white
    // rounded-rectangle button's face with its blue title, beneath.
    void DrawViewer(const WebViewController& viewer, size_t page, float width, float scale)
    {
        FillOverlayRect(0, 0, width, viewer.GetPageFrame().y * scale, ColorRGBAf(0, 0, 0, 1));
        DrawLivePage(page, scale);
        const WebViewController::Rect& button = viewer.GetCloseButtonFrame();
        FillOverlayRect(button.x * scale, button.y * scale, button.width * scale, button.height * scale,
                        ColorRGBAf(1, 1, 1, 1));
        DrawLabel(button.x * scale, button.y * scale, button.width * scale, button.height * scale,
                  WebViewController::kCloseTitle, kMiddleCenter, ColorRGBAf(0.2F, 0.32F, 0.55F, 1));
    }

    void DrawPublisherOverlays()
    {
        const ScreenManager& screen = GetScreenManager();
        const float width = float(screen.GetWidth()), height = float(screen.GetHeight());
        const host::MainScreen& main = host::GetMainScreen();
        const float scale = width / ScreenBox().width;
        // A desktop opener that failed left the player looking at a game that did nothing; it
        // may fail long after the page was asked for, so each frame looks.
        if (host::TakeOpenerFailure())
            Viewer().showNotice("No program on this computer could open the page.");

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
            DrawBundleImage("quellonLive.bundle/quellon_live_1", button.x * scale, button.y * scale,
                            button.width * scale, button.height * scale);
        }
        NewsBannerVelController* slot =
            NewsBannerVel::existing() ? NewsBannerVel::existing()->GetCurrentSlot() : nullptr;
        s_BannerPage.Follow(slot);
        if (vel.IsDlg() && vel.IsLiveDlg() && GetLivePageCount() > 0)
            FillOverlayRect(0, 0, width, height, ColorRGBAf(0, 0, 0, 0.6F));
        const QuellonWebView* portal = vel.GetWebView();
        if (portal != nullptr)
            DrawPortalBackground(*portal, scale);
        // The pages in the order they were made, the newest on top; the page viewer's over them all.
        const size_t viewerPage = ViewerPageIndex();
        for (size_t i = 0; i < GetLivePageCount(); ++i)
            if (i != viewerPage)
                DrawLivePage(i, scale);
        if (portal != nullptr)
            DrawPortalTabs(*portal, scale);
        if (slot != nullptr && !slot->IsStrip() && !slot->GetLoadedPage().empty())
            DrawWebSlotButtons(*slot, scale);
        // The activity indicator, 64 points square in the middle, while a portal or web banner page loads.
        if (vel.isActivity() || (NewsBannerVel::existing() != nullptr && NewsBannerVel::existing()->isActivity()))
        {
            const Box screen = ScreenBox();
            const float side = (main.tablet ? 128 : 64) * scale;
            const float x = screen.width * scale / 2 - side / 2, y = screen.height * scale / 2 - side / 2;
            FillOverlayRect(x, y, side, side, ColorRGBAf(0, 0, 0, 0.6F));
            DrawLabel(x, y, side, side, "...", kMiddleCenter, ColorRGBAf(1, 1, 1, 1));
        }
        if (QuellonMessage* toast = vel.GetMessage(); toast != nullptr && toast->isMessageOn())
        {
            const QuellonMessage::Frame frame = toast->GetFrame();
            if (!DrawBundleImage("quellonLive.bundle/live_gamecenter", frame.x * scale, frame.y * scale,
                                 frame.width * scale, frame.height * scale))
                FillOverlayRect(frame.x * scale, frame.y * scale, 320 * scale, 47 * scale,
                                ColorRGBAf(0.1F, 0.1F, 0.1F, 0.85F));
            DrawLabel(frame.x * scale, frame.y * scale, 320 * scale, 47 * scale, toast->GetText(), kMiddleCenter,
                      ColorRGBAf(1, 1, 1, 1));
        }
        if (const DebugView* debug = QnDebugTool::shared().GetDebugView())
            DrawDebugView(*debug, scale);
        if (const WebViewController* viewer = ShownViewer())
            DrawViewer(*viewer, viewerPage, width, scale);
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
    // The page viewer lies over everything else and takes every touch: its Close button, then its page.
    if (WebViewController* viewer = ShownViewer())
    {
        const WebViewController::Rect& page = viewer->GetPageFrame();
        if (viewer->GetCloseButtonFrame().Holds(x, y))
        {
            if (ended)
                viewer->action();
        }
        else if (const size_t index = ViewerPageIndex(); index < GetLivePageCount() && page.Holds(x, y))
        {
            if (ended)
                TapLivePage(index, x - page.x, y - page.y);
        }
        return true;
    }
    // The developer's overlay takes only the taps on its buttons.
    if (DebugView* debug = QnDebugTool::shared().GetDebugView(); debug != nullptr && debug->hitTest(x, y))
    {
        if (ended)
            TapDebugView(*debug, x, y);
        return true;
    }
    // The web banner's loading overlay swallows every touch while its page loads.
    if (NewsBannerVel* banners = NewsBannerVel::existing(); banners != nullptr && banners->isActivity())
        return true;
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
    // A web banner is modal: its buttons, then its page, take every touch.
    if (NewsBannerVelController* slot = banners != nullptr ? banners->GetCurrentSlot() : nullptr;
        slot != nullptr && !slot->IsStrip() && !slot->GetLoadedPage().empty())
    {
        if (ended && TapWebSlotButton(*slot, x, y))
            return true;
    }
    // The full portal's tabs, beside its page, and the login dialog's close control.
    QuellonWebView* portal = QuellonVel::shared().GetWebView();
    if (portal != nullptr)
    {
        if (const int tab = portal->TabAt(x, y); tab != 0)
        {
            if (ended)
                portal->ClickTab(tab);
            return true;
        }
        // A finger's width around the drawn control.
        const LiveViewFrame close = portal->GetLoginCloseFrame();
        const float slop = close.width / 4;
        if (close.width > 0 &&
            Box { close.x - slop, close.y - slop, close.width + 2 * slop, close.height + 2 * slop }.Holds(x, y))
        {
            if (ended)
                portal->CloseLoginDialog();
            return true;
        }
    }
    // The pages from the newest down.
    for (size_t i = GetLivePageCount(); i-- > 0;)
    {
        LivePageView place {};
        if (GetLivePagePlace(i, place) && !place.hidden &&
            Box { place.x, place.y, place.width, place.height }.Holds(x, y))
        {
            if (ended)
                TapLivePage(i, x - place.x, y - place.y);
            return true;
        }
    }
    if (ended)
        BlurLivePages();
    if (NewsBannerVelController* slot = banners != nullptr ? banners->GetCurrentSlot() : nullptr;
        slot != nullptr && !slot->IsStrip() && !slot->GetLoadedPage().empty())
        return true;
    // The portal is modal, its login dialog too: a tap beside it would move the game under a dialog
    // that stays, which its close control lets go of.
    QuellonVel& vel = QuellonVel::shared();
    if (vel.IsDlg())
        return true;
    if (vel.IsButtonShown() && PortalButtonBox(vel).Holds(x, y))
    {
        if (ended)
            vel.VelGoLive();
        return true;
    }
    if (NewsBannerVelController* slot = banners != nullptr ? banners->GetCurrentSlot() : nullptr;
        slot != nullptr && slot->IsStrip())
    {
        // The close area lies over the image's corner and comes first.
        if (slot->GetShowState() == 0 && StripCloseBox(*slot).Holds(x, y))
        {
            if (ended)
                slot->hideBannerBtn();
            return true;
        }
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

bool HandlePublisherOverlayText(const std::string& text) { return TypeIntoLivePage(text); }

bool HandlePublisherOverlayKey(int keyCode, bool down)
{
    if (!down)
        return false;
    // An alert is modal, as it is to touches: the back key answers it with its cancel button and no
    // key gets past it, or the game would raise its own question under one that cannot be left.
    if (const std::vector<quellon::ServiceAlert>& alerts = quellon::GetShownAlerts(); !alerts.empty())
    {
        if (keyCode == host::kKeyEscape)
            quellon::AnswerAlert(alerts.front().tag, 0);
        return true;
    }
    // The back key closes a window over the game before it reaches the game under it.
    if (keyCode == host::kKeyEscape)
        if (QuellonWebView* portal = QuellonVel::shared().GetWebView(); portal != nullptr && portal->IsDlg())
            return portal->Close();
    if (keyCode == host::kKeyBackspace)
        return PressLivePageKey(webview::OffscreenWebView::kDeleteBackward);
    if (keyCode == host::kKeyReturn || keyCode == host::kKeyKeypadEnter)
        return PressLivePageKey(webview::OffscreenWebView::kReturn);
    // The other keys are the page's while it takes the typing, not the game's.
    return LivePageTakesTyping();
}

bool ShowWebPageOverFrame(const std::string& url) { return Viewer().load(url); }

void InstallPublisherOverlayView()
{
    InstallWebKitLivePages();
    // The services lay their views out for the orientation the view controller turns to.
    static const int observer = host::GetNotificationCenter().AddObserver(quellon::kViewWillRotate, [] {
        quellon::SetInterfaceOrientation(GetAppController().GetViewController().GetOrientation());
    });
    (void)observer;
    SetFrameOverlayDrawer(&DrawPublisherOverlays);
}
