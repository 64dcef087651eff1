using System;
using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;
using Object = VarurIzorov.Object;
using Random = VarurIzorov.Random;

// One possible drop of a drop group.
[Serializable]
public class ItemDropContext
{
    public TolvarItemDef.ItemType DropType;
    // A fraction: 0.05 is 5 % when the group's weights add up to 1 or less.
    public float Weight;
    public bool Disabled;
    // The entry applies up to this character level; 0 or less sets no bound.
    public int MaxPlayerLevel;
}

// The entries of which one roll drops at most one.
[Serializable]
public class ItemDropGroup
{
    public ItemDropContext[] Entries;
    public int GroupCount;
    public int GroupWeight;

    public ItemDropGroup()
    {
        GroupCount = 1;
        GroupWeight = 1;
    }
}

// The resident manager that turns item definitions into objects in the world: it rolls weighted
// drops, spawns the dropped items (from a pool when the type has one, else from the model
// resource) and keeps the server's drops by drop id until the server says who picked them up.
public class ItemManager : MonoBehaviour
{
    const string ObjectName = "Item Manager";
    const string Separator = "/";
    const string CommonSuffix = "_Drop";
    const string AccessorySuffix = "/Accessory_Drop";
    public const string PooledFormat = "Item {0} is dropped from its model pool";
    const float MinimumWeight = 0.00001f;
    const float RollRange = 10000;
    const float LandingDistance = 1.5f;
    static readonly string[] WeaponSuffixes = { "Blade_Drop", "Bow_Drop", "Staff_Drop" };
    static readonly string SuffixCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    static ItemManager instance;

    readonly List<KeyValuePair<ItemDropContext, float>> candidates = new List<KeyValuePair<ItemDropContext, float>>();
    readonly List<DroppedItem> tracked = new List<DroppedItem>();

