using VarurIzorov;

// The local player's character as the dropped items use it; the actors implement it.
public interface IDropCollector
{
    Transform Transform { get; }
    bool IsAlive { get; }
    float MaxHealth { get; }
    float MaxEnergy { get; }
    // Adds the item (a new owned-item record with that serial), then collects the drop.
    void PickUp(DroppedItem drop, ulong serial);
    void AddGold(int amount);
    void RestoreHealth(float amount);
    void RestoreEnergy(float amount);
    void ShowItemCount(uint itemType, uint count, bool flag);
    void RemoveItemByType(uint itemType);
}

// An object pool of one item type's models.
public interface IDropPool
{
    GameObject Take(Vector3 position, Quaternion rotation);
    // False when the pool does not take it back.
    bool GiveBack(GameObject item);
}

// What the items in the world need of the layers above the game data: the local player, the
// network, the sounds, the pools, the stage and the equipment models.
public interface IDropWorld
{
    // Null while there is none.
    IDropCollector LocalPlayer { get; }
    bool Offline { get; }
    void SendPickUp(int dropId, uint itemType);
    void SendUseItem(int category, uint itemType);
    void PlayClip(AudioClip clip, Vector3 position, float volume, float pitch);
    int GroundLayers { get; }
    float StageGoldFactor { get; }
    // Null when the type has no pool.
    IDropPool GetPool(TolvarItemDef.ItemType type);
    // False when the collector has no equipment view.
    bool ShowArmour(Transform collector, TolvarItemDef.ItemData item);
}
