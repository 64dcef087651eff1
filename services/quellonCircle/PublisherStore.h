#pragma once
#include <optional>
#include <string>

// What the publisher services keep between launches: values in the standard user defaults, each
// save written at once (the device's synchronize), and generic-password items in the keychain, an
// owner-only file beside the preferences. Main thread only.
namespace quellon
{
    // The application bundle's entries the services report.
    struct ApplicationInfo
    {
        static constexpr const char* kBundleIdentifier = "com.quellon.vekra.free";
        static constexpr const char* kBundleName = "Morvask";
        static constexpr const char* kBundleVersion = "1.0.0";
        static constexpr const char* kBuildNumber = "1";
    };

    std::optional<std::string> LoadString(const std::string& key);
    void SaveString(const std::string& key, const std::string& value);
    // 0 when absent or not a number.
    int LoadInt(const std::string& key);
    void SaveInt(const std::string& key, int value);
    // Set without a write of its own, for a count that changes with every banner shown: the file
    // takes it with the defaults' next save, a value saved here, the pause's or the quit's.
    void SetInt(const std::string& key, int value);
    // Kept as text, since milliseconds since 1970 do not fit a single-precision value.
    double LoadDouble(const std::string& key);
    void SaveDouble(const std::string& key, double value);
    void Remove(const std::string& key);
    // A key set and not removed since.
    bool Exists(const std::string& key);

    // The keychain: a generic-password item by account and service; storing replaces an earlier one.
    std::optional<std::string> ReadKeychainItem(const std::string& account, const std::string& service);
    bool StoreKeychainItem(const std::string& account, const std::string& service, const std::string& password);
    // GetUserDirectory(kLibraryDirectory)/Keychain unless a test points elsewhere.
    std::string GetKeychainPath();
    void SetKeychainPath(const std::string& path);
}
