/*
 * Records every call scripts make to the exported natives and answers the getters from two maps
 * that tests fill. A native first turns its name and arguments into one line of text for the call
 * list; a getter then looks its own name up for the answer. Tests set answers beforehand, take the
 * calls afterwards and can reset everything between runs.
 */
#include "tools/managed-test-host/QuellonNatives.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include <cstdio>
#include <cstring>
#include <map>
#include <mono/metadata/object.h>
#include <mutex>
#include <string>
#include <vector>

namespace
{
    // Guards the call list and both maps, as natives and tests may run on different threads.
    std::mutex s_Mutex;
    std::vector<std::string> s_Calls;
    // A getter without an entry answers null or false.
    std::map<std::string, std::string> s_Texts;
    std::map<std::string, bool> s_Bools;

    // A null pointer shows as bare null and the text null keeps its quotes, so a test can tell
    // them apart. Quotes inside a text are not escaped.
    std::string Show(const char* text) { return text != nullptr ? "\"" + std::string(text) + "\"" : "null"; }
    std::string Show(int value) { return std::to_string(value); }
    // Without this overload an unsigned argument would be ambiguous between the int and float
    // ones.
    std::string Show(unsigned value) { return std::to_string(value); }
    // %g drops trailing zeros and keeps six significant digits: 320 shows as 320, 0.5 as 0.5 and
    // 1234567 as 1.23457e+06.
    std::string Show(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", value);
        return text;
    }

    // "name(argument,argument)", texts quoted as their bytes arrived.
    template<typename... Arguments>
    void Record(const char* name, const Arguments&... arguments)
    {
        std::string call = std::string(name) + "(";
        // The fold below goes through the arguments from left to right, and this flag keeps the
        // comma from the first: "a", 1 and 2 become ("a",1,2), and no arguments leave ().
        bool first = true;
        ((call += first ? "" : ",", call += Show(arguments), first = false), ...);
        call += ")";
        // Taken only once the text is complete, so the lock is held just for the append.
        std::lock_guard<std::mutex> lock(s_Mutex);
        s_Calls.push_back(call);
    }

    // A heap copy, which the runtime frees.
    char* TextResult(const char* name)
    {
        // Held until the copy is made, so a test changing the answer meanwhile cannot pull the
        // text away.
        std::lock_guard<std::mutex> lock(s_Mutex);
        auto found = s_Texts.find(name);
        return found != s_Texts.end() ? strdup(found->second.c_str()) : nullptr;
    }

    signed char BoolResult(const char* name)
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        auto found = s_Bools.find(name);
        // An entry set to false and a missing entry give the same 0.
        return found != s_Bools.end() && found->second ? 1 : 0;
    }

}

MonoObject* TakeQuellonCalls()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    MonoArray* calls = StringListToMonoArray(s_Calls);
    s_Calls.clear();
    return reinterpret_cast<MonoObject*>(calls);
}

void SetQuellonText(const std::string& name, MonoObject* value)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    // Erasing differs from storing an empty text: without an entry the getter returns null, with
    // an empty one it returns an empty string.
    if (value == nullptr)
        s_Texts.erase(name);
    else
        s_Texts[name] = MonoStringToCpp(reinterpret_cast<MonoString*>(value));
}

void SetQuellonBool(const std::string& name, bool value)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Bools[name] = value;
}

void ResetQuellonProbe()
{
    // All three are cleared under one lock, so no native sees a half-finished reset.
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Calls.clear();
    s_Texts.clear();
    s_Bools.clear();
}

// The natives, found by the runtime among the host's exported symbols.
#define ZIRUZ_EXPORT extern "C" __attribute__((visibility("default")))

// A getter's answer is keyed by its exported name, so a test must set it with the exact spelling,
// leading underscore included. The call is recorded whether or not an answer is set.
ZIRUZ_EXPORT char* _getCurrentLanguage()
{
    Record("_getCurrentLanguage");
    return TextResult("_getCurrentLanguage");
}

ZIRUZ_EXPORT char* _getOsVersion()
{
    Record("_getOsVersion");
    return TextResult("_getOsVersion");
}

ZIRUZ_EXPORT char* _getPhoneModel()
{
    Record("_getPhoneModel");
    return TextResult("_getPhoneModel");
}