    public static ItemManager Instance
    {
        get {
            if (instance != null)
                return instance;
            instance = FindObjectOfType(typeof(ItemManager)) as ItemManager;
            if (instance == null)
            {
                var created = new GameObject();
                created.AddComponent(typeof(ItemManager));
                created.name = ObjectName;
                instance = created.GetComponent(typeof(ItemManager)) as ItemManager;
            }
            return instance;
        }
    }

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(gameObject);
    }

    public TolvarItemDef.ItemData GetItemData(TolvarItemDef.ItemType type) { return ItemDataTable.GetItemData(type); }

    // The resource name of the item's model, as the models are laid out.
    public string GetModelPath(TolvarItemDef.ItemCategory category, TolvarItemDef.ItemType type)
    {
        TolvarItemDef.ItemData definition = GetItemData(type);
        if (definition == null)
            return null;
        string cat = category.ToString();
        int characterKind = definition.Requirement == null ? 0 : definition.Requirement.CharacterKind;
        string kind = ((TolvarRaceContext.eRaceID)characterKind).ToString();
        if (TolvarItemDef.ItemData.IsWeapon(category))
            return characterKind >= 1 && characterKind <= 3
                       ? cat + Separator + kind + Separator + WeaponSuffixes[characterKind - 1]
                       : null;
        if (TolvarItemDef.ItemData.IsArmor(category))
            return cat + Separator + kind + Separator + cat + CommonSuffix;
        if (TolvarItemDef.ItemData.IsAccessory(category))
            return cat + AccessorySuffix;
        return cat + Separator + type + CommonSuffix;
    }

    public static string StripVariantSuffix(string name)
    {
        if (name == null || name.Length < 2)
            return name;
        if (name[name.Length - 2] == '_' && SuffixCharacters.IndexOf(name[name.Length - 1]) >= 0)
            return name.Substring(0, name.Length - 2);
        return name;
    }

    public IDropPool GetPool(TolvarItemDef.ItemType type)
    {
        IDropWorld world = DataLinks.Drops;
        return world == null ? null : world.GetPool(type);
    }

    public DroppedItem SpawnPickup(TolvarItemDef.ItemCategory category, TolvarItemDef.ItemType type, Vector3 position,
                                   Quaternion rotation, int index)
    {
        Quaternion rest = Quaternion.identity;
        Transform spawned;
        IDropPool pool = GetPool(type);
        GameObject pooled = pool == null ? null : pool.Take(position, rotation);
        if (pooled != null)
        {
            spawned = pooled.transform;
            GameLog.Log(string.Format(PooledFormat, (uint)type));
        }
        else
        {
            string path = GetModelPath(category, type);
            if (path == null)
            {
                GameLog.LogError(string.Format("No model path for item {0} of category {1}", type, category));
                return null;
            }
            var prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
            if (prefab == null)
            {
                GameLog.LogError(string.Format("No model of item {0} of category {1} at {2}", type, category, path));
                return null;
            }
            rest = prefab.transform.localRotation;
            spawned = Instantiate(prefab.transform, position, rotation) as Transform;
            if (spawned == null)
                return null;
        }
        var drop = spawned.GetComponent(typeof(DroppedItem)) as DroppedItem;
        if (drop == null)
            return null;
        drop.definition = GetItemData(type);
        if (drop.definition == null)
            return null;
        drop.settings.Type = type;
        drop.StartDropSequence(rest, index);
        return drop;
    }

    // Online the server lays what falls: an item rolled here could never be taken, yet would show
    // its gold over it.
    public void DropItems(ItemDropGroup[] groups, Vector3 position, float radius, Quaternion rotation, float angle)
    {
        IDropWorld world = DataLinks.Drops;
        if (groups == null || (world != null && !world.Offline))
            return;
        int index = 0;
        foreach (ItemDropGroup group in groups)
            RollGroup(group, position, radius, rotation, angle, ref index);
    }

    public void RollGroup(ItemDropGroup group, Vector3 position, float radius, Quaternion rotation, float angle,
                          ref int index)
    {
        // The stage run seeds the generator once; a reseed per drop would repeat rolls made
        // within one clock tick.
        if (BuildCandidates(group) == 0)
            return;
        Roll(position, radius, rotation, angle, ref index, Random.Range(0, (int)RollRange));
    }

    // The walk of one group's candidates against a roll of 0 to 9999.
    internal DroppedItem Roll(Vector3 position, float radius, Quaternion rotation, float angle, ref int index, int roll)
    {
        float scale = GetWeightScale();
        for (int i = 0; i < candidates.Count; i++)
        {
            ItemDropContext entry = candidates[i].Key;
            uint threshold = (uint)(candidates[i].Value * scale * RollRange);
            if (roll > threshold)
            {
                roll -= (int)threshold;
                continue;
            }
            TolvarItemDef.ItemData definition = GetItemData(entry.DropType);
            Vector3 point;
            Quaternion spin;
            Place(position, radius, rotation, angle, index, out point, out spin);
            DroppedItem drop = SpawnPickup(definition.Category, entry.DropType, point, spin, index);
            if (drop == null)
                continue;
            drop.landingPoint = position + rotation * Vector3.forward * LandingDistance;
            drop.Roll();
            index++;
            candidates.RemoveAt(i);
            return drop;
        }
        return null;
    }

    // Successive items of one call land 0.5, 1.0 and 1.5 radii away, turned within the angle.
    static void Place(Vector3 position, float radius, Quaternion rotation, float angle, int index, out Vector3 point,
                      out Quaternion spin)
    {
        float distance = 0.5f * (index % 3 + 1) * radius;
        float yaw = Random.Range(-angle, angle);
        Vector3 direction = Quaternion.Euler(0, yaw, 0) * rotation * Vector3.forward;
        point = position + direction * distance;
        spin = Quaternion.Euler(0, Random.Range(-90.0f, 90.0f), 0) * rotation;
    }

    public int BuildCandidates(ItemDropGroup group)
    {
        if (group == null || group.Entries == null)
            return 0;
        candidates.Clear();
        foreach (ItemDropContext entry in group.Entries)
        {
            if (entry == null || entry.Disabled)
                continue;
            if (entry.MaxPlayerLevel > 0 && GameState.GetLevel() > (uint)entry.MaxPlayerLevel)
                continue;
            if (entry.Weight < MinimumWeight)
                continue;
            TolvarItemDef.ItemData definition = GetItemData(entry.DropType);
            if (definition == null)
            {
                GameLog.LogWarning(
                    string.Format("A drop group names item {0}, which has no definition", entry.DropType));
                continue;
            }
            float weight = entry.Weight + (definition.Grade > 0 ? GameState.GetDropBonus() : 0);
            candidates.Add(new KeyValuePair<ItemDropContext, float>(entry, weight));
        }
        return candidates.Count;
    }

    internal int CandidateCount
    {
        get {
            return candidates.Count;
        }
    }

    internal float CandidateWeight(int position) { return candidates[position].Value; }

    public float GetWeightScale()
    {
        float sum = 0;
        foreach (KeyValuePair<ItemDropContext, float> candidate in candidates)
            sum += candidate.Value;
        return Mathf.Min(1 / sum, 1);
    }

    public DroppedItem SpawnServerDrop(int dropId, DropItemInfo drop, bool track, Vector3 position, float radius,
                                       Quaternion rotation, float angle)
    {
        var type = (TolvarItemDef.ItemType)drop.ItemType;
        TolvarItemDef.ItemData definition = GetItemData(type);
        if (definition == null)
        {
            GameLog.LogError(string.Format("The server dropped item {0}, which has no definition", drop.ItemType));
            return null;
        }
        Vector3 point;
        Quaternion spin;
        Place(position, radius, rotation, angle, 0, out point, out spin);
        DroppedItem spawned = SpawnPickup(definition.Category, type, point, spin, 0);
        if (spawned == null)
            return null;
        spawned.landingPoint = position;
        spawned.dropId = dropId;
        spawned.Roll();
        if (track)
            tracked.Add(spawned);
        return spawned;
    }

    public DroppedItem TakeTracked(int dropId)
    {
        int at = tracked.FindIndex(d => (object)d != null && d.dropId == dropId);
        if (at < 0)
            return null;
        DroppedItem found = tracked[at];
        tracked.RemoveAt(at);
        return found;
    }

    public void ReleaseAllTracked()
    {
        // A release may reach anything; the walk goes over a copy.
        DroppedItem[] releasing = tracked.ToArray();
        tracked.Clear();
        foreach (DroppedItem drop in releasing)
            if (drop != null)
                drop.Release();
    }

    internal int TrackedCount
    {
        get {
            return tracked.Count;
        }
    }
}
