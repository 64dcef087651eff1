#pragma once
#include <string>

// The engine's and the scripts' questions about the device, answered for Linux over
// Platform/Host. Texts are cached for the process once asked. Main thread, except
// GetTimeSinceStartup.

namespace host
{
    class GLSurface;
}

int GetDeviceGeneration();
// 160 dots per inch; on the device's tablets 130, and 167 on the small one.
float GetScreenDPI();
// The language value of the first preferred language (40 when none is known).
int GetSystemLanguage();
// The language value of a language code such as "pt-PT", by its first two letters, any case.
int SystemLanguageFromCode(const std::string& code);
const std::string& GetDeviceName();
const std::string& GetDeviceModel();
const std::string& GetSystemName();
const std::string& GetSystemVersion();
// "<system name> <system version>".
std::string GetOperatingSystem();
const std::string& GetProcessorType();
// Megabytes; asked again while the system does not tell.
int GetSystemMemorySize();
// A random identifier of this install, 32 lowercase hexadecimal digits, kept owner-only in the
// library folder; empty when it can be neither read nor made.
const std::string& GetDeviceUniqueIdentifier();
// 0 not reachable, 1 through a carrier's data network, 2 through a local network.
int GetInternetReachability();
bool IsSystemVersionInRange(const char* minimum, const char* maximum);
double GetTimeSinceStartup();

// The shell's surface, registered by the graphics start-up; the screen-dimming switch acts on it.
void SetRootView(host::GLSurface* surface);
void SetScreenCanDarken(bool canDarken);
bool GetScreenCanDarken();
// Marks a file to be left out of backups (an extended user attribute); false when the file
// system refuses.
bool SetNoBackupFlag(const std::string& path);
bool ResetNoBackupFlag(const std::string& path);
// Desktops do not vibrate: nothing happens.
void Vibrate();
// Only http, https and mailto addresses reach the desktop's opener; any other is refused with a
// line in the log, false.
bool OpenURL(const std::string& url);
