using System;
using System.Collections.Generic;
using VarurIzorov;

// The bitmap font and its two materials of one language, set in the scene.
[Serializable]
public class LanguageFontSet
{
    public TextAsset font;
    public Material material;
    public Material materialAlt;
}

// Decides once per run which language the game speaks (1 Korean, 2 English, the default, 3
// Japanese, 4 and 5 the two Chinese variants), holds its texts by key and hands out its fonts.
public class LanguageManager : MonoBehaviour
{
    const int Korean = 1;
    public const int English = 2;
    public const int Japanese = 3;
    const int ChineseA = 4;
    const int ChineseB = 5;
    // Device language identifiers of the first Chinese variant.
    const string ChineseAIdentifier = "zh-Hans";
    const string ChineseAShortIdentifier = "zh-CN";
    const string MissingPrefix = "[NO TEXT]";
    const string LineMarker = "\\n";
    const string LineBreak = "\n";
    const string MissingShownFormat = "The shot {0} shows a missing text: {1} on {2}";
    const string MisSizedFormat = "The shot {0} shows a text sized for a camera that does not draw it: {1} on {2}";
    const string CheckedFormat = "The shot {0}'s texts checked: {1} shown, {2} missing";

    static LanguageManager instance;
    static int searchedFrame = -1;
    static int currentLanguage;

    // After a load the texts hold their line markers replaced, as every lookup of the game wants
    // them; the few texts that had a marker keep their stored form beside them.
    Dictionary<string, string> texts = new Dictionary<string, string>();
    Dictionary<string, string> markedTexts = new Dictionary<string, string>();
    public LanguageFontSet fontsKorean;
    public LanguageFontSet fontsEnglish;
    public LanguageFontSet fontsJapanese;
    public LanguageFontSet fontsChineseA;
    public LanguageFontSet fontsChineseB;
    public LanguageFontSet currentFonts;

