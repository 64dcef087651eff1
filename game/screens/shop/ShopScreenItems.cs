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
