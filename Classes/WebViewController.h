#pragma once
#include "services/live/LiveWebPage.h"
#include <functional>
#include <memory>
#include <string>

// The in-application page viewer: a web page over the frame with a Close button beneath it, laid out
// for a 320 x 480 portrait screen in points. It shows the status bar while open; closing takes the
// page and the button away, hides the status bar and resumes the player. Without a web view
// (no display) a load is reported and nothing shows. Main thread only.
class WebViewController : public LiveWebPage::Delegate
{
public:
    struct Rect
    {
        float x, y, width, height;
    };
    static constexpr Rect kPageFrame = { 0, 16, 320, 432 };
    static constexpr Rect kCloseButtonFrame = { 0, 448, 320, 32 };
    static constexpr const char* kCloseTitle = "Close";

    // resume runs the player again when the viewer closes.
    explicit WebViewController(std::function<void()> resume);
    ~WebViewController() override;

    void load(const std::string& url);
    // The Close button's action.
    void action();

    bool IsShown() const { return m_Shown; }
    bool IsStatusBarHidden() const { return m_StatusBarHidden; }
    LiveWebPage* GetPage() const { return m_webView.get(); }

    bool ShouldStartLoad(const std::string&) override { return true; }
    void DidFailLoad(const std::string& error, const std::string& failingAddress) override;

    // The page shown for a failed load.
    static std::string ErrorPage(const std::string& description);

private:
    std::function<void()> m_Resume;
    std::unique_ptr<LiveWebPage> m_webView;
    bool m_Shown = false;
    bool m_StatusBarHidden = true;
};
