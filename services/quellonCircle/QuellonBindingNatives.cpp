// The natives of the scripts' publisher binding, exported unmangled from the player so that the
// runtime finds them as "__Internal" functions. Each calls one method of the facades; texts come in
// as UTF-8 and go out as heap copies, which the runtime frees.
#include "services/live/quellonLive.h"
#include "services/quellonCircle/quellonCircle.h"
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace
{
    // The build's identifiers that the natives hand to the services.
    struct BindingSettings
    {
        static constexpr int kProfileGameId = 21119;
        static constexpr int kProfileSaleCode = 19;
        static constexpr bool kProfileTerms = true;
        static constexpr const char* kTrackingKey = "738543935";
        static constexpr const char* kTrackingGameId = "19";
        static constexpr const char* kTrackingSaleCode = "21119";
        static constexpr const char* kTrackingMarketCode = "4";
        static constexpr const char* kTrackingPackageName = "com.quellon.vekra.free";
        static constexpr const char* kBannerVersion = "1.0.0";
        static constexpr const char* kStoreApplicationId = "987654321";
    };

    char* TextResult(const std::optional<std::string>& text) { return text ? strdup(text->c_str()) : nullptr; }
    std::string Text(const char* text) { return text != nullptr ? text : std::string(); }
}

#define ZIRUZ_EXPORT extern "C" __attribute__((visibility("default")))

ZIRUZ_EXPORT char* _getCurrentLanguage() { return TextResult(quellonCircle::getCurrentLanguage()); }
ZIRUZ_EXPORT char* _getOsVersion() { return TextResult(quellonCircle::getOsVersion()); }
ZIRUZ_EXPORT char* _getPhoneModel() { return TextResult(quellonCircle::getPhoneModel()); }
ZIRUZ_EXPORT char* _getVersion() { return TextResult(quellonCircle::getVersion()); }
ZIRUZ_EXPORT void _exitGame() { std::exit(0); }

ZIRUZ_EXPORT void _sendProfileData(int hostType)
{
    quellonCircle::SendProfileDataWithHostType(hostType, BindingSettings::kProfileGameId,
                                               BindingSettings::kProfileSaleCode, BindingSettings::kProfileTerms);
}

ZIRUZ_EXPORT void _sendCPIConnect()
{
    quellonCircle::CPIConnectwithCPIID(BindingSettings::kTrackingKey, BindingSettings::kTrackingGameId,
                                       BindingSettings::kTrackingSaleCode, BindingSettings::kTrackingMarketCode,
                                       BindingSettings::kTrackingPackageName);
}

ZIRUZ_EXPORT void _CPIResume() { quellonCircle::CPIResume(); }
ZIRUZ_EXPORT void _CPISuspend() { quellonCircle::CPISuspend(); }
ZIRUZ_EXPORT char* _getUUID() { return TextResult(quellonCircle::getUUID()); }
ZIRUZ_EXPORT void _registerNotification() { quellonCircle::registerNotification(); }

ZIRUZ_EXPORT void _registerLocalPush(const char* message, unsigned delaySeconds, const char* pushId)
{
    quellonCircle::registerLocalPushAfter(Text(message), double(delaySeconds), Text(pushId));
}

ZIRUZ_EXPORT void _deleteLocalPush(const char* pushId) { quellonCircle::deleteLocalPush(Text(pushId)); }
ZIRUZ_EXPORT void _deleteAllLocalPush() { quellonCircle::deleteAllLocalPush(); }
ZIRUZ_EXPORT void _resetNotification() { quellonCircle::resetNotification(); }

ZIRUZ_EXPORT void _SetGameName(const char* gameName, const char* mailAddress)
{
    quellonCircle::SetGameName(Text(gameName),
                               mailAddress != nullptr ? std::optional(std::string(mailAddress)) : std::nullopt);
}

ZIRUZ_EXPORT void _openReview() { quellonCircle::openReview(BindingSettings::kStoreApplicationId); }

ZIRUZ_EXPORT void _createNewsBanner()
{
    quellonCircle::CreateBannerWithSuperView(BindingSettings::kTrackingKey, BindingSettings::kBannerVersion);
}

ZIRUZ_EXPORT void _addBannerAddressID(const char* slotId, int type, int direction)
{
    quellonCircle::AddBannerWithAddressId(Text(slotId), type, direction);
}

ZIRUZ_EXPORT void _initBannerConnet() { quellonCircle::InitBannerConnectBannerServer(); }
ZIRUZ_EXPORT void _loadBannerID(const char* slotId) { quellonCircle::loadBannerWithId(Text(slotId)); }
ZIRUZ_EXPORT void _showBannerID(const char* slotId) { quellonCircle::showBannerWithId(Text(slotId)); }
ZIRUZ_EXPORT void _freeBannerID(const char* slotId) { quellonCircle::freeBannerWithId(Text(slotId)); }
ZIRUZ_EXPORT signed char _existBannerID(const char* slotId) { return quellonCircle::existBannerWithID(Text(slotId)); }
// The portal is initialised by the shell, not from scripts.
ZIRUZ_EXPORT void _InitQuellonLive(float, float, const char*) {}
ZIRUZ_EXPORT void _showLive(int visible) { quellonLive::ShowButton(visible != 0); }
ZIRUZ_EXPORT void _goQuellonLive() { quellonLive::GoQuellonLive(); }
ZIRUZ_EXPORT signed char _IsLogined() { return quellonLive::IsLogined(); }
ZIRUZ_EXPORT void _requestLogin() { quellonLive::RequestLogin(); }
ZIRUZ_EXPORT signed char _isDlg() { return quellonLive::IsDlg(); }
ZIRUZ_EXPORT signed char _isLiveDlg() { return quellonLive::IsLiveDlg(); }
ZIRUZ_EXPORT char* _getLiveID() { return TextResult(quellonLive::getID()); }
ZIRUZ_EXPORT char* _getlivePassword() { return TextResult(quellonLive::getPassWord()); }
ZIRUZ_EXPORT void _dbt_show() { quellonCircle::DBT_Show(); }
ZIRUZ_EXPORT void _dbt_hide() { quellonCircle::DBT_Hide(); }
