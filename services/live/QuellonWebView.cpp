/*
 * Turns a web page's navigations into commands for the game and lays out the page, its tab bar and
 * the login dialog's close box. Addresses the page wants to open go through ShouldStartLoad, which
 * lets them load, hands them to the system browser or splits them into parts for RunCommand and
 * its table of small functions. Many of those act on the shared QuellonVel, which owns the open
 * view and stores the login. m_Shape picks the page's frame, from which the other boxes follow.
 * EnsurePage must have made a page before a request has any effect.
 */
#include "services/live/QuellonWebView.h"
#include "Runtime/Utilities/Console.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/MainScreen.h"
#include "Platform/Host/NotificationCenter.h"
#include "services/live/quellonLive.h"
#include "services/quellonCircle/ServiceAlerts.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include "services/quellonCircle/quellonCircle.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace
{
    LiveWebPageFactory& Factory()
    {
        // Built at first use, so a factory can be installed from any start-up code, whatever the
        // order in which static objects are initialised.
        static LiveWebPageFactory factory;
        return factory;
    }

    const char kLiveScheme[] = "liveapp";
    // The alert of a page's confirm panel.
    const int kConfirmTag = 30009;

    // "liveapp:web_change_str:abc" gives "liveapp", "web_change_str" and "abc". Empty parts keep
    // their place, so the indexes of later ones hold. An argument that contains a colon is split
    // as well, which is why external_link_url joins two parts again.
    std::vector<std::string> SplitParts(const std::string& address)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t at; (at = address.find(':', start)) != std::string::npos; start = at + 1)
            parts.push_back(address.substr(start, at - start));
        parts.push_back(address.substr(start));
        return parts;
    }

    // "scheme://host:port" of an address, lower-cased; empty for one without a host.
    std::string Origin(const std::string& address)
    {
        const size_t scheme = address.find("://");
        if (scheme == std::string::npos)
            return std::string();
        const size_t end = address.find_first_of("/?#", scheme + 3);
        std::string origin = address.substr(0, end);
        // std::tolower is undefined for negative values, so each char passes through unsigned char
        // first.
        for (char& c : origin)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return origin;
    }

    void Post(const char* name) { host::GetNotificationCenter().Post(name); }
    QuellonVel& Vel() { return QuellonVel::shared(); }
    // Listeners to the event find QuellonVel without a view: the close lets go of it at once, and
    // only its destruction waits.
    void LeavePortal()
    {
        Vel().logoutAndCloseLive();
        Post("live_event_login_cancel");
    }

    // A command reads its arguments from part 3 on: how many parts it needs, and whether it takes
    // exactly three or six and more (the portal switch).
    struct Command
    {
        // Counts the scheme and the name too, so 3 means one argument, found in p[2].
        size_t least;
        bool threeOrSix;
        void (*run)(QuellonWebView& view, const std::vector<std::string>& parts);
    };

    void StoreLogin(const std::vector<std::string>& parts)
    {
        // The parts come as startup path, login string, id, password, while setLoginString takes
        // id, password, login string, startup path. At least six parts are needed here; both
        // callers make sure of that.
        Vel().setLoginString(parts[4], parts[5], parts[3], parts[2]);
    }

    const std::map<std::string, Command>& Commands()
    {
        // A key ends in ":" exactly when its command takes arguments, since RunCommand builds the
        // name it looks up in that way.
        static const std::map<std::string, Command> commands = {
            { "web_register:",
              { 5, false,
                [](QuellonWebView&, const std::vector<std::string>& p) {
                    // The startup path saved earlier stays, as setRegisterString does not write
                    // it.
                    Vel().setRegisterString(p[2], p[3], p[4]);
                    Vel().logoutAndCloseLive();
                    Post("live_event_login_sucess");
                } } },
            { "changeLiveWebView:",
              { 3, true, [](QuellonWebView& view, const std::vector<std::string>& p) { view.changeLiveWebView(p); } } },
            { "web_container:",
              { 3, true,
                [](QuellonWebView&, const std::vector<std::string>& p) {
                    Vel().logoutAndCloseLive();
                    // The lambda copies the parts, because RunCommand's list may be gone when it
                    // runs. The old view, whose page is still inside this call, is let go above
                    // and due for release without delay, before switchAddKeyWindow makes a new
                    // one.
                    quellon::GetServiceRunLoop().PerformAfterDelay(0.1, "QuellonVel.switch",
                                                                   [p] { Vel().switchAddKeyWindow(p); });
                } } },
            { "web_container_onlyurl:",
              { 3, false,
                [](QuellonWebView& view, const std::vector<std::string>& p) { view.openQuellonLive(p[2]); } } },
            { "web_container_login_only:",
              { 6, false,
                [](QuellonWebView&, const std::vector<std::string>& p) {
                    StoreLogin(p);
                    Post("live_phonebook_process_end");
                    Vel().logoutAndCloseLive();
                } } },
            { "web_change_str:",
              { 3, false,
                [](QuellonWebView&, const std::vector<std::string>& p) { Vel().setLoginStringwithStr(p[2]); } } },
            { "web_container_logout",
              { 2, false,
                [](QuellonWebView&, const std::vector<std::string>&) {
                    Vel().setLoginString("", "", "", "");
                    Vel().logoutAndCloseLive();
                } } },
            { "login_container_close",
              { 2, false,
                [](QuellonWebView& view, const std::vector<std::string>&) {
                    // The view lives on until the run loop releases it, so its page is hidden
                    // right away. The page is null where no web view could be made.
                    if (view.GetPage() != nullptr)
                        view.GetPage()->SetHidden(true);
                    Vel().logoutAndCloseLive();
                } } },
            { "web_container_close",
              { 2, false,
                [](QuellonWebView&, const std::vector<std::string>&) {
                    quellon::ShowAlert({ QuellonVel::getLocalStringWith("live_close_title"),
                                         QuellonVel::getLocalStringWith("live_close_message"),
                                         { QuellonVel::getLocalStringWith("live_close_no"),
                                           QuellonVel::getLocalStringWith("live_close_yes") },
                                         30010,
                                         [](int button) {
                                             // Buttons count from 0 in the order listed, so 1 is
                                             // the yes.
                                             if (button == 1)
                                                 LeavePortal();
                                         } });
                } } },
            { "web_phonebook_sucess",
              { 2, false,
                [](QuellonWebView&, const std::vector<std::string>&) {
                    Vel().getFriendDataMenager().ProecssedSucess();
                } } },
            { "external_link_url:",
              { 4, false,
                [](QuellonWebView&, const std::vector<std::string>& p) { host::OpenURL(p[2] + ":" + p[3]); } } },
            { "web_current_category:",
              { 3, false,
                [](QuellonWebView& view, const std::vector<std::string>& p) {
                    // atoi gives 0 for text that is no number, and buttonChangeClick turns
                    // whatever lies outside 1 to 4 into 0, no tab selected.
                    view.buttonChangeClick(std::atoi(p[2].c_str()));
                } } },
            // The phone book leaves the device only when the user agrees.
            { "web_request_phone_book_list:",
              { 3, false,
                [](QuellonWebView&, const std::vector<std::string>& p) {
                    const std::string path = p[2];
                    quellon::ShowAlert({ "",
                                         "Send the phone numbers of your address book to find your friends?",
                                         { "No", "Yes" },
                                         30011,
                                         [path](int button) {
                                             // The portal may have closed or been replaced while
                                             // the question stood, so the view is looked up again
                                             // instead of being captured. An answer that finds no
                                             // page does nothing.
                                             QuellonWebView* view = Vel().GetWebView();
                                             if (button != 1 || view == nullptr || view->GetPage() == nullptr)
                                                 return;
                                             const std::string body =
                                                 "p_book=" + QuellonVel::EncryptString(
                                                                 Vel().getFriendDataMenager().getPhonebookStringOnly());
                                             // A body that is not null makes the page post a form;
                                             // with null it would just load the address.
                                             view->GetPage()->Load(QuellonVel::PortalAddress(path), &body);
                                         } });
                } } },
            { "hideLoadingDialog",
              { 2, false, [](QuellonWebView&, const std::vector<std::string>&) { Vel().hideActivity(); } } },
            { "web_Img_Error",
              { 2, false,
                [](QuellonWebView& view, const std::vector<std::string>&) {
                    Vel().hideActivity();
                    if (view.GetPage() != nullptr)
                        view.GetPage()->StopLoading();
                } } },
        };
        return commands;
    }
}

