using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;

// New inventory entries for item definitions, and who may wear what.
public partial class ShopScreen
{
    const int OptionKinds = 13;
    const int AllOptionsGrade = 3;

    // Equipment below the top grade draws its options: grade 1 up to two, grade 2 up to four, a
    // repeated or absent kind losing its draw.
    public static ItemInfo CreateItemInfo(TolvarItemDef.ItemData definition)
    {
        var entry = new ItemInfo
        {
            ItemType = (uint)definition.Type, Count = 1,
            Field9 = (uint)(definition.GetMinValue() + 0.1f), Field11 = (uint)(definition.GetMaxValue() + 0.1f),
        };
        if (!definition.IsEquipment())
            return entry;
        if (definition.Grade >= AllOptionsGrade)
        {
            foreach (KeyValuePair<TolvarItemDef.ItemData.OptionName, int> option in definition.Options)
                entry.Options.Add(new ItemOption { OptionName = (uint)option.Key, Value = option.Value });
            return entry;
        }
        int draws = System.Math.Min(RandomOptionCount(definition.Grade), definition.Options.Count);
        for (int i = 0; i < draws; i++)
        {
            var kind = (TolvarItemDef.ItemData.OptionName)Random.Range(0, OptionKinds);
            int value;
            if (definition.Options.TryGetValue(kind, out value) && !entry.Options.Exists(o => o.OptionName == (uint)kind))
                entry.Options.Add(new ItemOption { OptionName = (uint)kind, Value = value });
        }
        return entry;
    }

    static int RandomOptionCount(int grade)
    {
        return grade == 1 ? 2 : grade == 2 ? 4 : 0;
    }

    const string IconFolder = "Icons/";
    const string IconSeparator = "/";
    const string IconSuffix = "_icon";

    // Null for a missing prefab: callers skip the icon.
    public static GameObject CreateIconByName(string path, float scale)
    {
        var prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
        if (prefab == null)
            return null;
        var icon = (GameObject)Instantiate(prefab, prefab.transform.position, prefab.transform.rotation);
        icon.transform.localScale = icon.transform.localScale * scale;
        return icon;
    }

    public static GameObject CreateItemIcon(TolvarItemDef.ItemData definition, float scale)
    {
        return CreateIconByName(ItemIconPath(definition), scale);
    }

    // Equipment icons are kept per category and class (accessories per category only), any other
    // item's under its name key.
    public static string ItemIconPath(TolvarItemDef.ItemData definition)
    {
        string category = IconFolder + definition.Category + IconSeparator;
        if (!definition.IsEquipment())
            return category + definition.Key + IconSuffix;
        string icon = ItemManager.StripVariantSuffix(definition.Key);
        if (definition.IsAccessory())
            return category + icon + IconSuffix;
        int kind = definition.Requirement == null ? 0 : definition.Requirement.CharacterKind;
        return category + (TolvarRaceContext.eRaceID)kind + IconSeparator + icon + IconSuffix;
    }

    public static bool CanWear(TolvarItemDef.ItemData definition)
    {
        TolvarItemDef.ItemRequirement requirement = definition.Requirement;
        if (requirement == null)
            return true;
        if (requirement.MinLevel >= 0 && (long)requirement.MinLevel > (long)GameState.GetLevel())
            return false;
        return requirement.CharacterKind == 0 || requirement.CharacterKind == (int)GameState.GetCharacterKind();
    }
}
