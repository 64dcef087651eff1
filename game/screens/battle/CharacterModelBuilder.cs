using System.Collections.Generic;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// The scene's pools of item models by item type and of monster models by race, filled by the
// battle set-up before the stage starts and drawn on by the item manager and the character
// registry. Each scene makes its own.
public class CharacterModelBuilder : MonoBehaviour, IStagePools, IMonsterPools
{
    static CharacterModelBuilder instance;

    public readonly Dictionary<TolvarItemDef.ItemType, PrefabPool> itemPools =
        new Dictionary<TolvarItemDef.ItemType, PrefabPool>();
    public readonly Dictionary<eRaceID, PrefabPool> racePools = new Dictionary<eRaceID, PrefabPool>();

    // Made on first use in a scene that has none.
    public static CharacterModelBuilder Instance
    {
        get {
            if (Current == null)
            {
                var made = new GameObject(typeof(CharacterModelBuilder).Name);
                made.AddComponent(typeof(CharacterModelBuilder));
                instance = FindObjectOfType(typeof(CharacterModelBuilder)) as CharacterModelBuilder;
            }
            return instance;
        }
    }

    // The scene's builder, or null where it has none.
    public static CharacterModelBuilder Current
    {
        get {
            if (instance == null)
                instance = FindObjectOfType(typeof(CharacterModelBuilder)) as CharacterModelBuilder;
            return instance;
        }
    }

    void Awake() { instance = this; }

    void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    public PrefabPool GetItemPool(TolvarItemDef.ItemType type, uint count)
    {
        PrefabPool pool;
        if (itemPools.TryGetValue(type, out pool))
            return pool;
        TolvarItemDef.ItemData definition =
            ItemManager.Instance == null ? null : ItemManager.Instance.GetItemData(type);
        if (definition == null)
        {
            GameLog.LogError("No item definition to pool for item type " + (uint)type);
            return null;
        }
        string path = ItemManager.Instance.GetModelPath(definition.Category, type);
        if (string.IsNullOrEmpty(path))
        {
            GameLog.Log("No model to pool for item type " + (uint)type);
            return null;
        }
        var prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
        if (prefab == null)
        {
            GameLog.LogError("The model of item type " + (uint)type + " cannot be loaded from " + path);
            return null;
        }
        pool = new PrefabPool(prefab.transform, count, null, true);
        itemPools[type] = pool;
        return pool;
    }

    public PrefabPool FindItemPool(TolvarItemDef.ItemType type)
    {
        PrefabPool pool;
        return itemPools.TryGetValue(type, out pool) ? pool : null;
    }

    // Null for a race without a model to pool.
    public PrefabPool GetRacePool(eRaceID race, uint count)
    {
        PrefabPool pool;
        if (!racePools.TryGetValue(race, out pool))
        {
            TolvarRaceContext races = TolvarRaceContext.Instance;
            TolvarRaceContext.RaceEntry entry = races == null ? null : races.GetRaceEntry(race);
            if (entry == null || entry.basePrefab == null)
            {
                GameLog.LogError("No model to pool for race " + (int)race);
                return null;
            }
            pool = new PrefabPool(entry.basePrefab, count, null, true);
            racePools[race] = pool;
        }
        for (uint i = 0; i < count; i++)
            pool.Despawn(pool.Spawn(Vector3.zero, Quaternion.identity));
        return pool;
    }

    public PrefabPool FindRacePool(eRaceID race)
    {
        PrefabPool pool;
        return racePools.TryGetValue(race, out pool) ? pool : null;
    }

    bool IStagePools.HasItem(uint itemType) { return FindItemPool((TolvarItemDef.ItemType)itemType) != null; }
    void IStagePools.PreloadItem(uint itemType, int count)
    {
        GetItemPool((TolvarItemDef.ItemType)itemType, (uint)Mathf.Max(0, count));
    }
    bool IStagePools.HasRace(int race) { return FindRacePool((eRaceID)race) != null; }
    void IStagePools.PreloadRace(int race, int count) { GetRacePool((eRaceID)race, (uint)Mathf.Max(0, count)); }

    // A race's pool hands out only what it holds free; the registry makes the rest.
    GameObject IMonsterPools.Take(int race, Vector3 position, Quaternion rotation)
    {
        PrefabPool pool = FindRacePool((eRaceID)race);
        return pool != null && pool.FreeCount > 0 ? pool.Spawn(position, rotation) : null;
    }

    bool IMonsterPools.GiveBack(int race, GameObject monster)
    {
        PrefabPool pool = FindRacePool((eRaceID)race);
        return pool != null && pool.Despawn(monster);
    }
}
