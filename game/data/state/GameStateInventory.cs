using qirn.Game;

// The current character's inventory and learned skills as the answers of the servers change them.
// Before a character is selected there is none: nothing is added, removed or found.
public static partial class GameState
{
    // True when the entry was appended; false when it was summed into the stack already held or
    // its type has no definition.
    public static bool AddItem(ItemInfo entry, bool markNew)
    {
        if (currentCharacter == null)
            return false;
        TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)entry.ItemType);
        if (definition == null)
            return false;
        ItemInfo held = definition.StackLimit > 1 ? FindItem(entry.ItemType) : null;
        if (held != null)
        {
            held.Count = held.Count + entry.Count;
            if (markNew && !currentCharacter.NewItems.Contains(held.ItemNumber))
                currentCharacter.NewItems.Add(held.ItemNumber);
            dirty = true;
            return false;
        }
        entry.ItemNumber = saveRecord.NextItemNumber;
        saveRecord.NextItemNumber = saveRecord.NextItemNumber + 1;
        currentCharacter.Items.Add(entry);
        if (markNew)
            currentCharacter.NewItems.Add(entry.ItemNumber);
        dirty = true;
        return true;
    }

    public static bool RemoveItem(ItemInfo entry)
    {
        if (currentCharacter == null || !currentCharacter.Items.Remove(entry))
            return false;
        dirty = true;
        return true;
    }

    // The first equipped entry whose definition has the category; entries without one are skipped.
    public static ItemInfo GetEquippedItem(TolvarItemDef.ItemCategory category)
    {
        if (currentCharacter == null)
            return null;
        foreach (ItemInfo item in currentCharacter.Items)
        {
            if (!item.Equipped)
                continue;
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)item.ItemType);
            if (definition != null && definition.Category == category)
                return item;
        }
        return null;
    }

    public static SkillInfo FindSkill(uint skillId)
    {
        return currentCharacter == null ? null : currentCharacter.Skills.Find(s => s.SkillId == skillId);
    }
}
