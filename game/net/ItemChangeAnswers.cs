using System;
using qirn.Game;
using qirn.Shop;
using ItemType = TolvarItemDef.ItemType;

// What the account server's enchant and compose answers change in the game state, for the enchant
// screen to show: the row of the item's table gives the cost, charged in the currency the answer
// names and never below 0, and the material or source count; an item used up leaves the
// inventory, and an equipment item with a serial that leaves it is reported to the server. An
// answer that is neither success nor a charged failure changes nothing, and neither does one whose
// row the table lacks or that was delivered before: all are false.
public static class ItemChangeAnswers
{
    const int EnchantSucceeded = 1;
    const int EnchantFailedCharged = 5;
    const int ComposeSucceeded = 1;
    const int ComposeFailedCharged = 3;

    // The chosen item and the material the screen selected; either may be gone (null).
    public static bool ApplyEnchant(ServerSession session, EnchantItemAns answer, ItemInfo item, ItemInfo material)
    {
        int result = (int)answer.Result;
        if (result != EnchantSucceeded && result != EnchantFailedCharged)
            return false;
        TolvarItemDef.ItemEnchantData row =
            ItemEnchantTable.GetEnchantStep((ItemType)answer.ItemType, answer.EnchantLevel);
        if (row == null)
        {
            GameLog.LogError(string.Format("Enchant answer for item {0} names step {1}, which it has not",
                                           answer.ItemType, answer.EnchantLevel));
            return false;
        }
        if (!GameState.RecordDelivery(answer.Field1))
            return false;
        TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((ItemType)answer.ItemType);
        int level = definition == null ? 0 : definition.Level;
        uint spent = Charge(answer.PaidWithSecondCurrency, row.GetCost(level), row.GetSecondCost(level));
        StatInfo stats = GameState.GetStatBlock();
        if (stats != null)
            stats.EnchantSpend = Saturating(stats.EnchantSpend, spent);
        if (result == EnchantSucceeded && item != null)
        {
            item.Field7 = answer.EnchantLevel;
            item.Field9 = answer.ItemStat1;
            item.Field11 = definition != null && definition.IsWeapon() ? answer.ItemStat2 : answer.ItemStat1;
            item.Serial = answer.ItemSerial;
            ItemQuestTracker.SyncEnchantQuest(item);
        }
        Finish(session, material, row.MaterialCount);
        return true;
    }

    // The chosen source item; it may be gone (null).
    public static bool ApplyCompose(ServerSession session, ComposeItemAns answer, ItemInfo source)
    {
        int result = (int)answer.Result;
        if (result != ComposeSucceeded && result != ComposeFailedCharged)
            return false;
        TolvarItemDef.ItemCompositionData row = ItemCompositionTable.GetComposition((ItemType)answer.ItemType);
        if (row == null)
        {
            GameLog.LogError(
                string.Format("Compose answer names item {0}, which composes into nothing", answer.ItemType));
            return false;
        }
        if (!GameState.RecordDelivery(answer.Field1))
            return false;
        uint spent = Charge(answer.PaidWithSecondCurrency, (uint)row.Cost, (uint)row.SecondCost);
        StatInfo stats = GameState.GetStatBlock();
        if (stats != null)
            stats.ComposeSpend = Saturating(stats.ComposeSpend, spent);
        if (result == ComposeSucceeded)
        {
            ItemInfo held = GameState.FindItem((uint)row.Result);
            if (held != null)
            {
                held.Count = Saturating(held.Count, (uint)row.ResultCount);
                GameState.MarkDirty();
            }
            else
            {
                GameState.AddItem(new ItemInfo { ItemType = (uint)row.Result, Count = (uint)row.ResultCount }, true);
            }
        }
        Finish(session, source, row.SourceCount);
        return true;
    }

    // Removes an item that was sold, thrown away or used up; the server hears of equipment with a
    // serial. What a sale pays is the selling screen's. False when the inventory does not hold it.
    public static bool DisposeItem(ServerSession session, ItemInfo item, bool sold)
    {
        if (!GameState.RemoveItem(item))
            return false;
        TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((ItemType)item.ItemType);
        if (definition != null && definition.IsEquipment() && item.Serial != 0 && session != null)
            session.SendItemDispose(item.Serial, sold);
        return true;
    }

    // The first-currency amount charged, which the activity counters add up; 0 for the second currency.
    static uint Charge(bool secondCurrency, uint cost, uint secondCost)
    {
        if (secondCurrency)
        {
            GameState.ChangeCurrency(CurrencyKind.Second, -(long)secondCost);
            return 0;
        }
        GameState.ChangeCurrency(CurrencyKind.First, -(long)cost);
        return cost;
    }

    // The used item's count drops, a count at 0 takes it out of the inventory, and the save is written.
    static void Finish(ServerSession session, ItemInfo used, int count)
    {
        if (used != null)
        {
            uint taken = (uint)Math.Max(count, 0);
            used.Count = used.Count > taken ? used.Count - taken : 0;
            GameState.MarkDirty();
            if (used.Count == 0)
                DisposeItem(session, used, false);
        }
        GameState.ShowBalances();
        GameState.SaveGame();
    }

    static uint Saturating(uint total, uint amount)
    {
        return total > uint.MaxValue - amount ? uint.MaxValue : total + amount;
    }
}