void SetLiveWebPageFactory(LiveWebPageFactory factory) { Factory() = std::move(factory); }

// Null both without a factory and when the factory cannot make a page; EnsurePage treats the two
// alike.
std::unique_ptr<LiveWebPage> MakeLiveWebPage() { return Factory() ? Factory()() : nullptr; }

QuellonWebView::QuellonWebView() = default;

QuellonWebView::~QuellonWebView()
{
    // The page's question goes with the portal, answered no.
    quellon::AnswerAlert(kConfirmTag, 0);
    // m_Page is destroyed after this body has run. A callback from it during that time would reach
    // a view already half gone, so it loses its delegate first.
    if (m_Page)
        m_Page->SetDelegate(nullptr);
}

bool QuellonWebView::IsPortalAddress(const std::string& address)
{
    const std::string portal = Origin(QuellonVel::PortalAddress(""));
    // An address without a host has an empty origin, which must not match an empty portal origin.
    // Whole origins are compared, so a host that merely begins like the portal's does not pass.
    return !portal.empty() && Origin(address) == portal;
}

// Makes the page once and keeps it when the dialog changes. After a failure m_Page stays null, so
// the next call tries again and the callers must test it.
void QuellonWebView::EnsurePage()
{
    if (m_Page)
        return;
    m_Page = MakeLiveWebPage();
    if (m_Page)
        m_Page->SetDelegate(this);
    else
        PrintConsole("The Live portal needs a web view: this player has none (no display)\n");
}

