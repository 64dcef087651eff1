#pragma once
#include <string>
#include <vector>

class newsBannerAddress;
class newsBannerId;

// One banner slot the game registers. A strip slot (banner type 2) slides an image strip in along
// the top or bottom edge, rolls through its banners, opens a banner's link on a tap and slides out
// again; a web slot shows its banners' pages, modal, with a close button and up to three page
// buttons. The geometry is kept for the shell, which draws the slot over the frame. Main thread only.
class NewsBannerVelController
{
public:
    struct Rect
    {
        float x = 0, y = 0, width = 0, height = 0;
    };

    NewsBannerVelController(int addressId, int type, int direction, float superWidth, float superHeight,
                            bool landscape);
    ~NewsBannerVelController();

    // The slot's record, or null for none; the order of the last record's banners goes with it, since
    // it points into that record.
    void setBannerAddressData(const newsBannerAddress* record);
    bool existBanner() const { return addressData != nullptr; }
    bool initBanner();
    void showBanner();
    void hideBanner();
    void showBannerBtn();
    void hideBannerBtn();
    void reSortBannerId();
    void GoBannerOpenUrl();
    void RollingBanner(const std::string& token);
    void redisplayWithBannerId(const std::string& token);
    void RollingStop();
    void RedisplayStop();
    void ClickPage(int index);
    // A web page's navigation: false when the slot takes it (a close or an outside link).
    bool shouldStartLoad(const std::string& address);
    // A web page's loading: the manager's loading overlay while it loads; the close button once
    // the page is in.
    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    void webViewDidFailLoad();
    void deleayBackButtonShow();
    // Quarter turns from the key window to the interface, kept for the record: the shell's frame is
    // already turned, so the shell draws the slot unturned.
    void RotationView(int n);
    int GetQuarterTurns() const { return m_QuarterTurns; }
    // Lays a built slot out again for its super view's new size and orientation, in its place.
    void Orient(float superWidth, float superHeight, bool landscape);

    bool IsStrip() const;
    bool IsAtBottom() const { return bannerDirection == 1; }
    int GetShowState() const { return IsShow; }
    int GetRollingIndex() const { return rollingIdx; }
    const newsBannerId* GetShownBanner() const;
    const std::vector<newsBannerId*>& GetOrder() const { return sortBannerIds; }
    // The page a web slot shows, empty for none.
    const std::string& GetLoadedPage() const { return m_LoadedPage; }
    int GetPageButtonCount() const { return m_PageButtons; }
    bool IsCloseButtonShown() const { return m_CloseShown; }
    // The strip's container, at its hidden or shown place; the web page's frame.
    const Rect& GetContainerFrame() const { return m_Container; }
    float GetHiddenY() const { return m_nHidePositionY; }
    float GetShownY() const { return m_nShowPositionY; }
    // The link a tap or a page handed to the system browser last.
    const std::string& GetOpenedLink() const { return m_OpenedLink; }

private:
    newsBannerId* FirstBanner() const { return sortBannerIds.empty() ? nullptr : sortBannerIds.front(); }
    void OpenOutside(const std::string& link);
    void Post(const std::string& name);
    void Layout();

    int bannerType, bannerDirection, addressIds;
    float m_Width, m_Height;
    bool m_Landscape;
    int rollingTime = 0;
    const newsBannerAddress* addressData = nullptr;
    std::vector<newsBannerId*> sortBannerIds;
    bool m_Sorted = false;
    int rollingIdx = 0;
    std::string CurrentAdrressId;
    int IsShow = -1;
    float m_nHidePositionY = 0, m_nShowPositionY = 0;
    bool m_Built = false;
    bool m_CloseShown = false;
    int m_PageButtons = 0;
    Rect m_Container;
    int m_QuarterTurns = 0;
    std::string m_LoadedPage;
    std::string m_OpenedLink;
};
