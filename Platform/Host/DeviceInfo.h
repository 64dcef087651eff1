#pragma once
#include <string>
#include <vector>

// Stands in for the device's hardware, system and network queries, answered for Linux. Texts are
// UTF-8. Main thread, except GetTimeSinceStartup.
namespace host
{
    // The machine's product name from the firmware tables, else the processor architecture.
    std::string GetMachineModel();
    // The device generation of a model string: the device's own model names get their numbers,
    // anything else 0 (so every Linux machine).
    int DeviceGenerationFromModel(const std::string& model);
    std::string GetSystemName(); // "Linux"
    std::string GetSystemVersion(); // the kernel release, e.g. "6.1.0-18-amd64"
    std::string GetDeviceName(); // the host name
    std::string GetProcessorArchitecture(); // e.g. "x86_64"
    // True when version compares, number by number, not below minimum and below maximum.
    bool IsVersionInRange(const std::string& version, const char* minimum, const char* maximum);

    // Preferred languages, most preferred first, as "pt-PT": LANGUAGE's list, then LC_ALL,
    // LC_MESSAGES and LANG; "C" and "POSIX" name none.
    std::vector<std::string> GetPreferredLanguages();

    // Physical memory in megabytes; 0 when the system does not tell.
    int GetSystemMemoryMB();

    enum InternetReachability
    {
        kNotReachable = 0,
        kReachableViaCarrierDataNetwork = 1,
        kReachableViaLocalAreaNetwork = 2,
    };
    // A running interface other than loopback with an address: local network, or the carrier's
    // network when every such interface is a mobile-broadband or point-to-point link.
    InternetReachability GetInternetReachability();

    // Seconds since the first call.
    double GetTimeSinceStartup();

    // 32 lowercase hexadecimal digits, random per install, made on first use and kept with a
    // check in the owner-only (0600) file at path and in a copy beside it ("<path>.copy"): a
    // damaged or missing one is mended from the other, a damaged one set aside first; only when
    // neither holds it is a new one made (the damaged ones kept aside as "<name>.damaged"). Empty
    // when a file exists that cannot be read and nothing else holds the identifier (it is never
    // written over), or when none can be made. The value is never logged.
    std::string ReadOrCreateInstallIdentifier(const std::string& path);

    // Hands http, https and mailto addresses to the desktop's opener (xdg-open), the address as
    // its one argument, without a shell; anything else is refused. False when refused or the
    // opener cannot be started. The opener is waited for on a thread of its own, never by the caller.
    bool OpenURL(const std::string& url);
    // Whether an opener failed since the last call: it could not be started, or it ended in an
    // error, which may come long after OpenURL returned (it can run as long as the browser it
    // starts). Any thread.
    bool TakeOpenerFailure();
    bool IsOpenableURL(const std::string& url);
    // An http or https address with more than its scheme and no line breaks or zero bytes.
    bool IsWebAddress(const std::string& url);
}
