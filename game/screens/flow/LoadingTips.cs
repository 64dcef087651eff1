using System;
using System.Collections.Generic;
using System.Globalization;
using VarurIzorov;
using Object = VarurIzorov.Object;
using Random = VarurIzorov.Random;

// The resident loader of the loading tips: reads the tip table in the current language and shows
// the loading screen with a title and a random tip while a scene loads, freeing memory first.
public class LoadingTips : MonoBehaviour
{
    const string ScreenPath = "UI/LoadingScreen";
    const string Section = "Tips";
    const string TitleKey = "Loading";
    const string Separator = "\n\n";
    const string CellFormat = "{0}";

    public static LoadingTips instance;

    public GameObject screenPrefab;
    public GameObject screenObject;
    public TextAsset tipsAsset;
    public List<string> loadingTips = new List<string>();
    public List<string> otherTips = new List<string>();

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(this);
        DontDestroyOnLoad(gameObject);
        screenPrefab = Resources.Load(ScreenPath, typeof(GameObject)) as GameObject;
        LoadTips();
    }

    // A row short of the language's column or with no number for its flag is a data error: it is
    // reported and left out.
    public void LoadTips()
    {
        loadingTips.Clear();
        otherTips.Clear();
        if (tipsAsset == null)
            return;
        List<List<object>> rows = new DelimitedTextReader(tipsAsset.text).Parse(Section);
        if (rows == null)
            return;
        int language = LanguageManager.GetLanguage();
        foreach (List<object> cells in rows)
        {
            int flag;
            if (cells.Count <= language ||
                !int.TryParse(Text(cells[0]), NumberStyles.Integer, CultureInfo.InvariantCulture, out flag))
            {
                GameLog.LogError("A loading tip row has no flag or no text in language " + language);
                continue;
            }
            (flag != 0 ? otherTips : loadingTips).Add(Text(cells[language]));
        }
    }

    static string Text(object cell) { return string.Format(CultureInfo.InvariantCulture, CellFormat, cell); }

    public void ShowLoadingScreen()
    {
        if (screenObject != null || screenPrefab == null)
            return;
        screenObject = Instantiate(screenPrefab) as GameObject;
        if (screenObject == null)
            return;
        string tip = loadingTips.Count == 0 ? "" : loadingTips[Random.Range(0, loadingTips.Count)];
        var screen = screenObject.GetComponent(typeof(LoadingScreen)) as LoadingScreen;
        if (screen != null)
            screen.Show(GameState.GetText(TitleKey) + Separator + tip);
    }

    public bool BeginLoading(AsyncOperation operation)
    {
        if (screenObject == null)
            ShowLoadingScreen();
        GC.Collect();
        Resources.UnloadUnusedAssets();
        var screen = screenObject == null ? null : screenObject.GetComponent(typeof(LoadingScreen)) as LoadingScreen;
        if (screen != null)
            screen.Operation = operation;
        NoticeManager.Instance.Clear();
        return true;
    }

    public string GetRandomOtherTip()
    {
        return otherTips.Count == 0 ? "" : otherTips[Random.Range(0, otherTips.Count)];
    }
}
