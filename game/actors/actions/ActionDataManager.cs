using System;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;

// The actions of one race, authored in the scene.
[Serializable]
public class RaceActions
{
    public ActionData[] actions = new ActionData[0];
    public eRaceID race;
}

// The resident holder of every race's actions, authored as scene data.
public class ActionDataManager : MonoBehaviour
{
    const string ManagerName = "ActionDataManager";
    static ActionDataManager instance;

    public Object reserved;
    public RaceActions[] raceActions = new RaceActions[0];

    public static ActionDataManager Instance
    {
        get {
            if (instance == null)
                instance = FindObjectOfType(typeof(ActionDataManager)) as ActionDataManager;
            if (instance == null)
            {
                var holder = new GameObject();
                holder.AddComponent(typeof(ActionDataManager));
                holder.name = ManagerName;
                instance = FindObjectOfType(typeof(ActionDataManager)) as ActionDataManager;
            }
            return instance;
        }
    }

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(gameObject);
        DontDestroyOnLoad(this);
        SkillTable.Fill();
    }

    RaceActions Find(eRaceID race)
    {
        if (raceActions != null)
            foreach (RaceActions entry in raceActions)
                if (entry != null && (int)entry.race == (int)race)
                    return entry;
        return null;
    }

    // The race's own array, shared.
    public ActionData[] GetActions(eRaceID race)
    {
        RaceActions entry = Find(race);
        if (entry == null)
        {
            GameLog.LogError("No actions for the race " + race);
            return null;
        }
        return entry.actions;
    }

    public ActionData[] GetActionsCopy(eRaceID race)
    {
        ActionData[] actions = GetActions(race);
        return actions == null ? null : ComboData.CloneAll(actions, a => a.Clone());
    }

    public ActionData GetAction(eRaceID race, int index)
    {
        RaceActions entry = Find(race);
        if (entry == null || entry.actions == null || index < 0 || index >= entry.actions.Length)
        {
            GameLog.LogError("No action " + index + " for the race " + race);
            return null;
        }
        return entry.actions[index];
    }
}
