using VarurIzorov;

// The scene's pools of monster models by race, as the character registry takes monsters from them
// and gives them back; the battle screens own the pools.
public interface IMonsterPools
{
    // A free model of the race moved to the place and switched on; null when the race has no pool
    // or its pool has none free.
    GameObject Take(int race, Vector3 position, Quaternion rotation);
    // False when the race has no pool or its pool does not take the object back.
    bool GiveBack(int race, GameObject monster);
}

// The scene's pools of dropped items' models by item type, as the battle's drops take them out and
// give them back.
public interface IItemModelPools
{
    // Null when the type has no pool.
    IDropPool ItemPool(TolvarItemDef.ItemType type);
}
