#pragma once
#include <string>

// Small named values kept across runs in the user defaults (Platform/Host). A value keeps the type
// it was stored with: an integer is not a float and neither is a string. Changes reach the file
// with Sync, which the player calls on pause and quit. Main thread only.
class PlayerPrefs
{
public:
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the values to disk; a failure is logged and the values stay in memory.
    static void Sync();
};
