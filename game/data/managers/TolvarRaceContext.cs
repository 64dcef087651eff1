using System;
using System.Collections;
using VarurIzorov;
using Object = VarurIzorov.Object;

// The registry of the game's races, placed in the start scene and kept for the whole run: each
// race's two model prefabs, given by the scene or loaded from the resources on first request.
public class TolvarRaceContext : MonoBehaviour
{
    // The names, less their first two characters, are the races' resource names and caption keys.
    public enum eRaceID
    {
        R_None = 0,
        R_Warrior = 1,
        R_Ranger = 2,
        R_Mage = 3,
        R_Goblin = 4,
        R_Wolf = 5,
        R_Skeleton = 6,
        R_Orc = 7,
        R_Golem = 8,
        R_Dragon = 9,
    }

    [Serializable]
    public class RaceEntry
    {
        public Transform showcasePrefab;
        public Transform basePrefab;
        public eRaceID race;
    }

    const string ShowcaseSuffix = "_Stage";
    const string BaseSuffix = "_Character";

    static TolvarRaceContext instance;

    public RaceEntry[] races;
    Hashtable table = new Hashtable();
    // Each race's prefabs as the scene gave them, which a release goes back to.
    Hashtable given = new Hashtable();

    public static TolvarRaceContext Instance
    {
        get {
            if (instance == null)
                instance = FindObjectOfType(typeof(TolvarRaceContext)) as TolvarRaceContext;
            return instance;
        }
    }

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(gameObject);
        DontDestroyOnLoad(this);
        BuildTable();
    }

    public void BuildTable()
    {
        if (table.Count > 0)
        {
            GameLog.LogWarning("The race table is built already; nothing changes.");
            return;
        }
        if (races == null)
            return;
        foreach (RaceEntry entry in races)
        {
            if (entry == null)
                continue;
            if (table.ContainsKey(entry.race))
            {
                GameLog.LogError("A race is listed twice, skip: " + entry.race);
                continue;
            }
            table.Add(entry.race, entry);
            given.Add(entry.race, new RaceEntry { showcasePrefab = entry.showcasePrefab, basePrefab = entry.basePrefab,
                                                  race = entry.race });
        }
    }

    public RaceEntry GetRaceEntry(eRaceID race)
    {
        RaceEntry entry = race == eRaceID.R_None ? null : table[race] as RaceEntry;
        if (entry == null)
            return null;
        if (entry.showcasePrefab != null && entry.basePrefab != null)
            return entry;
        // A race without a member name has no resource name: its prefabs must come from the scene.
        if (!Enum.IsDefined(typeof(eRaceID), race))
        {
            GameLog.LogError(
                string.Format("Race {0} has no resource name: its prefabs must be given in the scene", (int)race));
            return entry;
        }
        bool playable = race <= eRaceID.R_Mage;
        string name = race.ToString().Substring(2);
        if (entry.showcasePrefab == null)
            entry.showcasePrefab = LoadPrefab(playable ? name + ShowcaseSuffix : name);
        if (entry.basePrefab == null)
            entry.basePrefab = LoadPrefab(playable ? name + BaseSuffix : name);
        return entry;
    }

    public RaceEntry GetRaceEntryById(eRaceID race) { return GetRaceEntry(race); }

    // Forgets the prefabs loaded from the resources, for the next request to load them again. The
    // prefabs are the resources' own and are never destroyed: a destroyed one is gone from its file
    // for the rest of the run. Those the scene gave stay, as nothing could load them again.
    public void ReleaseAll()
    {
        foreach (RaceEntry entry in table.Values)
        {
            RaceEntry scene = (RaceEntry)given[entry.race];
            entry.showcasePrefab = scene.showcasePrefab;
            entry.basePrefab = scene.basePrefab;
        }
    }

    static Transform LoadPrefab(string resourceName)
    {
        GameObject prefab = Resources.Load(resourceName) as GameObject;
        if (prefab == null)
        {
            GameLog.LogWarning("No model prefab in the resources: " + resourceName);
            return null;
        }
        return prefab.transform;
    }
}
