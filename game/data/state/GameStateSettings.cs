// The player's options and small counters, kept in the settings store under fixed keys with fixed
// defaults; a first read stores the default. Setters do not save the store: SaveSettings does.
public static partial class GameState
{
    // The same text as the key of the first entry of the text tables.
    const string LanguageKey = "Language";
    const string MusicKey = "MusicOn";
    const string SoundKey = "SoundOn";
    const string SpareOptionKey = "SpareOption";
    const string ServerSelectionKey = "ServerSelection";
    const string OptionToggleKey = "ViewOption";
    const string QualityKey = "GraphicsQuality";
    const string ProgressKey = "ProgressCounter";
    const int QualityUnset = -1;

    public static int GetLanguageSetting() { return KeyValueStore.GetInt(LanguageKey, 0); }

    public static void SetLanguageSetting(int language) { KeyValueStore.SetInt(LanguageKey, language); }

    public static bool GetMusicOn() { return KeyValueStore.GetBool(MusicKey, true); }

    public static void SetMusicOn(bool on) { KeyValueStore.SetBool(MusicKey, on); }

    public static bool GetSoundOn() { return KeyValueStore.GetBool(SoundKey, true); }

    public static void SetSoundOn(bool on) { KeyValueStore.SetBool(SoundKey, on); }

    public static bool GetSpareOption() { return KeyValueStore.GetBool(SpareOptionKey, true); }

    public static void SetSpareOption(bool on) { KeyValueStore.SetBool(SpareOptionKey, on); }

    public static int GetSavedSelection() { return KeyValueStore.GetInt(ServerSelectionKey, -1); }

    public static void SetSavedSelection(int selection) { KeyValueStore.SetInt(ServerSelectionKey, selection); }

    public static bool GetOptionToggle() { return KeyValueStore.GetBool(OptionToggleKey, false); }

    public static void SetOptionToggle(bool on) { KeyValueStore.SetBool(OptionToggleKey, on); }

    public static int GetQualityLevel()
    {
        int level = KeyValueStore.GetInt(QualityKey, QualityUnset);
        if (level != QualityUnset)
            return level;
        level = QualityManager.GetDeviceDefault();
        KeyValueStore.SetInt(QualityKey, level);
        return level;
    }

    public static void SetQualityLevel(int level)
    {
        KeyValueStore.SetInt(QualityKey, level);
        QualityManager.Instance.SetLevel(level);
    }

    public static int GetProgressCounter()
    {
        progressCounter = KeyValueStore.GetInt(ProgressKey, 0);
        return progressCounter;
    }

    public static void IncrementProgressCounter()
    {
        progressCounter++;
        KeyValueStore.SetInt(ProgressKey, progressCounter);
        KeyValueStore.Save();
    }

    public static void SaveSettings() { KeyValueStore.Save(); }
}
