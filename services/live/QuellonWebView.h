#pragma once
#include "services/live/LiveWebPage.h"
#include <memory>
#include <string>
#include <vector>

// A view's place, in the interface's points.
struct LiveViewFrame
{
    float x = 0, y = 0, width = 0, height = 0;
};

// The portal's pages in a web view, as the small login dialog or the full portal with its bar of
// four tabs. The pages talk back by navigating to "liveapp:" addresses (a command and its arguments
// parted by ":"), which become the page commands below; only pages of the portal's own origin are
// heard. Other addresses of the portal load; outside ones open in the system browser. Main thread
// only.
class QuellonWebView : public LiveWebPage::Delegate
{
public:
    enum Shape
    {
        kNone,
        kLoginDialog,
        kPortal
    };

    QuellonWebView();
    ~QuellonWebView() override;

    // The controller's own view, placed by the portal's controller; the page lies inside it.
    void SetViewFrame(const LiveViewFrame& frame);
    void SetViewCenter(float x, float y);
    const LiveViewFrame& GetViewFrame() const { return m_ViewFrame; }

    void showLoginDlg();
    void showQnVelDlg();
    void goRequest(const std::string& address);
    void openQuellonLive(const std::string& path);
    void setOrientation(int orientation) { m_orientation = orientation; }
    int getrotation() const { return m_orientation; }
    void releaseRes() { m_Tabs = false; }
    bool IsDlg() const { return m_Page != nullptr && m_Shape != kNone; }
    bool IsLiveDlg() const { return LiveDlgFlag; }
    void changeLiveWebView(const std::vector<std::string>& parts);
    // Runs a tab's page call unless it is selected, a page loads or a registration is under way.
    void ClickTab(int tab);
    void buttonChangeClick(int tab) { m_SelectedTab = tab >= 1 && tab <= 4 ? tab : 0; }
    int GetSelectedTab() const { return m_SelectedTab; }
    Shape GetShape() const { return m_Shape; }
    bool HasTabs() const { return m_Tabs; }
    LiveWebPage* GetPage() const { return m_Page.get(); }
    // The portal's offline page.
    void GoErrorPage();

    // Where the page lies for the dialog shown, in points; zero size for none.
    LiveViewFrame GetPageFrame() const;
    // The login dialog's background, a little larger than its page and set off from it.
    LiveViewFrame GetLoginBaseFrame() const;
    // The login dialog's close control on its background's upper right corner, beside the page: the
    // way out without logging in, as the page's own "login_container_close" is. Zero size for the
    // full portal and for none.
    LiveViewFrame GetLoginCloseFrame() const;
    void CloseLoginDialog();
    // The back key's way out of the dialog shown, as its own close control; false with none shown.
    // May destroy this view.
    bool Close();
    static constexpr float kLoginCloseSize = 24;
    // The tab bar beneath the full portal's page, and tab 1 to 4 on it, each the size of its picture.
    LiveViewFrame GetTabBarFrame() const;
    LiveViewFrame GetTabFrame(int tab) const;
    // The tab at a point, 0 for none; only the full portal has tabs.
    int TabAt(float x, float y) const;
    static constexpr float kTabBarHeight = 49, kTabWidth = 80;

    // The page bridge.
    bool ShouldStartLoad(const std::string& address) override;
    void DidStartLoad() override;
    void DidFinishLoad() override;
    void DidFailLoad(const std::string& error, const std::string& failingAddress) override;
    void RunAlert(const std::string& message) override;
    void RunConfirm(const std::string& message, std::function<void(bool accepted)> answer) override;

    // "liveapp:" commands, by name; false for a name not among them or too few parts.
    bool RunCommand(const std::vector<std::string>& parts);
    // Whether an address lies on the portal's own origin (scheme, host and port).
    static bool IsPortalAddress(const std::string& address);

private:
    void EnsurePage();
    // Places the page in the view for the dialog shown.
    void LayOutPage();
    void GiveBackRootController() {}

    std::unique_ptr<LiveWebPage> m_Page;
    LiveViewFrame m_ViewFrame;
    Shape m_Shape = kNone;
    bool m_Tabs = false;
    int m_SelectedTab = 0;
    int m_orientation = 0;
    bool LiveDlgFlag = false;
    bool LiveregisterDlgFlag = false;
    bool m_Loading = false;
};
