using System;

namespace VarurIzorov
{
    public class PlayerPrefsException : Exception
    {
        public PlayerPrefsException(string error) : base(error) {}
    }

    // Small named values kept across runs. A value is read back only as the kind it was stored as;
    // any other read gives the default.
    public sealed partial class PlayerPrefs
    {
        const string kStoreRefused = "Could not store preference value";

        public static void SetInt(string key, int value)
        {
            if (!TrySetInt(key, value))
                throw new PlayerPrefsException(kStoreRefused);
        }

        public static void SetFloat(string key, float value)
        {
            if (!TrySetFloat(key, value))
                throw new PlayerPrefsException(kStoreRefused);
        }

        public static void SetString(string key, string value)
        {
            if (!TrySetSetString(key, value))
                throw new PlayerPrefsException(kStoreRefused);
        }

        public static int GetInt(string key) { return GetInt(key, 0); }

        public static float GetFloat(string key) { return GetFloat(key, 0.0f); }

        public static string GetString(string key) { return GetString(key, ""); }
    }
}
