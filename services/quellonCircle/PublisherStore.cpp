#include "services/quellonCircle/PublisherStore.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/OwnerOnlyFile.h"
#include "Platform/Host/UserDefaults.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace quellon
{
    namespace
    {
        std::string s_KeychainPath;

        void Synchronize()
        {
            std::string error;
            host::UserDefaults& defaults = host::GetStandardUserDefaults();
            if (!defaults.Save(error))
                std::fprintf(stderr, "The publisher services' settings were not saved: %s\n", error.c_str());
        }

        nlohmann::json ReadKeychain()
        {
            std::ifstream file(GetKeychainPath());
            if (!file)
                return nlohmann::json::object();
            nlohmann::json items = nlohmann::json::parse(file, nullptr, false);
            return items.is_object() ? items : nlohmann::json::object();
        }

        // Account and service joined by a character neither holds in practice, kept apart all the same.
        std::string ItemKey(const std::string& account, const std::string& service)
        {
            return std::to_string(account.size()) + ":" + account + service;
        }
    }

    std::optional<std::string> LoadString(const std::string& key)
    {
        const host::UserDefaults::Value* value = host::GetStandardUserDefaults().Find(key);
        if (value == nullptr || !std::holds_alternative<std::string>(*value))
            return std::nullopt;
        return std::get<std::string>(*value);
    }

    void SaveString(const std::string& key, const std::string& value)
    {
        host::GetStandardUserDefaults().Set(key, value);
        Synchronize();
    }

    int LoadInt(const std::string& key)
    {
        const host::UserDefaults::Value* value = host::GetStandardUserDefaults().Find(key);
        if (value == nullptr)
            return 0;
        if (const int* number = std::get_if<int>(value))
            return *number;
        if (const float* number = std::get_if<float>(value))
            return int(*number);
        return std::atoi(std::get<std::string>(*value).c_str());
    }

    void SaveInt(const std::string& key, int value)
    {
        host::GetStandardUserDefaults().Set(key, value);
        Synchronize();
    }

    void SetInt(const std::string& key, int value) { host::GetStandardUserDefaults().Set(key, value); }

    double LoadDouble(const std::string& key)
    {
        const host::UserDefaults::Value* value = host::GetStandardUserDefaults().Find(key);
        if (value == nullptr)
            return 0.0;
        if (const int* number = std::get_if<int>(value))
            return *number;
        if (const float* number = std::get_if<float>(value))
            return *number;
        return std::strtod(std::get<std::string>(*value).c_str(), nullptr);
    }

    void SaveDouble(const std::string& key, double value)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.3f", value);
        SaveString(key, text);
    }

    void Remove(const std::string& key)
    {
        host::GetStandardUserDefaults().Remove(key);
        Synchronize();
    }

    bool Exists(const std::string& key) { return host::GetStandardUserDefaults().Find(key) != nullptr; }

    std::string GetKeychainPath()
    {
        if (!s_KeychainPath.empty())
            return s_KeychainPath;
        const std::string library = host::GetUserDirectory(host::kLibraryDirectory);
        return library.empty() ? std::string() : library + "/Keychain";
    }

    void SetKeychainPath(const std::string& path) { s_KeychainPath = path; }

    std::optional<std::string> ReadKeychainItem(const std::string& account, const std::string& service)
    {
        const nlohmann::json items = ReadKeychain();
        auto found = items.find(ItemKey(account, service));
        if (found == items.end() || !found->is_string())
            return std::nullopt;
        return found->get<std::string>();
    }

    bool StoreKeychainItem(const std::string& account, const std::string& service, const std::string& password)
    {
        const std::string path = GetKeychainPath();
        if (path.empty())
            return false;
        nlohmann::json items = ReadKeychain();
        items[ItemKey(account, service)] = password;
        std::string error;
        return host::WriteOwnerOnlyFile(path, items.dump(), error);
    }
}
