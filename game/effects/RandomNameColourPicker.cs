using System.Collections;
using VarurIzorov;

// Shows a named entry again and again, every one to six seconds at random: its own name or a fixed
// text, or a name drawn from one of two lists, plain or in a colour drawn from eight.
public class RandomNameColourPicker : MonoBehaviour
{
    public const string StartText = "...";
    static readonly string[] s_NamesA = { "Aldra", "Brisk", "Corran", "Dunmere", "Esk",   "Fenna",
                                          "Gull",  "Harl",  "Isla",   "Jorvik",  "Kelda", "Lunn" };
    static readonly string[] s_NamesB = { "Mora", "Nessa", "Orrin", "Pell", "Quay",  "Rask", "Skerry",
                                          "Tarn", "Ulla",  "Vask",  "Wick", "Yarra", "Zell", "Brine" };

    public string entryName = "";
    public string fixedText = "";
    public string[] namesA;
    public string[] namesB;
    public Color[] colours;
    public string currentText;
    public float minWait = 1.0f;
    public float maxWait = 6.0f;
    public bool useColour;
    public bool useNames;
    public bool useNamesB;
    public bool startWithText;
    public Color tintCurrent;
    INamedEntries manager;

    void Awake()
    {
        namesA = (string[])s_NamesA.Clone();
        namesB = (string[])s_NamesB.Clone();
        colours = new[] {
            new Color(1, 1, 1, 1), new Color(0, 1, 1, 1),
            new Color(1, 0, 1, 1), new Color(1, 1, 0, 1),
            new Color(1, 0, 0, 1), new Color(0, 1, 0, 1),
            new Color(0, 0, 1, 1), new Color(Random.Range(0f, 1f), Random.Range(0f, 1f), Random.Range(0f, 1f), 1),
        };
    }

    void Start()
    {
        manager = NamedEntries.FindOrReport(ManagedEntryToggle.NoManager);
        if (manager == null)
            return;
        manager.Spawn(entryName, startWithText ? StartText : "");
        StartCoroutine(Cycle());
    }

    // The integer draws reach every element, the last included.
    static T Pick<T>(T[] items) { return items[Random.Range(0, items.Length)]; }

    IEnumerator Cycle()
    {
        while (true)
        {
            if (!useNames)
                currentText = fixedText.Length > 0 ? fixedText : entryName;
            else
                currentText = Pick(useNamesB ? namesB : namesA);
            // The manager may have gone with its scene while this waited.
            if (!NamedEntries.IsLive(manager))
                yield break;
            if (!useColour)
                manager.Spawn(entryName, currentText);
            else
            {
                tintCurrent = Pick(colours);
                manager.Spawn(entryName, currentText, tintCurrent);
            }
            yield return new WaitForSeconds(Random.Range(minWait, maxWait));
        }
    }
}
