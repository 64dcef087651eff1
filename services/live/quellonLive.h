#pragma once
#include "services/live/FriendDataManager.h"
#include "services/live/QuellonMessage.h"
#include "services/live/QuellonWebView.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The Live portal's controller: the device's and game's identity its requests carry, the login
// state and its four stored values (the password in the keychain), the floating portal button,
// the activity indicator, the toast, and the portal's web view, which it opens as the login dialog
// or as the portal itself. Without a web view (no display) opening the portal is reported and
// nothing shows. Main thread only.
class QuellonVel
{
public:
    QuellonVel();
    ~QuellonVel();
    QuellonVel(const QuellonVel&) = delete;
    QuellonVel& operator=(const QuellonVel&) = delete;
    static QuellonVel& shared();
    static void Destory();
    static std::string getVersion() { return "1.0.3"; }

    void InitQNVelWithAppType(int applicationType, float x, float y);
    void SetinitWithGID(const std::string& gameId, const std::string& saleCode, const std::string& marketCode);
    void SetVerificationWithUUID(const std::string& uuid, const std::string& osVersion, const std::string& model);
    void SetIconImageString(const std::string& name) { icon_string = name; }
    void setVisible(bool visible);
    bool IsButtonShown() const { return m_ButtonExists && m_ButtonShown; }
    void checkLogin();
    bool isLogined() const;
    void VelGoLive();
    void requestLogin();
    bool IsDlg() const { return m_pQuellonWebView != nullptr && m_pQuellonWebView->IsDlg(); }
    bool IsLiveDlg() const { return m_pQuellonWebView != nullptr && m_pQuellonWebView->IsLiveDlg(); }
    int getrotation() const { return m_pQuellonWebView != nullptr ? m_pQuellonWebView->getrotation() : 0; }
    void ShowWebView();
    // The full portal for a page's command, a moment after the page asked.
    void switchAddKeyWindow(const std::vector<std::string>& parts);
    void OpenQuellonLive(const std::string& path);
    void logoutAndCloseLive();
    void showActivity() { m_Activity = true; }
    void hideActivity() { m_Activity = false; }
    bool isActivity() const { return m_Activity; }
    void showMessage(const std::string& text);
    FriendDataManager& getFriendDataMenager() { return m_FriendDataManager; }
    QuellonWebView* GetWebView() const { return m_pQuellonWebView.get(); }
    QuellonMessage* GetMessage() const { return m_qnMessage.get(); }
    // A text of the portal's string table ("live_welcom" ...) in the preferred language, else
    // English; empty when missing.
    static std::string getLocalStringWith(const std::string& key);
    using Frame = LiveViewFrame;
    struct Point
    {
        float x = 0, y = 0;
    };
    // A view's frame at the origin, its sides ordered for the status bar's orientation: the longer
    // one across in landscape (3, 4), the shorter in portrait; zeros for no view.
    static Frame getViewFrame(const Frame* view);
    // Half of getViewFrame's size.
    static Point getCenterPos(const Frame* view);
    // The view the portal attaches to: the key window, upright.
    static Frame GetSuperViewFrame();
    // Frames the portal's view for the interface after the shell's view has turned.
    void checkSuperViewRotateQnVelDlg();
    static constexpr float kButtonSide = 56;
    // The button's frame in the interface's points, as the shell's frame lies: where the upright
    // key window puts it, turned a quarter in landscape.
    Frame GetButtonFrame() const;
    // Places the button in landscape, turned type quarter turns (1 or 3; 0 does nothing).
    void rotateButton(int type, float x, float y);

    void setLoginString(const std::string& id, const std::string& password, const std::string& loginString,
                        const std::string& startup);
    void setRegisterString(const std::string& id, const std::string& password, const std::string& loginString);
    void setLoginStringwithStr(const std::string& loginString);
    std::optional<std::string> getLoginId() const;
    std::optional<std::string> getLoginPw() const;
    std::string getLoginString() const;
    std::optional<std::string> getLoginStartupUrl() const;

    // The request texts: "phone_string=" and the scrambled short or long phone string.
    std::string getConnectHeader() const;
    std::string getConnectHeaderData();
    static std::string EncryptString(const std::string& text);
    // The phone strings before scrambling.
    std::string ShortPhoneString() const;
    std::string LongPhoneString();
    // The portal's address of a path.
    static std::string PortalAddress(const std::string& path);

private:
    void DropWebViewWithoutPage();
    // A new web view controller, centred in the super view.
    void MakeWebView();
    // The portal's view framed as the super view lies in the interface.
    void FrameWebView();

    std::string p_num, d_id = "0", u_uid, gid, market, sale_cd, d_type, d_os_ver, d_locale, d_carrier, icon_string;
    bool m_ButtonExists = false;
    bool m_ButtonShown = false;
    float m_ButtonX = 0, m_ButtonY = 0;
    // In the key window's points once turned.
    int m_ButtonTurns = 0;
    float m_ButtonCentreX = 0, m_ButtonCentreY = 0;
    bool m_Activity = false;
    std::unique_ptr<QuellonWebView> m_pQuellonWebView;
    std::unique_ptr<QuellonMessage> m_qnMessage;
    FriendDataManager m_FriendDataManager;
    int m_RotateObserver = 0;
};

// The automatic login check: the short phone string to the portal, whose reply logs the user in
// (four "|"-separated fields) or out.
class QuelLonVelUrlConnection
{
public:
    static QuelLonVelUrlConnection& shared();
    static void checkLogin() { shared().check_Login(); }
    void check_Login();
    void connectionDidFinishLoading(const std::string& reply);
    bool IsChecking() const { return m_Checking; }

private:
    bool m_Checking = false;
};

// The facade the shell and the scripts' natives call.
class quellonLive
{
public:
    quellonLive() = delete;
    static void InitWithAppType(int applicationType, float x, float y)
    {
        QuellonVel::shared().InitQNVelWithAppType(applicationType, x, y);
    }
    static void SetinitWithGID(const std::string& gameId, const std::string& saleCode, const std::string& marketCode)
    {
        QuellonVel::shared().SetinitWithGID(gameId, saleCode, marketCode);
    }
    static void SetVerificationWithUUID(const std::string& uuid, const std::string& osVersion, const std::string& model)
    {
        QuellonVel::shared().SetVerificationWithUUID(uuid, osVersion, model);
    }
    static void SetIconImageString(const std::string& name) { QuellonVel::shared().SetIconImageString(name); }
    static void GoQuellonLive() { QuellonVel::shared().VelGoLive(); }
    static void ShowButton(bool visible) { QuellonVel::shared().setVisible(visible); }
    static void CheckLogin() { QuellonVel::shared().checkLogin(); }
    static bool IsLogined() { return QuellonVel::shared().isLogined(); }
    static void RequestLogin() { QuellonVel::shared().requestLogin(); }
    static bool IsDlg() { return QuellonVel::shared().IsDlg(); }
    static bool IsLiveDlg() { return QuellonVel::shared().IsLiveDlg(); }
    static std::string GetVersion() { return QuellonVel::getVersion(); }
    static std::optional<std::string> getID() { return QuellonVel::shared().getLoginId(); }
    static std::optional<std::string> getPassWord() { return QuellonVel::shared().getLoginPw(); }
};
