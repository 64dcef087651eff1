#pragma once
#include "services/newsbanner/NewsBannerRecords.h"
#include "services/newsbanner/NewsBannerVelController.h"
#include "services/newsbanner/NewsImageURLConnection.h"
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The news banners' manager: the device and application properties every banner-server request
// carries, the slots the game registers, the news data documents applied to them, the impression
// report and the pop-ups the server can order. Main thread only.
class NewsBannerVel : public NewsImageURLConnectionDelegate
{
public:
    // Posted once a start's records and images are both in, when the slots become loadable.
    static constexpr const char* kReadyNotification = "NewsBannerReady";

    // The manager, made on the first call that finds a network; null while offline.
    static NewsBannerVel* shared();
    // The manager if one was made, without making one.
    static NewsBannerVel* existing();
    static void destroy();
    static bool connectedToNetwork();
    static void CreateNewsBannerWithGameID(const std::string& gameId, const std::string& version, int direction);

    ~NewsBannerVel() override;

    void CreateNewsBannerControllerWithGameID(const std::string& gameId, const std::string& version, int direction);
    void addNewsBannerAddressWithId(int id, int type, int direction);
    void InitializeConnectBannerServer();
    void SetNewsData(const std::string& document);
    void loadBannerWithId(const std::string& id);
    void showBannerWithId(const std::string& id);
    void hideBannerWithId(const std::string& id);
    void freeBannerWithId(const std::string& id);
    bool existBannerWithId(const std::string& id) const;
    void makeImpression();
    void removeImpressionData();
    void setPushResponseCode(const std::optional<std::string>& code) { pushResponseCode = code.value_or(""); }

    // The pop-ups the init reply orders: they stay until the game ends.
    struct PopUp
    {
        bool update = false;
        std::string title, description, target;
    };
    void makeCloseViewWithTitle(const std::string& title, const std::string& description, const std::string& target);
    void makeUpdateViewWithTitle(const std::string& title, const std::string& description, const std::string& target);
    // Leaves the game: with the engine-host flag set, the host is asked to ("QNZiruz3d_GoExit");
    // otherwise the process ends.
    void GoExit();
    void goUpdateUrl();
    const std::optional<PopUp>& GetPopUp() const { return m_PopUp; }

    // The loading overlay while a web banner's page loads: it covers the screen and takes every
    // touch, a spinner in its middle.
    void showActivity();
    void hideActivity();
    bool isActivity() const { return m_Activity; }

    void NewsImageURLDidFinishDownLoading() override;
    void NewsImageURLdidFailWithError(const std::string& error) override;

    NewsBannerVelController* GetSlot(const std::string& id);
    NewsBannerVelController* GetCurrentSlot() { return currentNewsBanner; }
    bool IsReady() const { return JsonLoadedFlag && ImageLoadedFlag; }

    std::string appID, appVersion, udid, uuid, mcc, mnc, platform, model, DeviceType, language, resolution;
    std::string pushResponseCode = "0";
    std::string impression;
    int DrawDirection = 0;
    std::string SavedLastUpdate;
    bool IsSuperViewFlag = true;

private:
    NewsBannerVel();
    // Every slot follows the interface when the shell's view has turned.
    void DidRotate();
    void StoreStampWhenComplete();
    // Called last where a flag is set: it tells the observers, who may destroy anything.
    void PostWhenReady();

    std::vector<std::string> savedImageBannerIds;
    bool ImageLoadedFlag = false;
    bool JsonLoadedFlag = false;
    bool m_ReadyPosted = false;
    bool m_Activity = false;
    std::map<std::string, std::unique_ptr<NewsBannerVelController>> NewsAdressIdList;
    std::vector<std::string> newsAdressIds;
    NewsBannerVelController* currentNewsBanner = nullptr;
    std::optional<std::string> currentBannerId;
    std::vector<std::unique_ptr<newsBannerAddress>> m_Records;
    std::optional<PopUp> m_PopUp;
    int m_RotateObserver = 0;
    std::string upDateUrl;
};
