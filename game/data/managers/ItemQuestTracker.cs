using System;
using System.Collections.Generic;
using qirn.Game;

// A quest that an equipment option finished in the current call.
public class ItemQuestCompletion
{
    public TolvarItemDef.ItemData Item;
    public TolvarItemDef.ItemQuestData Quest;
    public ItemOption Option;
}

// Advances the quests that options of owned equipment carry when the game reports an event,
// completes those whose count is reached and announces them; also the once-a-day check with its
// login quests and tower keys. It marks the state dirty and leaves saving to the reporting code.
public static class ItemQuestTracker
{
    const int EnchantKind = 6;
    const int LoginKind = 10;
    const uint DailyTowerKeys = 5;
    const float NoticeSeconds = 3.0f;
    const string CompletionKey = "quest_completed";
    const string DailyLogText = "The daily check gave every character its tower keys: ";
    static readonly uint[] CharacterIds = { 1, 2, 3 };

    static CharacterSave character;
    static readonly List<ItemQuestCompletion> completed = new List<ItemQuestCompletion>();
    static IUiRoot ui;
    public static readonly QuestConditionKind0 conditionKind0 = new QuestConditionKind0();
    public static readonly QuestConditionKind2 conditionKind2 = new QuestConditionKind2();
    public static readonly QuestConditionKind3 conditionKind3 = new QuestConditionKind3();
    public static readonly QuestConditionKind5 conditionKind5 = new QuestConditionKind5();
    public static readonly QuestConditionKind4 conditionKind4 = new QuestConditionKind4();
    public static readonly QuestConditionKind7 conditionKind7 = new QuestConditionKind7();
    public static readonly QuestConditionKind9 conditionKind9 = new QuestConditionKind9();
    public static readonly QuestConditionKind8 conditionKind8 = new QuestConditionKind8();

    // The character and the UI root are looked up again on every call: a character kept from
    // before a character switch would advance the quests of a character no longer played, and a
    // root kept from an earlier scene would show nothing.
    public static void Prepare()
    {
        character = GameState.GetCurrentCharacter();
        completed.Clear();
        ui = DataLinks.UiRoot;
        if (!DataLinks.Alive(ui))
            ui = null;
        if (ui == null)
            GameLog.LogError("The item quests find no UI root on the first UI camera");
    }

    public static void UpdateProgress(ItemQuestCondition condition)
    {
        Prepare();
        if (character == null)
            return;
        foreach (ItemInfo item in character.Items)
        {
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)item.ItemType);
            if (definition == null || !definition.IsEquipment() || !item.Equipped || item.Options.Count == 0)
                continue;
            foreach (ItemOption option in item.Options)
            {
                TolvarItemDef.ItemQuestData quest = PendingQuest(option);
                if (quest == null || !condition.MatchesKind(quest.Kind))
                    continue;
                condition.Quest = quest;
                condition.Item = item;
                if (condition.Counts())
                {
                    option.QuestProgress = option.QuestProgress + 1;
                    GameState.MarkDirty();
                }
                if (condition.IsComplete(option))
                    Complete(definition, quest, option);
            }
        }
        Announce(0);
    }

    public static void SyncEnchantQuest(ItemInfo item)
    {
        TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)item.ItemType);
        if (definition == null || !definition.IsEquipment() || item.Options.Count == 0)
            return;
        foreach (ItemOption option in item.Options)
        {
            TolvarItemDef.ItemQuestData quest = PendingQuest(option);
            if (quest == null || quest.Kind != EnchantKind)
                continue;
            option.QuestProgress = item.Field7;
            if ((long)quest.Count <= (long)option.QuestProgress)
            {
                option.QuestProgress = (uint)quest.Count;
                option.QuestPending = false;
            }
            GameState.MarkDirty();
        }
    }

    public static void DailyCheck(uint dayStamp) { DailyCheck(dayStamp, DateTime.Now.DayOfYear); }

    // Also the daily reset of the tower keys; today is the local date's day of the year.
    internal static void DailyCheck(uint dayStamp, int today)
    {
        Prepare();
        if (today == dayStamp)
            return;
        bool consecutive = today == 1 ? dayStamp >= 365 : today - (long)dayStamp == 1;
        GameState.StampDay(today);
        foreach (uint id in CharacterIds)
        {
            CharacterSave found = GameState.FindCharacter(id);
            if (found == null)
                continue;
            found.TowerKeys = DailyTowerKeys;
            UpdateLoginQuests(found, consecutive);
        }
        GameLog.Log(DailyLogText + DailyTowerKeys);
        GameState.SaveGame();
        if (DataLinks.ReportUserState != null)
            DataLinks.ReportUserState();
    }

    public static void UpdateLoginQuests(CharacterSave owner, bool consecutive)
    {
        if (owner == null)
            return;
        int first = completed.Count;
        foreach (ItemInfo item in owner.Items)
        {
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)item.ItemType);
            if (definition == null || !definition.IsEquipment() || item.Options.Count == 0)
                continue;
            foreach (ItemOption option in item.Options)
            {
                TolvarItemDef.ItemQuestData quest = PendingQuest(option);
                if (quest == null || quest.Kind != LoginKind)
                    continue;
                option.QuestProgress = consecutive ? option.QuestProgress + 1 : 0;
                if (option.QuestProgress >= (uint)quest.Count)
                    Complete(definition, quest, option);
            }
        }
        Announce(first);
    }

    static TolvarItemDef.ItemQuestData PendingQuest(ItemOption option)
    {
        return option.QuestPending ? ItemQuestTable.GetQuest((int)option.QuestId) : null;
    }

    static void Complete(TolvarItemDef.ItemData definition, TolvarItemDef.ItemQuestData quest, ItemOption option)
    {
        option.QuestProgress = (uint)quest.Count;
        option.QuestPending = false;
        completed.Add(new ItemQuestCompletion { Item = definition, Quest = quest, Option = option });
        GameState.MarkDirty();
    }

    // The completions from position first on, each once.
    static void Announce(int first)
    {
        GameDataManager data = GameDataManager.Instance;
        if (ui == null || (data != null && data.PlaySuspended))
            return;
        for (int i = first; i < completed.Count; i++)
        {
            ItemQuestCompletion entry = completed[i];
            string text = string.Format(
                GameState.GetText(CompletionKey),
                TextFormat.FormatQuantity(entry.Item.Grade, entry.Item.GetName(), 1, false), entry.Quest.Description,
                TolvarItemDef.ItemData.GetOptionText((TolvarItemDef.ItemData.OptionName)entry.Option.OptionName,
                                                     entry.Option.Value, entry.Item.IsWeapon()));
            ui.QueueNotice(text, NoticeSeconds, false);
        }
    }
}