    // Every text asks for the manager as it is set up: without one, a search of every loaded object
    // each time makes a screen of texts quadratic in its objects. A manager that comes later wakes
    // and installs itself, so one search a frame finds all the others would.
    public static LanguageManager Instance
    {
        get {
            if (instance == null && searchedFrame != Time.frameCount)
            {
                searchedFrame = Time.frameCount;
                instance = FindObjectOfType(typeof(LanguageManager)) as LanguageManager;
            }
            return instance;
        }
    }

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(this);
        DontDestroyOnLoad(gameObject);
        LoadTexts();
    }

    public static int GetLanguage()
    {
        if (currentLanguage != 0)
            return currentLanguage;
        // A stored code outside the five (a damaged settings file) would leave every text missing
        // for good: it counts as never chosen, and the device decides again.
        currentLanguage = GameState.GetLanguageSetting();
        if (currentLanguage >= Korean && currentLanguage <= ChineseB)
            return currentLanguage;
        currentLanguage = FromSystemLanguage(Application.systemLanguage, DeviceLanguageIdentifier);
        GameState.SetLanguageSetting(currentLanguage);
        GameState.SaveSettings();
        return currentLanguage;
    }

    // The first run's choice, from the engine's system language and, for Chinese, the device's
    // preferred-language identifier (null off the device).
    internal static int FromSystemLanguage(SystemLanguage system, Func<string> deviceIdentifier)
    {
        switch (system)
        {
        case SystemLanguage.Japanese: return Japanese;
        case SystemLanguage.Korean: return Korean;
        case SystemLanguage.Chinese: {
            string identifier = deviceIdentifier();
            int code = string.Equals(identifier, ChineseAIdentifier, StringComparison.Ordinal) ||
                               string.Equals(identifier, ChineseAShortIdentifier, StringComparison.Ordinal)
                           ? ChineseA
                           : ChineseB;
            GameLog.Log("The device's Chinese variant: " + identifier);
            return code;
        }
        default: return English;
        }
    }

    // The publisher services' bridge answers only on the device; this player has none.
    static string DeviceLanguageIdentifier() { return null; }

    // Forgets the decision, as a new run would; the stored setting decides again.
    internal static void Forget() { currentLanguage = 0; }

    public static void SetLanguage(int code)
    {
        if (code == currentLanguage)
            return;
        currentLanguage = code;
        Instance.LoadTexts();
        GameState.SetLanguageSetting(code);
        GameState.SaveSettings();
    }

    public void LoadTexts()
    {
        texts.Clear();
        markedTexts.Clear();
        int code = GetLanguage();
        if (code < Korean || code > ChineseB)
            return;
        currentFonts = FontsOf(code);
        switch (code)
        {
        case Korean: TextTable.LoadKorean(texts); break;
        case English: TextTable.LoadEnglish(texts); break;
        case Japanese: TextTable.LoadJapanese(texts); break;
        case ChineseA: TextTable.LoadChineseA(texts); break;
        case ChineseB: TextTable.LoadChineseB(texts); break;
        }
        // A search for the marker's first character first: it is far cheaper and rarely found.
        foreach (KeyValuePair<string, string> entry in texts)
            if (entry.Value.IndexOf(LineMarker[0]) >= 0 &&
                entry.Value.IndexOf(LineMarker, StringComparison.Ordinal) >= 0)
                markedTexts.Add(entry.Key, entry.Value);
        foreach (KeyValuePair<string, string> entry in markedTexts)
            texts[entry.Key] = entry.Value.Replace(LineMarker, LineBreak);
    }

    public string GetText(string key, bool replace)
    {
        string text;
        if (key == null)
            return MissingText(key);
        if (!replace && markedTexts.TryGetValue(key, out text))
            return text;
        if (!texts.TryGetValue(key, out text))
            return MissingText(key);
        return text;
    }

    // A play script's shot asks for this as it is taken: each text on the screen that shows a key
    // without a text, or is sized for another camera than the one drawing it, is logged as an
    // error, which fails the play; then the screens' check of how the shot is laid out.
    public void CheckShownTexts(string shot)
    {
        int shownCount = 0, missing = 0;
        foreach (VarurIzorov.Object found in FindObjectsOfType(typeof(MonoBehaviour)))
        {
            var text = found as IShownText;
            var behaviour = found as MonoBehaviour;
            if (text == null || text.IsHidden || !behaviour.enabled || !Shown(behaviour.transform))
                continue;
            string shown = text.Text;
            shownCount++;
            if (shown != null && shown.IndexOf(MissingPrefix, StringComparison.Ordinal) >= 0)
            {
                missing++;
                GameLog.LogError(string.Format(MissingShownFormat, shot, shown, PathOf(behaviour.transform)));
            }
            if (!text.SizedForItsView)
                GameLog.LogError(string.Format(MisSizedFormat, shot, shown, PathOf(behaviour.transform)));
        }
        if (DataLinks.CheckShownLayout != null)
            DataLinks.CheckShownLayout(shot);
        if (DataLinks.CheckShownBattle != null)
            DataLinks.CheckShownBattle(shot);
        GameLog.Log(string.Format(CheckedFormat, shot, shownCount, missing));
    }

    public static bool Shown(Transform transform)
    {
        for (Transform t = transform; t != null; t = t.parent)
            if (!t.gameObject.active)
                return false;
        return true;
    }

    public static string PathOf(Transform transform)
    {
        string path = transform.name;
        for (Transform t = transform.parent; t != null; t = t.parent)
            path = t.name + "/" + path;
        return path;
    }

    // What a key without a text shows, so that it stands out on the screen.
    public static string MissingText(string key) { return MissingPrefix + key; }

    public TextAsset GetFont() { return GetFontForLanguage(GetLanguage()); }

    public Material GetFontMaterial() { return GetFontMaterialForLanguage(GetLanguage()); }

    public Material GetFontMaterialAlt() { return GetFontMaterialAltForLanguage(GetLanguage()); }

    public TextAsset GetFontForLanguage(int code)
    {
        LanguageFontSet fonts = FontsOrEnglish(code);
        return fonts == null ? null : fonts.font;
    }

    public Material GetFontMaterialForLanguage(int code)
    {
        LanguageFontSet fonts = FontsOrEnglish(code);
        return fonts == null ? null : fonts.material;
    }

    public Material GetFontMaterialAltForLanguage(int code)
    {
        LanguageFontSet fonts = FontsOrEnglish(code);
        return fonts == null ? null : fonts.materialAlt;
    }

    LanguageFontSet FontsOrEnglish(int code)
    {
        return code >= Korean && code <= ChineseB ? FontsOf(code) : fontsEnglish;
    }

    LanguageFontSet FontsOf(int code)
    {
        switch (code)
        {
        case Korean: return fontsKorean;
        case English: return fontsEnglish;
        case Japanese: return fontsJapanese;
        case ChineseA: return fontsChineseA;
        case ChineseB: return fontsChineseB;
        default: return null;
        }
    }
}
