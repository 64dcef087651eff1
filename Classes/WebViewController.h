#pragma once
#include "services/live/LiveWebPage.h"
#include <functional>
#include <memory>
#include <string>

// The in-application page viewer: a web page over the frame with a Close button beneath it. The
// page fills the screen below a 16-point strip at the top (the status bar's, shown while the viewer
// is open) and the button the 32 points at the bottom, in points of the screen it is made for: a
// 320 x 480 portrait phone gives the page (0, 16, 320, 432) and the button (0, 448, 320, 32).
// Closing takes the page and the button away, hides the status bar and resumes the player. Only
// web pages (http, https) open in it. Its web view is made as it opens and goes as it closes, so a
// closed viewer holds none. Without a web view (no display) a load is reported and nothing shows.
// Main thread only.
class WebViewController : public LiveWebPage::Delegate
{
public:
    struct Rect
    {
        float x, y, width, height;
        bool Holds(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    };
    static constexpr float kStatusBarHeight = 16, kCloseButtonHeight = 32;
    static constexpr const char* kCloseTitle = "Close";

    // resume runs the player again when the viewer closes; the screen's size is in points.
    WebViewController(std::function<void()> resume, float screenWidth, float screenHeight);
    ~WebViewController() override;

    // False, with the reason told, for an address that is no web page.
    bool load(const std::string& url);
    // The notice of a page that cannot be shown, for one the viewer did not load itself; false
    // without a web view.
    bool showNotice(const std::string& reason);
    // The Close button's action.
    void action();

    bool IsShown() const { return m_Shown; }
    bool IsStatusBarHidden() const { return m_StatusBarHidden; }
    LiveWebPage* GetPage() const { return m_webView.get(); }
    const Rect& GetPageFrame() const { return m_PageFrame; }
    const Rect& GetCloseButtonFrame() const { return m_CloseButtonFrame; }

    bool ShouldStartLoad(const std::string&) override { return true; }
    void DidFinishLoad() override;
    void DidFailLoad(const std::string& error, const std::string& failingAddress) override;

    // The page shown for a failed load.
    static std::string ErrorPage(const std::string& description);

private:
    // Shows the viewer with its web view made; false, with nothing shown, without one.
    bool Open(const std::string& what);

    std::function<void()> m_Resume;
    std::unique_ptr<LiveWebPage> m_webView;
    Rect m_PageFrame, m_CloseButtonFrame;
    bool m_Shown = false;
    bool m_StatusBarHidden = true;
};