void QuellonWebView::SetViewFrame(const LiveViewFrame& frame)
{
    m_ViewFrame = frame;
    LayOutPage();
}

// Moves the view without resizing it, so SetViewFrame must have set the width and height before.
void QuellonWebView::SetViewCenter(float x, float y)
{
    m_ViewFrame.x = x - m_ViewFrame.width / 2;
    m_ViewFrame.y = y - m_ViewFrame.height / 2;
    LayOutPage();
}

LiveViewFrame QuellonWebView::GetPageFrame() const
{
    const LiveViewFrame& view = m_ViewFrame;
    // Centred by half its size: in a 320 by 480 view at the origin the page starts at 160 - 145 =
    // 15 and 240 - 85 = 155.
    if (m_Shape == kLoginDialog)
        return { view.x + view.width / 2 - 145, view.y + view.height / 2 - 85, 290, 170 };
    if (m_Shape != kPortal)
        return {};
    // Above the tab bar; a view lower than the page and its bar (landscape) shortens the page, so
    // that the bar stays on screen beneath it.
    const float tall = host::GetMainScreen().height == 568 ? 510 : 422;
    // A view 480 high gives min(422, 431) = 422 and top 211 - 211 = 0, with the bar from 422 to
    // 471. In one 320 high the height drops to 271 and top would be 131 - 135.5, which the max
    // lifts to 0, so the bar ends right at 320.
    const float height = std::min(tall, view.height - kTabBarHeight);
    const float top = std::max(0.0F, (view.height - 58) / 2 - height / 2);
    return { view.x + view.width / 2 - 160, view.y + top, 320, height };
}

LiveViewFrame QuellonWebView::GetLoginBaseFrame() const
{
    if (m_Shape != kLoginDialog)
        return {};
    const LiveViewFrame page = GetPageFrame();
    // The centre lies 3 points right of and below the page's. For the page at 15, 155 it is 163,
    // 243, which puts the base at 5.5, 145.5 and leaves a border of 9.5 points on the left and
    // 15.5 on the right.
    return { page.x + page.width / 2 + 3 - 315.0F / 2, page.y + page.height / 2 + 3 - 195.0F / 2, 315, 195 };
}

LiveViewFrame QuellonWebView::GetLoginCloseFrame() const
{
    const LiveViewFrame base = GetLoginBaseFrame();
    if (base.width <= 0)
        return {};
    // Centred on the corner, so half the box sticks out: a base at 5.5, 145.5 has its right edge
    // at 320.5, and the box starts at 308.5, 133.5.
    return { base.x + base.width - kLoginCloseSize / 2, base.y - kLoginCloseSize / 2, kLoginCloseSize,
             kLoginCloseSize };
}

void QuellonWebView::CloseLoginDialog()
{
    // Runs the page's own command, so both ways out do the same. Going straight to RunCommand
    // skips the origin test, which is meant for commands coming from pages.
    if (m_Shape == kLoginDialog)
        RunCommand({ "liveapp", "login_container_close" });
}

bool QuellonWebView::Close()
{
    // Both ways end in logoutAndCloseLive, which lets go of the view and leaves its destruction to
    // the run loop, so a caller must not keep a pointer to it.
    if (m_Shape == kLoginDialog)
        CloseLoginDialog();
    else if (m_Shape == kPortal)
        LeavePortal(); // the person already asked to go: no question
    else
        return false;
    return true;
}

