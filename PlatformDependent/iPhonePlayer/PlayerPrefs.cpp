/*
 * Stores and reads typed preferences by passing each call to the host's user defaults. Access goes
 * through Defaults, which first logs a pending load error, and the three getters share one
 * template that accepts only the exact type asked for. Setting or deleting does not save by
 * itself; Sync does.
 */
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "Platform/Host/UserDefaults.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const char* const kPlayerPrefsFile = "PlatformDependent/iPhonePlayer/PlayerPrefs";

    // The store, with a damaged or unreadable file reported the first time it is reached after
    // loading.
    host::UserDefaults& Defaults()
    {
        host::UserDefaults& defaults = host::GetStandardUserDefaults();
        if (std::string damage = defaults.TakeLoadError(); !damage.empty())
            ErrorStringAt(FormatString(defaults.GetLoadResult() == host::UserDefaults::kUnreadable
                                           ? "The preferences file %s cannot be read (%s); it is left as it is"
                                           : "The preferences file %s is damaged (%s); it is replaced by empty "
                                             "preferences",
                                       defaults.GetPath().c_str(), damage.c_str()),
                          kPlayerPrefsFile, __LINE__);
        return defaults;
    }

    // The type comes from the default value. A missing key and a value of another type both give
    // the default, because get_if returns null on a mismatch: after SetInt("lives", 3),
    // GetFloat("lives", 0.5f) gives 0.5, not 3.
    template<class T>
    T GetTyped(const std::string& key, T defaultValue)
    {
        const host::UserDefaults::Value* value = Defaults().Find(key);
        const T* typed = value != nullptr ? std::get_if<T>(value) : nullptr;
        return typed != nullptr ? *typed : defaultValue;
    }
}

bool PlayerPrefs::SetInt(const std::string& key, int value)
{
    // The setters have no failure to report; trouble with writing shows up in Sync.
    Defaults().Set(key, value);
    return true;
}

bool PlayerPrefs::SetFloat(const std::string& key, float value)
{
    Defaults().Set(key, value);
    return true;
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    Defaults().Set(key, value);
    return true;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return GetTyped(key, defaultValue); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return GetTyped(key, defaultValue); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    return GetTyped(key, defaultValue);
}

// Ignores the type, so a key can exist while a getter of another type still returns its default.
bool PlayerPrefs::HasKey(const std::string& key) { return Defaults().Find(key) != nullptr; }

void PlayerPrefs::DeleteKey(const std::string& key) { Defaults().Remove(key); }

void PlayerPrefs::DeleteAll() { Defaults().RemoveAll(); }

void PlayerPrefs::Sync()
{
    std::string error;
    if (!Defaults().Save(error))
        ErrorStringAt("Could not save the preferences: " + error, kPlayerPrefsFile, __LINE__);
}
