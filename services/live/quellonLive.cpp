/*
 * Runs the portal from the game's side: opens, turns and closes its web view, keeps the saved
 * login, places the button and builds the strings that identify the device to the server. The ways
 * in make the view, show a dialog and only then send a request, since a request does nothing
 * before a page exists. They end in DropWebViewWithoutPage, which takes everything back where no
 * web view can be made. QuelLonVelUrlConnection asks the server about the login and writes the
 * reply back through the shared QuellonVel.
 */
#include "services/live/quellonLive.h"
#include "Runtime/Utilities/Console.h"
#include "Platform/Host/CellularProvider.h"
#include "services/quellonCircle/PublisherCodecs.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/ServiceHttp.h"
#include "services/quellonCircle/quellonCircle.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/MainScreen.h"
#include "Platform/Host/NotificationCenter.h"
#include "services/quellonCircle/InterfaceOrientation.h"
#include "services/quellonCircle/ServiceAlerts.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <memory>
#include <vector>

namespace
{
    std::unique_ptr<QuellonVel>& Instance()
    {
        static std::unique_ptr<QuellonVel> instance;
        return instance;
    }

    // The password's keychain item.
    const char kPasswordAccount[] = "_QNLive2";
    const char kPasswordService[] = "quellonLive";
    // The portal's scrambler table, which it shares.
    const std::pair<char, char> kMarkers[4] = { { 'q', '*' }, { 'Z', '!' }, { 'm', '~' }, { 'E', '^' } };
    const size_t kReplyLimit = 64 * 1024;

    // Empty fields are kept, so positions hold: "a||b" split at '|' gives "a", "" and "b".
    std::vector<std::string> Split(const std::string& text, char separator)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
            parts.push_back(text.substr(start, at - start));
        parts.push_back(text.substr(start));
        return parts;
    }
}

QuellonVel& QuellonVel::shared()
{
    if (!Instance())
        Instance() = std::make_unique<QuellonVel>();
    return *Instance();
}

// The next call of shared() makes a fresh instance, so references taken earlier must not be used
// after this.
void QuellonVel::Destory() { Instance().reset(); }

QuellonVel::QuellonVel()
    : m_RotateObserver(host::GetNotificationCenter().AddObserver(quellon::kViewDidRotate,
                                                                 [this] { checkSuperViewRotateQnVelDlg(); }))
{
}

// The observer captures this, so a rotation posted later would call into a destroyed object if it
// stayed registered.
QuellonVel::~QuellonVel() { host::GetNotificationCenter().RemoveObserver(m_RotateObserver); }

QuellonVel::Frame QuellonVel::GetSuperViewFrame()
{
    const host::MainScreen& main = host::GetMainScreen();
    // Upright whichever way the screen reports its sides; getViewFrame does the turning.
    return { 0, 0, std::min(main.width, main.height), std::max(main.width, main.height) };
}

QuellonVel::Frame QuellonVel::getViewFrame(const Frame* view)
{
    if (view == nullptr)
        return {};
    const float smaller = std::min(view->width, view->height), larger = std::max(view->width, view->height);
    const int orientation = quellon::GetInterfaceOrientation();
    // Orientations 3 and 4 put the longer side across: a 320 by 480 view becomes 480 by 320.
    const bool landscape = orientation == 3 || orientation == 4;
    return { 0, 0, landscape ? larger : smaller, landscape ? smaller : larger };
}

QuellonVel::Point QuellonVel::getCenterPos(const Frame* view)
{
    const Frame frame = getViewFrame(view);
    return { frame.width / 2, frame.height / 2 };
}

void QuellonVel::MakeWebView()
{
    // A view still held is destroyed right here, unlike in logoutAndCloseLive, so this must not
    // run inside one of that view's own calls.
    m_pQuellonWebView = std::make_unique<QuellonWebView>();
    FrameWebView();
}

void QuellonVel::FrameWebView()
{
    const Frame super = GetSuperViewFrame();
    // The frame comes first, because SetViewCenter works out the origin from the width and height
    // it sets.
    m_pQuellonWebView->SetViewFrame(getViewFrame(&super));
    const Point centre = getCenterPos(&super);
    m_pQuellonWebView->SetViewCenter(centre.x, centre.y);
}

void QuellonVel::checkSuperViewRotateQnVelDlg()
{
    // The game's frame turns with the interface, and so do the views drawn over it.
    if (m_pQuellonWebView)
        FrameWebView();
}

