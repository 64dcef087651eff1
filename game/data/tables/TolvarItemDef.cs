using System.Collections.Generic;
using System.Globalization;
using qirn.Game;

// The item records: the immutable definition of every item type and its companions.
public partial class TolvarItemDef
{
    // The names are the resource folders and caption keys of the categories.
    public enum ItemCategory
    {
        Weapon = 0,
        Helmet = 1,
        Armour = 2,
        Gloves = 3,
        Boots = 4,
        Accessory = 5,
        TimedEffect = 6,
        HealthPotion = 7,
        EnergyPotion = 8,
        EnhanceMaterial = 9,
        Gold = 10,
        SpecialUsable = 11,
        SpecialSingle = 12,
        SpecialUsableB = 13,
    }

    public class ItemValueRange
    {
        public float Min;
        public float Max;

        public ItemValueRange() {}

        public ItemValueRange(float min, float max)
        {
            Min = min;
            Max = max;
        }
    }

    // CharacterKind 0 lets every kind equip the item; MinLevel 0 sets no bound.
    public class ItemRequirement
    {
        public int CharacterKind;
        public int MinLevel;

        public ItemRequirement() {}

        public ItemRequirement(int characterKind, int minLevel)
        {
            CharacterKind = characterKind;
            MinLevel = minLevel;
        }
    }

    public class ItemCompositionData
    {
        public int Source;
        public int SourceCount;
        public int Result;
        public int ResultCount;
        public int Spare;
        public int Cost;
        public int SecondCost;
        public int Rate;
    }

    public class ItemQuestData
    {
        public string Key;
        public List<int> Targets;
        public string Description;
        public int Id;
        public int Kind;
        public int Count;
        public int SkipCost;
    }

    // One enchantment step of the items of a grade; its prices grow with the item's level.
    public class ItemEnchantData
    {
        public ItemType Key;
        public uint Step;
        public int Bonus;
        public int CompoundBonus;
        public int MaterialCount;
        public uint BaseCost;
        public uint CostFactor;
        public int Rate;

        public uint GetCost(int itemLevel)
        {
            double levelSquared = (float)(itemLevel * itemLevel);
            double part = (double)(float)Step * (double)(float)CostFactor / 100.0 * levelSquared + (double)0.1f;
            return unchecked(BaseCost + (uint)part);
        }

        public uint GetSecondCost(int itemLevel) { return GetCost(itemLevel) / 100 + 1; }
    }

    public partial class ItemData
    {
        // The two pickup kinds a battle passes over: no effect on the one who takes them, no line in
        // the feed.
        public bool IsPassedOverPickup()
        {
            uint type = (uint)Type;
            return type == 900901 || type == 900902;
        }

        public enum OptionName
        {
            MaxHealth = 0,
            MaxEnergy = 1,
            Defense = 2,
            CriticalChance = 3,
            CriticalDamage = 4,
            EnergyRegen = 5,
            Dodge = 6,
            ExpBonus = 7,
            GoldBonus = 8,
            DropBonus = 9,
            Element1 = 10,
            Element2 = 11,
            Element3 = 12,
        }

        public const OptionName NoElement = (OptionName)13;

        public string Key;
        public string SubKey;
        public string GroupKey;
        public ItemValueRange ValueRange;
        public ItemRequirement Requirement;
        public List<ItemQuestData> OptionQuests;
        public Dictionary<OptionName, int> Options = new Dictionary<OptionName, int>();
        public ItemCategory Category;
        public ItemType Type;
        public float EffectDuration;
        public bool Usable;
        public int StackLimit;
        public int Price;
        public int Grade;
        public int Level;
        public float AuxFactor;
        public float SpeedFactor;
        public bool SpecialFlag;
        public bool Tradeable;
        public bool Enchantable;
    }
}