LiveViewFrame QuellonWebView::GetTabBarFrame() const
{
    if (!m_Tabs || m_Shape != kPortal)
        return {};
    const LiveViewFrame page = GetPageFrame();
    return { m_ViewFrame.x + m_ViewFrame.width / 2 - 160, page.y + page.height, 320, kTabBarHeight };
}

LiveViewFrame QuellonWebView::GetTabFrame(int tab) const
{
    const LiveViewFrame bar = GetTabBarFrame();
    if (tab < 1 || tab > 4 || bar.width <= 0)
        return {};
    // Four tabs of 80 points fill the bar's 320; tab 3 starts 160 points from its left edge.
    return { bar.x + kTabWidth * float(tab - 1), bar.y, kTabWidth, kTabBarHeight };
}

int QuellonWebView::TabAt(float x, float y) const
{
    for (int tab = 1; tab <= 4; ++tab)
    {
        const LiveViewFrame box = GetTabFrame(tab);
        // The right and lower edges are left out, so a point on the border of two tabs belongs to
        // one: 80 points into the bar is tab 2.
        if (box.width > 0 && x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height)
            return tab;
    }
    return 0;
}

void QuellonWebView::LayOutPage()
{
    // Without a dialog GetPageFrame has zero size, and the page must not be resized to that.
    if (!m_Page || m_Shape == kNone)
        return;
    const LiveViewFrame page = GetPageFrame();
    m_Page->SetFrame(page.x, page.y, page.width, page.height);
}

void QuellonWebView::showLoginDlg()
{
    EnsurePage();
    m_Shape = kLoginDialog;
    LiveDlgFlag = false;
    releaseRes();
    if (!m_Page)
        return;
    // Laid out before it is shown, so that a page reused from the other dialog does not appear at
    // its old place.
    LayOutPage();
    m_Page->SetHidden(false);
}

void QuellonWebView::showQnVelDlg()
{
    EnsurePage();
    m_Shape = kPortal;
    LiveDlgFlag = true;
    m_Tabs = true;
    m_SelectedTab = 1;
    if (!m_Page)
        return;
    LayOutPage();
    m_Page->SetHidden(false);
}

void QuellonWebView::goRequest(const std::string& address)
{
    if (!m_Page)
        return;
    // ClickTab refuses tabs while the activity shows, so they stay dead until DidFinishLoad or
    // DidFailLoad hides it.
    Vel().showActivity();
    m_Page->Load(address, nullptr);
}

void QuellonWebView::openQuellonLive(const std::string& path)
{
    if (!m_Page)
        return;
    const std::string body = Vel().getConnectHeaderData();
    Vel().showActivity();
    m_Page->Load(QuellonVel::PortalAddress(path), &body);
}

void QuellonWebView::changeLiveWebView(const std::vector<std::string>& parts)
{
    LiveDlgFlag = true;
    // The number of parts chooses the case: three carry only a path and mean a registration, six
    // or more bring a login as well. The registration flag stays set for the life of this view,
    // which makes ClickTab ignore the tabs; a new view starts without it.
    if (parts.size() == 3)
    {
        LiveregisterDlgFlag = true;
        openQuellonLive(parts[2]);
        return;
    }
    if (parts.size() < 6)
        return;
    // Must come before openQuellonLive, whose request body reads the login string back from the
    // saved values.
    StoreLogin(parts);
    openQuellonLive(parts[2]);
    Post("live_event_login_sucess");
}

void QuellonWebView::ClickTab(int tab)
{
    if (tab == m_SelectedTab || !m_Page)
        return;
    // Tested before the activity, so a tap while offline brings up the error page even when a load
    // is still pending.
    if (host::GetInternetReachability() == host::kNotReachable)
    {
        GoErrorPage();
        return;
    }
    if (Vel().isActivity() || LiveregisterDlgFlag)
        return;
    // The tab is marked at once, without waiting for the page. The page can set it afterwards with
    // web_current_category.
    m_Page->RunScript("web_location(" + std::to_string(tab) + ")");
    buttonChangeClick(tab);
    PrintConsole("The Live portal's tab %d is selected\n", tab);
}