ZIRUZ_EXPORT char* _getVersion()
{
    Record("_getVersion");
    return TextResult("_getVersion");
}

ZIRUZ_EXPORT void _sendProfileData(int hostType) { Record("_sendProfileData", hostType); }

ZIRUZ_EXPORT void _sendCPIConnect() { Record("_sendCPIConnect"); }

ZIRUZ_EXPORT void _CPIResume() { Record("_CPIResume"); }

ZIRUZ_EXPORT void _CPISuspend() { Record("_CPISuspend"); }

ZIRUZ_EXPORT char* _getUUID()
{
    Record("_getUUID");
    return TextResult("_getUUID");
}

ZIRUZ_EXPORT void _registerNotification() { Record("_registerNotification"); }

// The message "hi", a delay of 60 and the id "a" are recorded as _registerLocalPush("hi",60,"a");
// nothing is scheduled.
ZIRUZ_EXPORT void _registerLocalPush(const char* message, unsigned delaySeconds, const char* pushId)
{
    Record("_registerLocalPush", message, delaySeconds, pushId);
}

ZIRUZ_EXPORT void _deleteLocalPush(const char* pushId) { Record("_deleteLocalPush", pushId); }

ZIRUZ_EXPORT void _deleteAllLocalPush() { Record("_deleteAllLocalPush"); }

ZIRUZ_EXPORT void _resetNotification() { Record("_resetNotification"); }

ZIRUZ_EXPORT void _SetGameName(const char* gameName, const char* mailAddress)
{
    Record("_SetGameName", gameName, mailAddress);
}

ZIRUZ_EXPORT void _openReview() { Record("_openReview"); }

ZIRUZ_EXPORT void _createNewsBanner() { Record("_createNewsBanner"); }

ZIRUZ_EXPORT void _addBannerAddressID(const char* slotId, int type, int direction)
{
    Record("_addBannerAddressID", slotId, type, direction);
}

ZIRUZ_EXPORT void _initBannerConnet() { Record("_initBannerConnet"); }

ZIRUZ_EXPORT void _loadBannerID(const char* slotId) { Record("_loadBannerID", slotId); }

ZIRUZ_EXPORT void _showBannerID(const char* slotId) { Record("_showBannerID", slotId); }

ZIRUZ_EXPORT void _freeBannerID(const char* slotId) { Record("_freeBannerID", slotId); }

// The answer does not depend on the slot: one value set for this name holds for every slotId,
// which shows only in the record.
ZIRUZ_EXPORT signed char _existBannerID(const char* slotId)
{
    Record("_existBannerID", slotId);
    return BoolResult("_existBannerID");
}

ZIRUZ_EXPORT void _InitQuellonLive(float x, float y, const char* applicationData)
{
    Record("_InitQuellonLive", x, y, applicationData);
}

// Recorded as the number that arrived, so a test compares with 1 or 0 and not with true or false.
ZIRUZ_EXPORT void _showLive(int visible) { Record("_showLive", visible); }

ZIRUZ_EXPORT void _goQuellonLive() { Record("_goQuellonLive"); }

ZIRUZ_EXPORT signed char _IsLogined()
{
    Record("_IsLogined");
    return BoolResult("_IsLogined");
}

ZIRUZ_EXPORT void _requestLogin() { Record("_requestLogin"); }

ZIRUZ_EXPORT signed char _isDlg()
{
    Record("_isDlg");
    return BoolResult("_isDlg");
}

ZIRUZ_EXPORT signed char _isLiveDlg()
{
    Record("_isLiveDlg");
    return BoolResult("_isLiveDlg");
}

ZIRUZ_EXPORT char* _getLiveID()
{
    Record("_getLiveID");
    return TextResult("_getLiveID");
}

ZIRUZ_EXPORT char* _getlivePassword()
{
    Record("_getlivePassword");
    return TextResult("_getlivePassword");
}

// Only recorded: the process goes on, so the test that called it can still read the list.
ZIRUZ_EXPORT void _exitGame() { Record("_exitGame"); }

ZIRUZ_EXPORT void _dbt_show() { Record("_dbt_show"); }

ZIRUZ_EXPORT void _dbt_hide() { Record("_dbt_hide"); }
