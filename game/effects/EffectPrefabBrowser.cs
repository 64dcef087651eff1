using System.Collections.Generic;
using VarurIzorov;

// Tries out the effect prefabs of three resource folders: one-shot effects spawned on demand for ten
// seconds, and two folders of looping effects made once at start, kept hidden under the browser and
// shown one at a time.
public class EffectPrefabBrowser : MonoBehaviour
{
    public const string OneShotFolder = "Effects/OneShot";
    public const string LoopFolderA = "Effects/LoopingA";
    public const string LoopFolderB = "Effects/LoopingB";
    static readonly string[] TabCaptions = { "One-shot", "Looping A", "Looping B" };
    const float OneShotLifetime = 10;

    public Object[] oneShotPrefabs;
    public Object[] loopPrefabsA;
    public Object[] loopPrefabsB;
    public List<BrowserEntry> entriesA = new List<BrowserEntry>();
    public List<BrowserEntry> entriesB = new List<BrowserEntry>();
    public int chosenFolder;
    public bool tabOneOn;
    public bool tabTwoOn;
    public bool tabThreeOn;
    public Vector2 scrollPosition;
    public int shownFolder;

    void Start()
    {
        tabOneOn = tabTwoOn = false;
        chosenFolder = shownFolder = 0;
        oneShotPrefabs = Resources.LoadAll(OneShotFolder, typeof(GameObject));
        loopPrefabsA = Resources.LoadAll(LoopFolderA, typeof(GameObject));
        loopPrefabsB = Resources.LoadAll(LoopFolderB, typeof(GameObject));
        entriesA = HiddenCopies(loopPrefabsA);
        entriesB = HiddenCopies(loopPrefabsB);
    }

    List<BrowserEntry> HiddenCopies(Object[] prefabs)
    {
        var entries = new List<BrowserEntry>();
        foreach (Object prefab in prefabs)
        {
            var copy = Instantiate(prefab, Vector3.zero, Quaternion.identity) as GameObject;
            if (copy == null)
                continue;
            var entry = new BrowserEntry { name = prefab.name, instance = copy };
            entry.particleSystems = copy.GetComponentsInChildren<ParticleSystem>(true);
            copy.SetActiveRecursively(false);
            copy.transform.parent = transform;
            entries.Add(entry);
        }
        return entries;
    }

    void Update()
    {
        if (chosenFolder == shownFolder)
            return;
        foreach (List<BrowserEntry> entries in new[] { entriesA, entriesB })
            foreach (BrowserEntry entry in entries)
            {
                entry.selected = entry.wasSelected = false;
                entry.instance.SetActiveRecursively(false);
            }
        shownFolder = chosenFolder;
    }

    public bool ClearTabs()
    {
        tabOneOn = tabTwoOn = tabThreeOn = false;
        return true;
    }

    public bool DeselectA() { return Deselect(entriesA); }

    public bool DeselectB() { return Deselect(entriesB); }

    static bool Deselect(List<BrowserEntry> entries)
    {
        foreach (BrowserEntry entry in entries)
            entry.selected = false;
        return true;
    }

    void OnGUI()
    {
        GUILayout.BeginRowGroup();
        bool[] tabs = { tabOneOn, tabTwoOn, tabThreeOn };
        for (int i = 0; i < tabs.Length; ++i)
            if (GUILayout.Toggle(tabs[i], TabCaptions[i]) != tabs[i])
                ChooseTab(i + 1);
        GUILayout.EndRowGroup();
        GUILayout.ReserveSpace(20);
        scrollPosition =
            GUILayout.BeginScrollView(scrollPosition, GUILayout.FixedWidth(250), GUILayout.FixedHeight(550));
        if (chosenFolder == 1)
        {
            foreach (Object prefab in oneShotPrefabs)
                if (GUILayout.Button(prefab.name))
                    SpawnOneShot(prefab);
        }
        else if (chosenFolder == 2 || chosenFolder == 3)
        {
            List<BrowserEntry> entries = chosenFolder == 2 ? entriesA : entriesB;
            // A selection changes the list: the walk goes over a copy.
            foreach (BrowserEntry entry in entries.ToArray())
            {
                entry.selected = GUILayout.Toggle(entry.selected, entry.name);
                Show(entry, chosenFolder);
            }
        }
        GUILayout.EndScrollView();
    }

    // A tab toggled: it alone is on and its folder is the chosen one.
    public void ChooseTab(int folder)
    {
        bool on = ClearTabs();
        if (folder == 1)
            tabOneOn = on;
        else if (folder == 2)
            tabTwoOn = on;
        else
            tabThreeOn = on;
        chosenFolder = folder;
    }

    public GameObject SpawnOneShot(Object prefab)
    {
        var spawned = Instantiate(prefab, Vector3.zero, Quaternion.identity) as GameObject;
        if (spawned != null)
            Destroy(spawned, OneShotLifetime);
        return spawned;
    }

    // An entry's toggle drawn: its copy follows the toggle, and one newly chosen restarts its particles
    // and turns the other entries of its folder off, to be hidden as their toggles are drawn.
    public void Show(BrowserEntry entry, int folder)
    {
        if (entry.selected == entry.wasSelected)
            return;
        entry.instance.SetActiveRecursively(entry.selected);
        if (entry.selected)
        {
            foreach (ParticleSystem particles in entry.particleSystems)
            {
                particles.Clear();
                particles.Play();
            }
            entry.selected = folder == 2 ? DeselectA() : DeselectB();
        }
        entry.wasSelected = entry.selected;
    }
}