void QuellonVel::InitQNVelWithAppType(int, float x, float y)
{
    PrintVerboseConsole("InitQNVelWithAppType\n");
    m_ButtonExists = true;
    m_ButtonShown = true;
    m_ButtonX = x;
    m_ButtonY = y;
    m_ButtonTurns = 0;
    // No super view is given: the button hangs on the key window, which stays upright.
    const int orientation = quellon::GetInterfaceOrientation();
    if (orientation == 3 || orientation == 4)
    {
        PrintVerboseConsole("Orientation :YES\n");
        rotateButton(orientation == 3 ? 1 : 3, x, y);
    }
}

void QuellonVel::rotateButton(int type, float x, float y)
{
    if (type != 1 && type != 3)
        return;
    const host::MainScreen& main = host::GetMainScreen();
    const float W = std::min(main.width, main.height), H = std::max(main.width, main.height);
    // A square turned keeps its sides.
    const float turnedWidth = kButtonSide, h = kButtonSide;
    // The window stays upright, so the axes swap: the interface's y sets the centre's x and its x
    // the centre's y. Both types are mirror images that GetButtonFrame turns back into the same
    // place, x + 76.5 - kButtonSide and y. For x = 10, y = 20 that is 86.5 less the side, and 20.
    m_ButtonTurns = type;
    if (type == 3)
    {
        m_ButtonCentreX = y + turnedWidth / 2;
        m_ButtonCentreY = H - x - 76.5f + turnedWidth / 2;
    }
    else
    {
        m_ButtonCentreX = W - y - turnedWidth / 2;
        m_ButtonCentreY = x - h / 2 + 76.5f;
    }
}

QuellonVel::Frame QuellonVel::GetButtonFrame() const
{
    if (m_ButtonTurns == 0)
        return { m_ButtonX, m_ButtonY, kButtonSide, kButtonSide };
    // The key window's point in the interface turned landscape right (3) or left (4).
    const host::MainScreen& main = host::GetMainScreen();
    const float W = std::min(main.width, main.height), H = std::max(main.width, main.height);
    // The present orientation decides, not the one at the time of placing, because the button
    // keeps its point in the window while the interface turns. Anything but 4 counts as landscape
    // right.
    const bool right = quellon::GetInterfaceOrientation() != 4;
    const float cx = right ? m_ButtonCentreY : H - m_ButtonCentreY;
    const float cy = right ? W - m_ButtonCentreX : m_ButtonCentreX;
    return { cx - kButtonSide / 2, cy - kButtonSide / 2, kButtonSide, kButtonSide };
}

void QuellonVel::SetinitWithGID(const std::string& gameId, const std::string& saleCode, const std::string& marketCode)
{
    PrintVerboseConsole("livesalecode:%s\n", saleCode.c_str());
    d_id = "0";
    gid = gameId;
    market = marketCode;
    sale_cd = saleCode;
}

void QuellonVel::SetVerificationWithUUID(const std::string& uuid, const std::string& osVersion,
                                         const std::string& model)
{
    // The number stays the first field of the phone strings even when empty, so the fields behind
    // it keep their positions.
    p_num.clear();
    u_uid = uuid;
    d_type = model;
    d_os_ver = osVersion;
    d_locale = quellonCircle::getCurrentLanguage().value_or("");
    const std::optional<host::CellularProvider>& carrier = host::GetCellularProvider();
    // Country and network code run together, "001" and "01" giving "00101"; empty without a
    // provider.
    d_carrier = carrier ? carrier->mobileCountryCode + carrier->mobileNetworkCode : std::string();
}

void QuellonVel::setVisible(bool visible)
{
    // A call made before the button exists is dropped, and InitQNVelWithAppType then shows the
    // button.
    if (m_ButtonExists)
        m_ButtonShown = visible;
}

void QuellonVel::checkLogin() { QuelLonVelUrlConnection::checkLogin(); }

// Judges by the saved string alone, without asking the server: five characters or fewer count as
// no login, six are enough.
bool QuellonVel::isLogined() const { return getLoginString().size() > 5; }

void QuellonVel::VelGoLive() { ShowWebView(); }

