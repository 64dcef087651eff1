/*
 * Adapts an off-screen web view to the LiveWebPage interface and lists the live pages, so that
 * they can be drawn and fed with taps and typing by index. The web view's events go to the
 * delegate, and a repeating run loop call dispatches GTK's events while the list is not empty. A
 * page enters the list when constructed and leaves it when destroyed, so an index holds only until
 * a page goes. s_Focused names the page that may take typing.
 */
#include "services/live/WebKitLivePage.h"
#include "Platform/WebView/OffscreenWebView.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include <algorithm>
#include <cstdio>
#include <vector>

class WebKitLivePage : public LiveWebPage
{
public:
    // Must succeed before the other methods are used, as they call m_View without testing it. The
    // factory drops a page for which this returns false.
    bool Make()
    {
        webview::Handlers handlers;
        // The delegate is looked up at each event, so SetDelegate(nullptr) silences the page at
        // once. Without a delegate navigation is allowed.
        handlers.shouldNavigate = [this](const std::string& address) {
            return GetDelegate() == nullptr || GetDelegate()->ShouldStartLoad(address);
        };
        handlers.started = [this] {
            if (GetDelegate() != nullptr)
                GetDelegate()->DidStartLoad();
        };
        handlers.finished = [this] {
            if (GetDelegate() != nullptr)
                GetDelegate()->DidFinishLoad();
        };
        handlers.failed = [this](const std::string& error, const std::string& address) {
            if (GetDelegate() != nullptr)
                GetDelegate()->DidFailLoad(error, address);
        };
        handlers.alert = [this](const std::string& message) {
            if (GetDelegate() != nullptr)
                GetDelegate()->RunAlert(message);
        };
        // Without a delegate the question is answered no at once, so that the page does not wait
        // for a reply nobody will give.
        handlers.confirm = [this](const std::string& message, webview::Handlers::Answer answer) {
            if (GetDelegate() != nullptr)
                GetDelegate()->RunConfirm(message, std::move(answer));
            else
                answer(false);
        };
        std::string error;
        m_View = webview::OffscreenWebView::Create(320, 480, std::move(handlers), error);
        if (!m_View)
            std::printf("No web view: %s\n", error.c_str());
        return m_View != nullptr;
    }

    void Load(const std::string& address, const std::string* body) override
    {
        if (body != nullptr)
            m_View->PostForm(address, *body);
        else
            m_View->Load(address);
    }
    void LoadFile(const std::string& path) override { m_View->LoadFile(path); }
    void LoadHtml(const std::string& html) override { m_View->LoadHtml(html); }
    void RunScript(const std::string& script) override { m_View->RunScript(script); }
    void StopLoading() override { m_View->Stop(); }
    void SetFrame(float x, float y, float width, float height) override
    {
        // Restates the hidden flag, since assigning the whole struct would otherwise reset it. The
        // place keeps fractions, while the web view gets whole numbers.
        m_Place = { x, y, width, height, m_Place.hidden };
        m_View->Resize(int(width), int(height));
    }
    void SetHidden(bool hidden) override { m_Place.hidden = hidden; }
    std::string GetAddress() const override { return m_View->GetAddress(); }

    webview::OffscreenWebView& View() { return *m_View; }
    const LivePageView& Place() const { return m_Place; }

private:
    std::unique_ptr<webview::OffscreenWebView> m_View;
    // Hidden until SetHidden(false), at the size Make gives the web view.
    LivePageView m_Place { 0, 0, 320, 480, true };
};

namespace
{
    std::vector<WebKitLivePage*>& Pages()
    {
        // The list does not own the pages. ListedPage's constructor and destructor keep it in step
        // with the objects, so no pointer outlives its page.
        static std::vector<WebKitLivePage*> pages;
        return pages;
    }
    // The page that takes the typing; null for none.
    WebKitLivePage* s_Focused = nullptr;

    // Dispatches GTK's events every few milliseconds while a page lives.
    void Pump()
    {
        webview::OffscreenWebView::Pump();
        if (!Pages().empty())
            quellon::GetServiceRunLoop().PerformAfterDelay(0.004, "webview.pump", Pump);
    }

    // Keeps the list of pages as they come and go.
    class ListedPage : public WebKitLivePage
    {
    public:
        ListedPage()
        {
            // Tested before the page is added: the first page starts the pump, later ones find it
            // running.
            if (Pages().empty())
                quellon::GetServiceRunLoop().PerformAfterDelay(0, "webview.pump", Pump);
            Pages().push_back(this);
        }
        ~ListedPage() override
        {
            std::erase(Pages(), static_cast<WebKitLivePage*>(this));
            // Typing would otherwise go to a destroyed page.
            if (s_Focused == this)
                s_Focused = nullptr;
        }
    };
}

void InstallWebKitLivePages()
{
    SetLiveWebPageFactory([]() -> std::unique_ptr<LiveWebPage> {
        // The constructor lists the page before Make has run; when Make fails, the return destroys
        // it and so takes it off the list.
        auto page = std::make_unique<ListedPage>();
        if (!page->Make())
            return nullptr;
        return page;
    });
}

size_t GetLivePageCount() { return Pages().size(); }

size_t FindLivePage(const LiveWebPage* page)
{
    // For a page not found the result equals the count, which the functions taking an index
    // refuse.
    const auto found = std::find(Pages().begin(), Pages().end(), page);
    return size_t(found - Pages().begin());
}

bool GetLivePagePicture(size_t index, LivePageView& view, webview::Picture& picture)
{
    if (index >= Pages().size())
        return false;
    WebKitLivePage& page = *Pages()[index];
    // The place is filled in even when the snapshot fails and the call returns false.
    view = page.Place();
    return page.View().TakeSnapshot(picture, 1.0);
}

bool GetLivePagePlace(size_t index, LivePageView& view)
{
    if (index >= Pages().size())
        return false;
    view = Pages()[index]->Place();
    return true;
}

void TapLivePage(size_t index, float x, float y)
{
    if (index >= Pages().size())
        return;
    s_Focused = Pages()[index];
    s_Focused->View().Click(x, y);
}

void BlurLivePages() { s_Focused = nullptr; }

namespace
{
    // Hiding a page only suspends its typing: s_Focused stays, and a page shown again takes the
    // keys without a new tap.
    WebKitLivePage* TypingPage() { return s_Focused != nullptr && !s_Focused->Place().hidden ? s_Focused : nullptr; }
}

bool LivePageTakesTyping() { return TypingPage() != nullptr; }

bool TypeIntoLivePage(const std::string& text)
{
    WebKitLivePage* page = TypingPage();
    if (page != nullptr)
        page->View().TypeText(text);
    return page != nullptr;
}

bool PressLivePageKey(webview::OffscreenWebView::Key key)
{
    WebKitLivePage* page = TypingPage();
    if (page != nullptr)
        page->View().PressKey(key);
    return page != nullptr;
}
