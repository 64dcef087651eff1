using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;
using Random = VarurIzorov.Random;
using OptionName = TolvarItemDef.ItemData.OptionName;

// Equipment drops roll their strength and options when they are spawned; the pick-up copies what
// they rolled into the new owned item.
public abstract class EquipmentDrop : DroppedItem
{
    const int OptionKinds = 13;

    public Dictionary<OptionName, ItemOption> rolledOptions = new Dictionary<OptionName, ItemOption>();

    // Draws distinct kinds among the definition's options until the slots are filled.
    protected void RollOptions(bool weaponRule)
    {
        rolledOptions.Clear();
        int slots = definition.GetOptionSlotCount();
        while (rolledOptions.Count < slots)
        {
            var kind = (OptionName)Random.Range(0, OptionKinds);
            int largest;
            if (rolledOptions.ContainsKey(kind) || !definition.Options.TryGetValue(kind, out largest))
                continue;
            int value = weaponRule ? WeaponValue(kind, largest) : (int)(largest * Random.Range(0.8f, 1.0f) + 0.5f);
            var option = new ItemOption { OptionName = (uint)kind, Value = value == 0 ? 1 : value };
            int position = rolledOptions.Count;
            if (definition.OptionQuests != null && position < definition.OptionQuests.Count &&
                definition.OptionQuests[position] != null)
            {
                option.QuestPending = true;
                option.QuestId = (uint)definition.OptionQuests[position].Id;
            }
            rolledOptions.Add(kind, option);
        }
    }

    // An element option packs two parts, hundreds and remainder, rolled apart.
    static int WeaponValue(OptionName kind, int largest)
    {
        if (kind < OptionName.Element1)
            return (int)(largest * Random.Range(0.8f, 1.0f) + 0.1f);
        int high = (int)((largest / 100) * Random.Range(0.8f, 1.0f) + 0.1f);
        int low = (int)((largest % 100) * Random.Range(0.8f, 1.0f) + 0.1f);
        return high * 100 + low;
    }
}

public class WeaponDrop : EquipmentDrop
{
    public uint rolledMin;
    public uint rolledMax;

    public override void Roll()
    {
        rolledMin = (uint)(Random.Range(1.0f, 1.12f) * definition.ValueRange.Min + 0.5f);
        rolledMax = (uint)(Random.Range(0.88f, 1.0f) * definition.ValueRange.Max + 0.5f);
        if (rolledMax < rolledMin)
            rolledMax = rolledMin;
        RollOptions(true);
    }
}

public class ArmorDrop : EquipmentDrop
{
    const string NoViewWarning = "The collector has no equipment view to show the armour on";

    public uint rolledValue;

    public override void Roll()
    {
        rolledValue = (uint)(Random.Range(definition.ValueRange.Min, definition.ValueRange.Max) + 0.5f);
        RollOptions(false);
    }

    public override void Use(IDropCollector collector)
    {
        IDropWorld world = DataLinks.Drops;
        if (collector == null || world == null || !world.ShowArmour(collector.Transform, definition))
            GameLog.LogWarning(NoViewWarning);
    }
}

public class AccessoryDrop : EquipmentDrop
{
    public override void Roll() { RollOptions(false); }
}

// Coins: a random amount, shown over them when they land and added to the first currency.
public class GoldDrop : DroppedItem
{
    const string AmountSuffix = " G";
    public const string CollectedFormat = "Gold {0} collected";

    public float amount;

    protected override void Start()
    {
        base.Start();
        IDropWorld world = DataLinks.Drops;
        float stageFactor = world == null ? 1 : world.StageGoldFactor;
        amount = Random.Range(definition.ValueRange.Min, definition.ValueRange.Max) * stageFactor *
                 GameState.GetGoldMultiplier();
    }

    public int Amount
    {
        get {
            return (int)(amount + 0.5f);
        }
    }

    public override void Use(IDropCollector collector)
    {
        if (collector != null)
            collector.AddGold(Amount);
    }

    public override void OnLanded()
    {
        if (DataLinks.Alive(ui))
            ui.ShowFloatingText(transform, Amount + AmountSuffix);
    }

    public override string CollectedText
    {
        get {
            return string.Format(CollectedFormat, Amount);
        }
    }
}

// A health or energy potion: offline it restores its share of the maximum and is consumed from
// the inventory; online the server is asked to use it.
public class PotionDrop : DroppedItem
{
    public AudioClip[] sounds;

    public override void Use(IDropCollector collector)
    {
        IDropWorld world = DataLinks.Drops;
        if (world != null && !world.Offline)
        {
            world.SendUseItem((int)definition.Category, (uint)definition.Type);
            return;
        }
        if (collector != null)
        {
            if (world != null && sounds != null && sounds.Length > 0)
                world.PlayClip(sounds[Random.Range(0, sounds.Length)], collector.Transform.position, 1.0f, 1.0f);
            float strength = definition.ValueRange.Min + GameState.GetPotionBonus() * 100;
            if (definition.Category == TolvarItemDef.ItemCategory.HealthPotion)
                collector.RestoreHealth(collector.MaxHealth * strength / 100);
            else if (definition.Category == TolvarItemDef.ItemCategory.EnergyPotion)
                collector.RestoreEnergy(collector.MaxEnergy * strength / 100);
        }
        base.Use(collector);
    }
}

public class PlainDrop : DroppedItem
{
}
