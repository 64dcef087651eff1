using qirn.Game;
using VarurIzorov;

// The local player's character as the dropped items see it: a pick-up copies what an equipment
// drop rolled into the owned-item record the character collects, then hands the drop over.
public class PlayerDropCollector : IDropCollector
{
    readonly PlayerCharacterController player;

    public PlayerDropCollector(PlayerCharacterController player) { this.player = player; }

    public PlayerCharacterController Player
    {
        get {
            return player;
        }
    }

    public Transform Transform
    {
        get {
            return player.transform;
        }
    }

    public bool IsAlive
    {
        get {
            return !player.IsDead();
        }
    }

    public float MaxHealth
    {
        get {
            return player.maxHp;
        }
    }

    public float MaxEnergy
    {
        get {
            return player.maxMp;
        }
    }

    public void PickUp(DroppedItem drop, ulong serial)
    {
        if (drop == null || drop.IsCollected)
            return;
        player.CollectDrop(drop.definition, RolledRecord(drop), serial);
        drop.Collect(player.transform);
    }

    // The strength and options an equipment drop rolled, as an owned item carries them; none for
    // other drops.
    public static ItemInfo RolledRecord(DroppedItem drop)
    {
        var equipment = drop as EquipmentDrop;
        if (equipment == null)
            return null;
        var record = new ItemInfo { ItemType = (uint)drop.settings.Type, Count = 1 };
        var weapon = drop as WeaponDrop;
        var armour = drop as ArmorDrop;
        if (weapon != null)
        {
            record.Field9 = weapon.rolledMin;
            record.Field11 = weapon.rolledMax;
        }
        else if (armour != null)
        {
            record.Field9 = armour.rolledValue;
        }
        record.Options.AddRange(equipment.rolledOptions.Values);
        return record;
    }

    public void AddGold(int amount) { player.AddCurrency(amount); }

    public void RestoreHealth(float amount) { player.RestoreHp(amount); }

    public void RestoreEnergy(float amount) { player.RestoreMp(amount); }

    public void ShowItemCount(uint itemType, uint count, bool flag)
    {
        player.UpdatePotionSlot((int)itemType, (int)count, flag);
    }

    public void RemoveItemByType(uint itemType)
    {
        ItemInfo entry = GameState.FindItem(itemType);
        if (entry != null)
            player.RemoveItem(entry);
    }
}