std::string QuellonVel::getLocalStringWith(const std::string& key)
{
    const std::string language = quellonCircle::getLanguageCode();
    const std::string folder = host::GetBundlePath() + "/Data/quellonLive.bundle/";
    std::ifstream file(folder + language + ".lproj/QnLive.json");
    if (!file)
        file.open(folder + "en.lproj/QnLive.json");
    // With false as the last argument a missing or broken file gives a discarded value instead of
    // an exception, and the result is then an empty text. English stands in for a missing file
    // only, not for a key the language's own file lacks.
    const nlohmann::json table = nlohmann::json::parse(file, nullptr, false);
    auto found = table.is_object() ? table.find(key) : table.end();
    return table.is_object() && found != table.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void QuellonVel::ShowWebView()
{
    if (host::GetInternetReachability() == host::kNotReachable)
    {
        quellon::ShowAlert({ "", getLocalStringWith("live_info_net"), { "OK" }, 0, nullptr });
        return;
    }
    MakeWebView();
    host::GetNotificationCenter().Post("QuellonLiveWillShow");
    m_pQuellonWebView->setOrientation(quellon::GetInterfaceOrientation());
    // The saved login chooses the dialog: the full portal gets a posted form with the long phone
    // string, the login page the short one in its address.
    if (isLogined())
    {
        m_pQuellonWebView->showQnVelDlg();
        m_pQuellonWebView->openQuellonLive(getLoginStartupUrl().value_or(""));
    }
    else
    {
        m_pQuellonWebView->showLoginDlg();
        m_pQuellonWebView->goRequest(PortalAddress("/login") + "?" + getConnectHeader());
    }
    showActivity();
    // Comes last, since the calls above still use the view, and it also hides the activity just
    // shown.
    DropWebViewWithoutPage();
}

void QuellonVel::DropWebViewWithoutPage()
{
    // Without a web view nothing shows, and nothing may wait for a page that never loads.
    if (m_pQuellonWebView && m_pQuellonWebView->GetPage() == nullptr)
    {
        m_pQuellonWebView.reset();
        hideActivity();
    }
}

void QuellonVel::requestLogin()
{
    // An open portal stays, framed and centred again.
    if (m_pQuellonWebView)
        FrameWebView();
    else
        MakeWebView();
    m_pQuellonWebView->setOrientation(quellon::GetInterfaceOrientation());
    host::GetNotificationCenter().Post("QuellonLiveWillShow");
    showActivity();
    // A page that exists is kept, so an open portal becomes the login dialog on the same page.
    m_pQuellonWebView->showLoginDlg();
    m_pQuellonWebView->goRequest(PortalAddress("/login") + "?log=1&" + getConnectHeader());
    DropWebViewWithoutPage();
}

void QuellonVel::switchAddKeyWindow(const std::vector<std::string>& parts)
{
    MakeWebView();
    m_pQuellonWebView->setOrientation(quellon::GetInterfaceOrientation());
    // Must come before changeLiveWebView, which can send its request only once this has made the
    // page.
    m_pQuellonWebView->showQnVelDlg();
    m_pQuellonWebView->changeLiveWebView(parts);
    DropWebViewWithoutPage();
}

void QuellonVel::OpenQuellonLive(const std::string& path)
{
    if (m_pQuellonWebView)
        m_pQuellonWebView->openQuellonLive(path);
}

void QuellonVel::logoutAndCloseLive()
{
    // Released once the run loop has left the page's call that asked for it.
    if (m_pQuellonWebView)
    {
        // The pointer is given up at once, so GetWebView finds nothing from here on, while the
        // lambda keeps the view alive and destroys it when the run loop drops it. A shared_ptr is
        // used because it leaves the lambda copyable. Destroying the view here would pull it away
        // under its own command.
        std::shared_ptr<QuellonWebView> closing(m_pQuellonWebView.release());
        quellon::GetServiceRunLoop().PerformAfterDelay(0, "", [closing] {});
    }
    hideActivity();
    PrintConsole("The Live portal closes\n");
    // Posted even when no view was open, so listeners must cope with a hide that had no show
    // before it.
    host::GetNotificationCenter().Post("QuellonLiveWillHide");
}

void QuellonVel::showMessage(const std::string& text)
{
    // Made at the first message, so the toast keeps the centre and icon of that moment.
    if (!m_qnMessage)
        m_qnMessage = std::make_unique<QuellonMessage>(host::GetMainScreen().height / 2, icon_string);
    m_qnMessage->showMessage(text);
    PrintConsole("The Live toast shows: %s\n", text.c_str());
}

void QuellonVel::setLoginString(const std::string& id, const std::string& password, const std::string& loginString,
                                const std::string& startup)
{
    // The startup path is the one value a registration leaves alone, hence the two methods.
    setRegisterString(id, password, loginString);
    quellon::SaveString("_QNLive4", startup);
}

void QuellonVel::setRegisterString(const std::string& id, const std::string& password, const std::string& loginString)
{
    quellon::SaveString("_QNLive1", id);
    // The password alone goes to the keychain; the other values are saved strings.
    quellon::StoreKeychainItem(kPasswordAccount, kPasswordService, password);
    quellon::SaveString("_QNLive3", loginString);
}

void QuellonVel::setLoginStringwithStr(const std::string& loginString) { quellon::SaveString("_QNLive3", loginString); }

std::optional<std::string> QuellonVel::getLoginId() const { return quellon::LoadString("_QNLive1"); }

std::optional<std::string> QuellonVel::getLoginPw() const
{
    return quellon::ReadKeychainItem(kPasswordAccount, kPasswordService);
}

std::string QuellonVel::getLoginString() const { return quellon::LoadString("_QNLive3").value_or(""); }

std::optional<std::string> QuellonVel::getLoginStartupUrl() const { return quellon::LoadString("_QNLive4"); }

std::string QuellonVel::EncryptString(const std::string& text)
{
    std::string inner = quellon::Base64Encode(text);
    // The markers do not occur in Base64, so the replacement can be undone and the order of the
    // pairs does not matter. "f" becomes "Zg==", then "!g==", and encoded again "IWc9PQ==".
    for (const auto& [letter, marker] : kMarkers)
        for (char& c : inner)
            if (c == letter)
                c = marker;
    return quellon::Base64Encode(inner);
}

std::string QuellonVel::ShortPhoneString() const
{
    // Fields are known by position only, so the order must not change. The language is fourth of
    // five here but tenth of twelve in the long string.
    return p_num + "||" + d_id + "||" + u_uid + "||" + d_locale + "||" + getVersion();
}

std::string QuellonVel::LongPhoneString()
{
    const std::string phoneBook = m_FriendDataManager.checkAndUpdatePhoneBook();
    return p_num + "||" + d_id + "||" + u_uid + "||" + gid + "||" + sale_cd + "||" + market + "||" + d_type + "||" +
           d_os_ver + "||" + phoneBook + "||" + d_locale + "||" + d_carrier + "||" + getVersion();
}

std::string QuellonVel::getConnectHeader() const { return "phone_string=" + EncryptString(ShortPhoneString()); }

std::string QuellonVel::getConnectHeaderData()
{
    return "phone_string=" + EncryptString(LongPhoneString()) + "&live_login_str=" + getLoginString();
}

std::string QuellonVel::PortalAddress(const std::string& path)
{
    // The path is appended as it is and has to bring its own leading slash. An empty path gives
    // the bare address from which IsPortalAddress takes the origin.
    return quellonCircle::ServerAddress(quellonCircle::kPortal) + path;
}

QuelLonVelUrlConnection& QuelLonVelUrlConnection::shared()
{
    static QuelLonVelUrlConnection connection;
    return connection;
}

void QuelLonVelUrlConnection::check_Login()
{
    const std::string body = QuellonVel::shared().getConnectHeader();
    m_Checking = true;
    quellon::SendHttpRequest(QuellonVel::PortalAddress("/phone_login/check.php"), &body, kReplyLimit,
                             [](const quellon::HttpReply& reply) {
                                 // Reached through shared() and not captured. The QuellonVel it
                                 // reports to is looked up anew as well, so a Destory during the
                                 // request does no harm to the reply.
                                 QuelLonVelUrlConnection& self = shared();
                                 // Cleared before the failure test, so a failed request does not
                                 // leave the check marked as running.
                                 self.m_Checking = false;
                                 // A network failure leaves the login state as it was.
                                 if (!reply.failed)
                                     self.connectionDidFinishLoading(reply.body);
                             });
}

void QuelLonVelUrlConnection::connectionDidFinishLoading(const std::string& reply)
{
    QuellonVel& vel = QuellonVel::shared();
    // Three characters or fewer mean that there is no login, and the saved one is overwritten.
    // Longer replies are read as fields.
    if (reply.size() <= 3)
    {
        vel.setLoginString("", "", "", "");
        return;
    }
    const std::vector<std::string> parts = Split(reply, '|');
    if (parts.size() < 4)
        return;
    // The reply's order is id, login string, startup path, password: "id1|token9|/home|pw1" stores
    // "pw1" as the password and "/home" as the startup path. Fewer than four fields leave the
    // saved login as it was, and further ones are ignored.
    vel.setLoginString(parts[0], parts[3], parts[1], parts[2]);
    // The welcome text is a format with one "%@" for the login id.
    std::string welcome = QuellonVel::getLocalStringWith("live_welcom");
    // Only the first "%@" is replaced; a text without one is shown unchanged.
    if (const size_t at = welcome.find("%@"); at != std::string::npos)
        welcome.replace(at, 2, parts[0]);
    vel.showMessage(welcome);
}
