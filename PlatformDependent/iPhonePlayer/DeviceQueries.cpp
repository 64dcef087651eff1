/*
 * Answers questions about the device by asking the host layer, and keeps most texts and numbers in
 * function-local statics, so the first call settles the answer for the process. Memory size and
 * install identifier are kept only once a usable value has come. The screen-dimming choice and the
 * root view are shared state: each setter passes the choice on, so they may be called in either
 * order. The rest marks files for backup and opens addresses.
 */
#include "PlatformDependent/iPhonePlayer/DeviceQueries.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/Word.h"
#include <sys/xattr.h>

namespace
{
    // One past the highest value in the language table, which ends at 39.
    const int kUnknownLanguage = 40;
    // The backup attribute, in the user namespace that Linux file systems let a program write.
    const char kNoBackupAttribute[] = "user.com.apple.MobileBackup";

    // Not owned and never freed here, so nullptr has to be registered before the surface is
    // destroyed.
    host::GLSurface* s_RootView = nullptr;
    bool s_ScreenCanDarken = true;

}

int GetDeviceGeneration()
{
    static const int generation = host::DeviceGenerationFromModel(GetDeviceModel());
    return generation;
}

float GetScreenDPI()
{
    if (!BeginsWith(GetDeviceModel(), "iPad"))
        return 160.0f;
    return GetDeviceGeneration() == 15 ? 167.0f : 130.0f;
}

int SystemLanguageFromCode(const std::string& code)
{
    struct Language
    {
        const char* code;
        int value;
    };
    // Several codes share a value: "iw" and "in" are the older codes for "he" and "id", and "hr"
    // and "sr" both give 31.
    static const Language languages[] = {
        { "af", 0 },  { "ar", 1 },  { "eu", 2 },  { "be", 3 },  { "bg", 4 },  { "ca", 5 },  { "zh", 6 },  { "hr", 31 },
        { "cs", 7 },  { "da", 8 },  { "nl", 9 },  { "en", 10 }, { "et", 11 }, { "fo", 12 }, { "fi", 13 }, { "fr", 14 },
        { "de", 15 }, { "el", 16 }, { "he", 17 }, { "iw", 17 }, { "hu", 18 }, { "is", 19 }, { "id", 20 }, { "in", 20 },
        { "it", 21 }, { "ja", 22 }, { "ko", 23 }, { "lv", 24 }, { "lt", 25 }, { "no", 26 }, { "pl", 27 }, { "pt", 28 },
        { "ro", 29 }, { "ru", 30 }, { "sr", 31 }, { "sk", 32 }, { "sl", 33 }, { "es", 34 }, { "sv", 35 }, { "th", 36 },
        { "tr", 37 }, { "uk", 38 }, { "vi", 39 },
    };
    if (code.size() < 2)
        return kUnknownLanguage;
    // Only the first two letters count, so "pt-PT" becomes "pt" and gives 28, and "EN" gives 10.
    const std::string prefix = ToLower(code.substr(0, 2));
    for (const Language& language : languages)
        if (prefix == language.code)
            return language.value;
    return kUnknownLanguage;
}

int GetSystemLanguage()
{
    // An empty list gives 40, and that answer is kept too; a language chosen later is not noticed
    // until the next start.
    static const int language = [] {
        std::vector<std::string> preferred = host::GetPreferredLanguages();
        return preferred.empty() ? kUnknownLanguage : SystemLanguageFromCode(preferred.front());
    }();
    return language;
}

const std::string& GetDeviceName()
{
    static const std::string text = host::GetDeviceName();
    return text;
}

const std::string& GetDeviceModel()
{
    static const std::string text = host::GetMachineModel();
    return text;
}

const std::string& GetSystemName()
{
    static const std::string text = host::GetSystemName();
    return text;
}

const std::string& GetSystemVersion()
{
    static const std::string text = host::GetSystemVersion();
    return text;
}

std::string GetOperatingSystem() { return GetSystemName() + " " + GetSystemVersion(); }

const std::string& GetProcessorType()
{
    static const std::string text = host::GetProcessorArchitecture();
    return text;
}

int GetSystemMemorySize()
{
    static int s_Megabytes = 0;
    if (s_Megabytes == 0)
        s_Megabytes = host::GetSystemMemoryMB();
    return s_Megabytes;
}

const std::string& GetDeviceUniqueIdentifier()
{
    static std::string s_Identifier;
    // Empty stands for not known yet. If the library folder or the identifier is missing, the text
    // stays empty and the next call tries again.
    if (s_Identifier.empty())
    {
        std::string library = host::GetUserDirectory(host::kLibraryDirectory);
        if (!library.empty())
            s_Identifier = host::ReadOrCreateInstallIdentifier(library + "/device-identifier");
    }
    return s_Identifier;
}

int GetInternetReachability() { return host::GetInternetReachability(); }

bool IsSystemVersionInRange(const char* minimum, const char* maximum)
{
    return host::IsVersionInRange(GetSystemVersion(), minimum, maximum);
}

double GetTimeSinceStartup() { return host::GetTimeSinceStartup(); }

void SetRootView(host::GLSurface* surface)
{
    s_RootView = surface;
    // A new surface gets the stored choice at once, so a call to SetScreenCanDarken made before
    // any surface existed still takes effect here.
    if (s_RootView != nullptr)
        s_RootView->SetScreenSaverAllowed(s_ScreenCanDarken);
}

void SetScreenCanDarken(bool canDarken)
{
    s_ScreenCanDarken = canDarken;
    if (s_RootView != nullptr)
        s_RootView->SetScreenSaverAllowed(canDarken);
}

bool GetScreenCanDarken() { return s_ScreenCanDarken; }

bool SetNoBackupFlag(const std::string& path)
{
    const char one = 1;
    // The flags value 0 creates the attribute or replaces it, so marking a file twice succeeds
    // both times.
    return setxattr(path.c_str(), kNoBackupAttribute, &one, 1, 0) == 0;
}

// Removing an attribute that is not there fails, so a file that was never marked gives false.
bool ResetNoBackupFlag(const std::string& path) { return removexattr(path.c_str(), kNoBackupAttribute) == 0; }

void Vibrate() {}

bool OpenURL(const std::string& url)
{
    if (host::IsOpenableURL(url))
        return host::OpenURL(url);
    // Any other scheme (a file, a script, another program's handler) stays in the game; the address
    // is the caller's and may hold anything, so only its printable bytes are told.
    std::string shown = url.substr(0, 200);
    // The cast matters where char is signed: a byte such as 0xC3 would be negative, count as below
    // 0x20 and turn into a question mark. Line breaks are replaced, so an address cannot start a
    // new line in the log.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    PrintConsole("The address \"%s\" is not opened: only http, https and mailto addresses are\n", shown.c_str());
    return false;
}
