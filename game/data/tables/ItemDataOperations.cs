using System.Collections.Generic;
using System.Globalization;
using qirn.Game;

// The questions every part of the game asks about an item definition.
public partial class TolvarItemDef
{
    public partial class ItemData
    {
        const string PlainOptionFormat = "{0} +{1}";
        const string PercentOptionFormat = "{0} +{1}%";
        const string DividedValueFormat = "0.0";
        const string SpeedSlowKey = "speed_slow";
        public const string SpeedNormalKey = "speed_normal";
        const string SpeedFastKey = "speed_fast";

        public string GetName() { return Text(Key); }

        public float GetMinValue() { return ValueRange.Min; }

        public float GetMaxValue() { return ValueRange.Max; }

        public float GetMidValue() { return (ValueRange.Min + ValueRange.Max) / 2; }

        public int GetOption(OptionName kind)
        {
            int value;
            return Options.TryGetValue(kind, out value) ? value : 0;
        }

        public int GetMaxHealthOption() { return GetOption(OptionName.MaxHealth); }
        public int GetMaxEnergyOption() { return GetOption(OptionName.MaxEnergy); }
        public int GetDefenseOption() { return GetOption(OptionName.Defense); }
        public int GetCriticalChanceOption() { return GetOption(OptionName.CriticalChance); }
        public int GetCriticalDamageOption() { return GetOption(OptionName.CriticalDamage); }
        public int GetEnergyRegenOption() { return GetOption(OptionName.EnergyRegen); }
        public int GetDodgeOption() { return GetOption(OptionName.Dodge); }
        public int GetExpBonusOption() { return GetOption(OptionName.ExpBonus); }
        public int GetGoldBonusOption() { return GetOption(OptionName.GoldBonus); }
        public int GetDropBonusOption() { return GetOption(OptionName.DropBonus); }
        public int GetElement1Option() { return GetOption(OptionName.Element1); }
        public int GetElement2Option() { return GetOption(OptionName.Element2); }
        public int GetElement3Option() { return GetOption(OptionName.Element3); }

        public bool IsWeapon() { return IsWeapon(Category); }
        public bool IsArmor() { return IsArmor(Category); }
        public bool IsAccessory() { return IsAccessory(Category); }
        public bool IsEquipment() { return IsEquipment(Category); }

        public static bool IsWeapon(ItemCategory category) { return category == ItemCategory.Weapon; }
        public static bool IsArmor(ItemCategory category)
        {
            return category >= ItemCategory.Helmet && category <= ItemCategory.Boots;
        }
        public static bool IsAccessory(ItemCategory category) { return category == ItemCategory.Accessory; }
        public static bool IsEquipment(ItemCategory category)
        {
            return IsWeapon(category) || IsArmor(category) || IsAccessory(category);
        }

        public bool CanEnchant(uint step)
        {
            return IsEquipment() && Enchantable && step < (uint)ItemEnchantTable.GetMaxEnchantLevel(Type);
        }

        public bool CanCompose() { return ItemCompositionTable.GetComposition(Type) != null; }

        public OptionName GetElementOption(List<ItemOption> options)
        {
            foreach (ItemOption option in options)
                if (option.OptionName >= (uint)OptionName.Element1 && option.OptionName <= (uint)OptionName.Element3)
                    return (OptionName)option.OptionName;
            return NoElement;
        }

        public ItemType GetEnchantMaterial()
        {
            if (Level <= 20)
                return ItemType.Item900020;
            return Level <= 30 ? ItemType.Item900021 : ItemType.Item900022;
        }

        public int GetOptionSlotCount()
        {
            int slots = Grade == 1 ? 2 : Grade == 2 ? 4 : Grade == 3 ? 6 : 0;
            return System.Math.Min(slots, Options.Count);
        }

        public string GetSpeedLabel()
        {
            if (!IsWeapon() || (SpeedFactor >= 0.95f && SpeedFactor <= 1.05f))
                return Text(SpeedNormalKey);
            return Text(SpeedFactor < 0.95f ? SpeedSlowKey : SpeedFastKey);
        }

        public static string GetOptionText(OptionName kind, int value, bool isWeapon)
        {
            if (kind < OptionName.MaxHealth || kind > OptionName.Element3)
                return string.Empty;
            bool element = kind >= OptionName.Element1;
            string name = Text((element && isWeapon ? "option_weapon_" : "option_") + (int)kind);
            object shown;
            bool percent;
            switch (kind)
            {
            case OptionName.CriticalChance:
            case OptionName.CriticalDamage:
            case OptionName.Dodge:
            case OptionName.GoldBonus:
            case OptionName.DropBonus:
                shown = ((float)value / 10).ToString(DividedValueFormat, CultureInfo.InvariantCulture);
                percent = true;
                break;
            case OptionName.EnergyRegen:
                shown = ((float)value / 100).ToString(DividedValueFormat, CultureInfo.InvariantCulture);
                percent = false;
                break;
            default:
                shown = element && isWeapon ? value % 100 : value;
                percent = element && isWeapon;
                break;
            }
            return string.Format(CultureInfo.InvariantCulture, percent ? PercentOptionFormat : PlainOptionFormat, name,
                                 shown);
        }

        static string Text(string key)
        {
            LanguageManager language = LanguageManager.Instance;
            return language == null ? LanguageManager.MissingText(key) : language.GetText(key, true);
        }
    }
}