void QuellonWebView::GoErrorPage()
{
    Vel().hideActivity();
    EnsurePage();
    if (!m_Page)
        return;
    // The page may have been hidden by login_container_close or never shown yet.
    m_Page->SetHidden(false);
    // Just "ko" gets the Korean page; other languages, and none at all, get the English one.
    const bool korean = quellonCircle::getCurrentLanguage().value_or("") == "ko";
    m_Page->LoadFile(host::GetBundlePath() + "/Data/quellonLive.bundle/" + (korean ? "demo.html" : "demo_eng.html"));
}

bool QuellonWebView::RunCommand(const std::vector<std::string>& parts)
{
    if (parts.size() < 2)
        return false;
    // Two parts look up "web_container_close", three or more "web_change_str:" with its colon. A
    // command sent with arguments it does not take, or without those it needs, is thus not found.
    const std::string name = parts.size() > 2 ? parts[1] + ":" : parts[1];
    auto found = Commands().find(name);
    if (found == Commands().end())
        return false;
    const Command& command = found->second;
    // The portal switch refuses four and five parts. Other commands with arguments let extra parts
    // through and ignore them; those without take exactly two.
    const bool enough = command.threeOrSix ? (parts.size() == 3 || parts.size() >= 6)
                                           : parts.size() >= command.least && (command.least > 2 || parts.size() == 2);
    if (!enough)
        return false;
    // The command may close the portal, but the release waits for the run loop, so this view still
    // stands when the call returns.
    command.run(*this, parts);
    return true;
}

bool QuellonWebView::ShouldStartLoad(const std::string& address)
{
    PrintConsole("shouldStartLoadWithRequest-test : %s\n", address.c_str());
    // The address already shown, not the one asked for, tells which page sends a command. Without
    // a page it is empty, and no command passes.
    const std::string current = m_Page ? m_Page->GetAddress() : std::string();
    if (address.rfind(kLiveScheme, 0) == 0)
    {
        // Only the portal's own pages command the game.
        if (IsPortalAddress(current))
            RunCommand(SplitParts(address));
        else
            PrintConsole("A \"%s\" command from a page outside the portal was refused\n", kLiveScheme);
        // False whether the command ran or not: the address only carries it and is nothing to
        // load.
        return false;
    }
    if (address.rfind("file:", 0) == 0)
    {
        // A local page's command can arrive inside a file address, so it is looked for anywhere in
        // the text. Closing is the one command heard this way; a plain "liveapp:" address from a
        // local page fails the origin test above.
        if (address.find("liveapp:web_container_close") == std::string::npos)
            return true;
        RunCommand({ kLiveScheme, "web_container_close" });
        return false;
    }
    if (address == "about:blank" || IsPortalAddress(address))
        return true;
    // Anything else is an outside link: the system browser opens it.
    host::OpenURL(address);
    return false;
}

void QuellonWebView::DidStartLoad() { Vel().showActivity(); }
void QuellonWebView::DidFinishLoad()
{
    Vel().hideActivity();
    // The page's path, without the query that carries the device's phone string.
    const std::string address = m_Page ? m_Page->GetAddress() : std::string();
    // Origin changes only the case, so its length fits the original address. One without a host
    // has an empty origin and is printed whole up to the query.
    const std::string path = address.substr(0, address.find('?')).substr(Origin(address).size());
    PrintConsole("The Live portal shows the page %s\n", path.c_str());
}

void QuellonWebView::DidFailLoad(const std::string& error, const std::string& failingAddress)
{
    PrintConsole("didFailLoadWithError Error:%s\n", error.c_str());
    Vel().hideActivity();
    // A failure without an address, or of the upload page, only hides the activity and leaves the
    // page as it is.
    if (!failingAddress.empty() &&
        failingAddress.find(QuellonVel::PortalAddress("/common/uploadify.php")) == std::string::npos)
        GoErrorPage();
}

void QuellonWebView::RunAlert(const std::string& message) { quellon::ShowAlert({ "", message, { "Ok" }, 0, nullptr }); }

void QuellonWebView::RunConfirm(const std::string& message, std::function<void(bool accepted)> answer)
{
    // The answer moves into the alert and is called when a button is chosen. The tag lets the
    // destructor find the alert and answer it with 0, the no, so the page's question does not stay
    // open.
    quellon::ShowAlert(
        { "",
          message,
          { QuellonVel::getLocalStringWith("live_close_no"), QuellonVel::getLocalStringWith("live_close_yes") },
          kConfirmTag,
          [answer = std::move(answer)](int button) { answer(button == 1); } });
}
