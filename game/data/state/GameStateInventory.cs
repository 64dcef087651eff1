using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// The characters' visible equipment, which the actors keep: the character is the local player's
// when null.
public interface IEquipmentViews
{
    bool HasView(Component character);
    void EquipWeapon(Component character, string modelKey, int elementKind);
    void EquipArmour(Component character, TolvarItemDef.ItemData definition);
}

// The current character's inventory, equipment and learned skills as the screens and the answers of
// the servers change them. Before a character is selected there is none: nothing is added, removed
// or found.
public static partial class GameState
{
    const uint FirstPassiveSkill = 1001;

    // Installed by the part of the game that owns the characters; null while there is none.
    public static IEquipmentViews EquipmentViews;

    public static int GetItemCount() { return currentCharacter == null ? 0 : currentCharacter.Items.Count; }

    // The position of that very entry object, -1 when absent.
    public static int IndexOfItem(ItemInfo entry)
    {
        if (currentCharacter == null)
            return -1;
        for (int i = 0; i < currentCharacter.Items.Count; i++)
            if (ReferenceEquals(currentCharacter.Items[i], entry))
                return i;
        return -1;
    }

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

    public static bool RemoveItemByType(uint itemType)
    {
        if (currentCharacter == null)
            return false;
        int index = currentCharacter.Items.FindIndex(i => i.ItemType == itemType);
        if (index < 0)
            return false;
        currentCharacter.Items.RemoveAt(index);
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

    // At most one equipped entry per category.
    public static bool SwapEquipped(TolvarItemDef.ItemData definition, ItemInfo entry)
    {
        if (currentCharacter == null)
            return false;
        ItemInfo previous = GetEquippedItem(definition.Category);
        if (previous != null)
            previous.Equipped = false;
        entry.Equipped = true;
        dirty = true;
        RecomputeStats();
        return true;
    }

    // The item on the character's visible equipment, and with updateSave in the record too.
    public static void EquipItem(ItemInfo entry, bool updateSave, Component character)
    {
        if (EquipmentViews == null || !EquipmentViews.HasView(character))
        {
            GameLog.LogWarning("No equipment view to show item " + entry.ItemType + " on");
            return;
        }
        TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)entry.ItemType);
        if (definition == null)
        {
            GameLog.LogError("No item definition to equip: " + entry.ItemType);
            return;
        }
        bool weapon = definition.IsWeapon(), armour = definition.IsArmor();
        if (!weapon && !armour && !definition.IsAccessory())
            return;
        if (updateSave)
            SwapEquipped(definition, entry);
        if (weapon)
            EquipmentViews.EquipWeapon(character, definition.Key, (int)definition.GetElementOption(entry.Options));
        else if (armour)
            EquipmentViews.EquipArmour(character, definition);
    }

    public static void ClearNewItemMarks()
    {
        if (currentCharacter == null)
            return;
        currentCharacter.NewItems.Clear();
        dirty = true;
    }

    public static bool IsNewItem(uint serial)
    {
        return currentCharacter != null && currentCharacter.NewItems.Contains(serial);
    }

    public static SkillInfo FindSkill(uint skillId)
    {
        return currentCharacter == null ? null : currentCharacter.Skills.Find(s => s.SkillId == skillId);
    }

    public static void AddSkill(uint skillId, bool onButton)
    {
        if (currentCharacter == null)
            return;
        currentCharacter.Skills.Add(new SkillInfo { SkillId = skillId, Level = 1, Field3 = onButton });
        dirty = true;
    }

    public static void AddSkillIfMissing(uint skillId, bool onButton)
    {
        if (FindSkill(skillId) == null)
            AddSkill(skillId, onButton);
    }

    // A new skill is learned at level 1 only, and a learned one rises one level at a time.
    public static bool LearnSkill(uint skillId, uint targetLevel)
    {
        if (currentCharacter == null)
            return false;
        SkillInfo learned = FindSkill(skillId);
        if (learned == null)
        {
            if (targetLevel != 1)
                return false;
            if (skillId < FirstPassiveSkill)
            {
                ActiveSkillRank rank = SkillTable.GetSkillData((eRaceID)currentCharacter.Kind, (int)skillId, 1);
                if (rank == null)
                    return false;
                AddSkill(skillId, rank.DefaultOnButton);
            }
            else
            {
                if (SkillTable.GetPassiveLevel((int)skillId, 1) == null)
                    return false;
                AddSkill(skillId, true);
            }
        }
        else
        {
            if (learned.Level != targetLevel - 1)
                return false;
            learned.Level = learned.Level + 1;
            dirty = true;
        }
        if (skillId >= FirstPassiveSkill)
            RecomputeStats();
        return true;
    }
}
