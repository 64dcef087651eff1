using System;
using System.Collections.Generic;
using System.Globalization;
using qirn.Game;
using eRaceID = TolvarRaceContext.eRaceID;

public enum CurrencyKind
{
    First,
    Second,
    Third
}

// Everything the game remembers about the player: the save record with its characters, the
// selected character, the currencies and the record counters. Screens, actors and handlers read
// and change the player's data only through it; a change sets dirty, and nothing reaches the file
// until SaveGame. Main thread only.
public static partial class GameState
{
    const uint CurrencyLimit = 4000000000;
    const uint MinimumInventorySize = 20;
    const uint NewCharacterTowerKeys = 5;
    const string RecordTimeFormat = "yyyy-MM-dd HH:mm:ss";
    static readonly uint[] StarterItems = { 100000, 110000, 120000, 130000, 140000 };

    static int formatVersion;
    static RXSaveData_v1 saveRecord;
    static MessageSerializer serializer;
    static bool dirty;
    static bool loaded;
    static string savePath;
    static uint currentCharacterId;
    static float defenseMultiplier;
    static Dictionary<uint, RXSaveData_v1.PerStageInfo> stageIndex;
    static int loadResult;
    static int progressCounter;
    static CharacterSave currentCharacter;
    static RaceGrowthData growthRecord;
    static string userKey;
    // The pending records no write has put on disk yet: none goes up to the servers before it is,
    // or a failed save would have a delivery acknowledged that the device no longer holds.
    static readonly HashSet<PendingRecord> unsavedRecords = new HashSet<PendingRecord>();

    static GameState()
    {
        serializer = new MessageSerializer();
        Begin();
    }

    // The state of a run that has read nothing yet; the class initialiser's values.
    internal static void Begin()
    {
        formatVersion = 1;
        saveRecord = new RXSaveData_v1();
        dirty = false;
        loaded = false;
        savePath = VarurIzorov.Application.persistentDataPath + SaveFileName;
        currentCharacterId = 0;
        defenseMultiplier = 1.0f;
        stageIndex = new Dictionary<uint, RXSaveData_v1.PerStageInfo>();
        loadResult = 0;
        progressCounter = 0;
        currentCharacter = null;
        growthRecord = null;
        userKey = null;
        unsavedRecords.Clear();
        unopenedSave = null;
        ClearStats();
    }

    internal static RXSaveData_v1 SaveRecord
    {
        get {
            return saveRecord;
        }
    }

    public static bool IsDirty() { return dirty; }

    // Characters

    public static int GetCharacterCount() { return saveRecord.Characters.Count; }

    public static CharacterSave FindCharacter(uint id) { return saveRecord.Characters.Find(c => c.Slot == id); }

    public static CharacterSave FindCharacterByNumber(uint number)
    {
        return saveRecord.Characters.Find(c => c.CharacterNumber == number);
    }

    public static CharacterSave CreateCharacter(eRaceID race)
    {
        if (race != eRaceID.R_Warrior && race != eRaceID.R_Ranger)
            return null;
        var character = new CharacterSave {
            Kind = (uint)race, Exp = 0, Level = 1, OpenStage = 1, ShopNotice = false, SkillNotice = false,
        };
        if (race == eRaceID.R_Warrior)
        {
            foreach (uint type in StarterItems)
                character.Items.Add(StarterItem(type));
            character.Skills.Add(new SkillInfo { SkillId = 0, Level = 1, Field3 = true });
        }
        return character;
    }

    static ItemInfo StarterItem(uint type)
    {
        var item = new ItemInfo { ItemType = type, Count = 1, Field7 = 0, Equipped = true };
        TolvarItemDef.ItemData data = ItemDataTable.GetItemData((TolvarItemDef.ItemType)type);
        if (data != null)
        {
            item.Field9 = (uint)(data.ValueRange.Min + 0.5f);
            item.Field11 = (uint)(data.ValueRange.Max + 0.5f);
        }
        return item;
    }

    public static bool AddCharacter(uint id, eRaceID race, string name)
    {
        if (FindCharacter(id) != null)
            return false;
        CharacterSave character = CreateCharacter(race);
        if (character == null)
        {
            GameLog.LogWarning("No character of race " + race + " can be made");
            return false;
        }
        character.Name = name;
        character.Slot = id;
        character.CharacterNumber = saveRecord.NextCharacterNumber;
        saveRecord.NextCharacterNumber = saveRecord.NextCharacterNumber + 1;
        character.BestRecordA = 0;
        character.BestRecordB = 0;
        character.TowerKeys = NewCharacterTowerKeys;
        character.InventorySize = MinimumInventorySize;
        character.Stats = new StatInfo();
        saveRecord.Characters.Add(character);
        dirty = true;
        return true;
    }

    public static bool DeleteCharacter(uint id)
    {
        int index = saveRecord.Characters.FindIndex(c => c.Slot == id);
        if (index < 0)
        {
            GameLog.Log("No character " + id + " to delete");
            return false;
        }
        saveRecord.Characters.RemoveAt(index);
        if (currentCharacterId == id)
        {
            currentCharacterId = 0;
            currentCharacter = null;
        }
        dirty = true;
        return true;
    }

    public static bool SelectCharacter(uint id)
    {
        CharacterSave character = FindCharacter(id);
        if (character == null)
            return false;
        currentCharacterId = id;
        currentCharacter = character;
        growthRecord = LevelTable.GetRaceGrowth((eRaceID)character.Kind);
        RecomputeStats();
        return true;
    }

    public static CharacterSave GetCurrentCharacter() { return currentCharacter; }

    public static uint GetCurrentCharacterId() { return currentCharacterId; }

    public static eRaceID GetCharacterKind()
    {
        return currentCharacter == null ? eRaceID.R_None : (eRaceID)currentCharacter.Kind;
    }

    // None before a character is selected: gift goods may arrive that early.
    public static ItemInfo FindItem(uint itemType)
    {
        return currentCharacter == null ? null : currentCharacter.Items.Find(i => i.ItemType == itemType);
    }

    public static void SetLastCharacterId(uint id)
    {
        currentCharacterId = id;
        KeyValueStore.SetInt(LastCharacterKey, (int)id);
        KeyValueStore.Save();
    }

    // Currencies: valid from 0 to 4,000,000,000; a larger amount found in the record is repaired.

    public static uint GetCurrency()
    {
        uint amount = saveRecord.Currency;
        if (amount <= CurrencyLimit)
            return amount;
        SetCurrency(0);
        return 0;
    }

    public static void SetCurrency(uint amount)
    {
        saveRecord.Currency = amount > CurrencyLimit ? 0 : amount;
        dirty = true;
    }

    public static uint GetSecondCurrency()
    {
        uint amount = saveRecord.SecondCurrency;
        if (amount <= CurrencyLimit)
            return amount;
        SetSecondCurrency(0);
        return 0;
    }

    public static void SetSecondCurrency(uint amount)
    {
        saveRecord.SecondCurrency = amount > CurrencyLimit ? 0 : amount;
        dirty = true;
    }

    public static uint GetThirdCurrency()
    {
        uint amount = saveRecord.ThirdCurrency;
        if (amount <= CurrencyLimit)
            return amount;
        SetThirdCurrency(0);
        return 0;
    }

    public static void SetThirdCurrency(uint amount)
    {
        saveRecord.ThirdCurrency = amount > CurrencyLimit ? 0 : amount;
        dirty = true;
    }

    public static uint GetCurrency(CurrencyKind kind)
    {
        switch (kind)
        {
        case CurrencyKind.Second: return GetSecondCurrency();
        case CurrencyKind.Third: return GetThirdCurrency();
        default: return GetCurrency();
        }
    }

    // What shows a balance listens here. A change is shown when whoever made it says so, once for
    // all it changed: an answer that moves three balances redraws the labels once, and a box's
    // contents wait for the popup that reveals them.
    public static event Action BalancesShown;

    public static void ShowBalances()
    {
        Action shown = BalancesShown;
        if (shown != null)
            shown();
    }

    // Every change of a balance goes through here. The result saturates at 0 and at the limit:
    // storing 0 for a sum past the limit, or a wrapped difference, would lose the balance.
    public static uint ChangeCurrency(CurrencyKind kind, long change)
    {
        long bounded = Math.Max(-(long)CurrencyLimit, Math.Min(CurrencyLimit, change));
        long sum = GetCurrency(kind) + bounded;
        uint result = sum <= 0 ? 0 : sum >= CurrencyLimit ? CurrencyLimit : (uint)sum;
        switch (kind)
        {
        case CurrencyKind.Second: SetSecondCurrency(result); break;
        case CurrencyKind.Third: SetThirdCurrency(result); break;
        default: SetCurrency(result); break;
        }
        return result;
    }

    // A price is taken only when the balance covers it; false leaves the balance as it was.
    public static bool SpendCurrency(CurrencyKind kind, uint price)
    {
        if (GetCurrency(kind) < price)
            return false;
        ChangeCurrency(kind, -(long)price);
        return true;
    }

    // Experience, level and name of the current character

    public static uint GetExp() { return currentCharacter == null ? 0 : currentCharacter.Exp; }

    public static uint GetCharacterExp() { return GetExp(); }

    public static void SetExp(uint exp)
    {
        currentCharacter.Exp = exp;
        SetLevel((uint)LevelTable.GetLevelForExp(exp));
        dirty = true;
    }

    public static uint GetLevel() { return currentCharacter == null ? 0 : currentCharacter.Level; }

    public static void SetLevel(uint level)
    {
        if (currentCharacter.Level == level)
            return;
        currentCharacter.Level = level;
        dirty = true;
        RecomputeStats();
    }

    public static string GetName() { return currentCharacter == null ? string.Empty : currentCharacter.Name; }

    // Other fields of the current character

    public static uint GetUnlockedStage() { return currentCharacter.OpenStage; }

    public static void SetUnlockedStage(uint stage)
    {
        if (currentCharacter.OpenStage == stage)
            return;
        currentCharacter.OpenStage = stage;
        dirty = true;
    }

    public static uint GetTowerKeys() { return currentCharacter.TowerKeys; }

    public static void SetTowerKeys(uint keys)
    {
        if (currentCharacter.TowerKeys == keys)
            return;
        currentCharacter.TowerKeys = keys;
        dirty = true;
    }

    public static bool GetItemNotice() { return currentCharacter != null && currentCharacter.ShopNotice; }

    public static void SetItemNotice(bool notice)
    {
        if (currentCharacter.ShopNotice == notice)
            return;
        currentCharacter.ShopNotice = notice;
        dirty = true;
    }

    public static bool GetSkillNotice() { return currentCharacter != null && currentCharacter.SkillNotice; }

    public static void SetSkillNotice(bool notice)
    {
        if (currentCharacter.SkillNotice == notice)
            return;
        currentCharacter.SkillNotice = notice;
        dirty = true;
    }

    public static void UpdateTowerRecords(uint record, uint best)
    {
        if (currentCharacter == null)
            return;
        currentCharacter.BestRecordA = (uint)Math.Max((int)record, (int)currentCharacter.BestRecordA);
        currentCharacter.BestRecordB = (uint)Math.Max((int)best, (int)currentCharacter.BestRecordB);
        dirty = true;
    }

    public static void ClearTowerRecord()
    {
        if (currentCharacter == null)
            return;
        currentCharacter.BestRecordA = 0;
        dirty = true;
        SaveGame();
    }

    public static uint GetInventorySize()
    {
        if (currentCharacter == null)
            return 0;
        if (currentCharacter.InventorySize < MinimumInventorySize)
        {
            currentCharacter.InventorySize = MinimumInventorySize;
            dirty = true;
        }
        return currentCharacter.InventorySize;
    }

    public static void SetInventorySize(uint size)
    {
        currentCharacter.InventorySize = size;
        dirty = true;
    }

    public static StatInfo GetStatBlock()
    {
        if (currentCharacter == null)
            return null;
        if (currentCharacter.Stats == null)
            currentCharacter.Stats = new StatInfo();
        return currentCharacter.Stats;
    }

    public static void ResetStatBlocks()
    {
        foreach (CharacterSave character in saveRecord.Characters)
            character.Stats = new StatInfo();
    }

    public static RXSaveData_v1.PerStageInfo GetStageEntry(uint stageId)
    {
        RXSaveData_v1.PerStageInfo entry = currentCharacter.Stages.Find(s => s.StageId == stageId);
        if (entry == null)
        {
            entry = new RXSaveData_v1.PerStageInfo { StageId = stageId };
            currentCharacter.Stages.Add(entry);
        }
        return entry;
    }

    public static Dictionary<uint, RXSaveData_v1.PerStageInfo> BuildStageIndex()
    {
        stageIndex.Clear();
        foreach (RXSaveData_v1.PerStageInfo entry in currentCharacter.Stages)
            if (!stageIndex.ContainsKey(entry.StageId))
                stageIndex.Add(entry.StageId, entry);
        return stageIndex;
    }

    // Save-wide values

    public static bool GetSaveFlag() { return saveRecord.LinkOpened; }

    public static void SetSaveFlag(bool flag)
    {
        saveRecord.LinkOpened = flag;
        dirty = true;
    }

    public static uint GetDayStamp() { return saveRecord.LastDayOfYear; }

    public static void StampDay() { StampDay(DateTime.Now.DayOfYear); }

    internal static void StampDay(int dayOfYear)
    {
        saveRecord.LastDayOfYear = (uint)dayOfYear;
        dirty = true;
    }

    public static List<PendingRecord> GetRecordList() { return saveRecord.PendingRecords; }

    // The pending records that are on disk, which alone may be reported to the servers.
    public static List<PendingRecord> GetSavedRecords()
    {
        return saveRecord.PendingRecords.FindAll(r => !unsavedRecords.Contains(r));
    }

    public static void AddPlayRecord()
    {
        GameDataManager data = GameDataManager.Instance;
        PendingRecord record = NewPendingRecord(Kind120.Continue);
        record.ContinueDetail = new ContinueRecordInfo {
            StageNumber = data == null ? 0 : (uint)data.StageNumber,
            PlayMode = data == null ? 0 : (uint)data.PlayMode,
        };
        AddPendingRecord(record);
    }

    public static void AddSkillRecord(uint skillId, uint skillLevel, bool flag)
    {
        PendingRecord record = NewPendingRecord(Kind120.Skill);
        record.SkillDetail =
            new SkillRecordInfo { SkillId = skillId, SkillLevel = skillLevel, PaidWithSecondCurrency = flag };
        AddPendingRecord(record);
    }

    // What the account server delivered, taken into the save with the record that acknowledges it:
    // both reach the disk in the same write. False when the delivery was taken before (its
    // acknowledgement still pending), so that goods handed over again are not taken twice. An
    // answer without a delivery number takes nothing to acknowledge.
    public static bool RecordDelivery(uint number)
    {
        if (number == 0)
            return true;
        if (HoldsDelivery(number))
        {
            GameLog.Log("Delivery " + number + " was taken before: it is not taken again");
            return false;
        }
        PendingRecord record = NewPendingRecord(Kind120.Delivered);
        record.Delivery = number;
        AddPendingRecord(record);
        return true;
    }

    // True while the record acknowledging that delivery waits to go up: what it delivered was taken.
    public static bool HoldsDelivery(uint number)
    {
        return saveRecord.PendingRecords.Exists(r => r.Kind == Kind120.Delivered && r.Delivery == number);
    }

    static PendingRecord NewPendingRecord(Kind120 kind)
    {
        return new PendingRecord {
            Time = DateTime.UtcNow.ToString(RecordTimeFormat, CultureInfo.InvariantCulture),
            Kind = kind,
            // A delivery may come before a character is chosen.
            CharacterNumber = currentCharacter == null ? 0 : currentCharacter.CharacterNumber,
            CharacterKind = (uint)GetCharacterKind(),
            Level = GetLevel(),
            Sequence = saveRecord.NextRecordNumber,
        };
    }

    // An acknowledgement past every number this save gave is the server's count for an older save
    // of the device (a save made anew after lost saves numbers from 1 again): the pending records
    // take the numbers after it, so that the server applies each once rather than skip them as
    // seen, and the acknowledgement takes none of them with it. True when they were renumbered.
    public static bool FollowServerSequence(uint acknowledged)
    {
        List<PendingRecord> records = saveRecord.PendingRecords;
        if (acknowledged < saveRecord.NextRecordNumber || acknowledged >= uint.MaxValue - 1 - (uint)records.Count)
            return false;
        GameLog.Log("The server's records reach " + acknowledged + ", past this save's " + saveRecord.NextRecordNumber +
                    ": the pending records follow them");
        uint next = acknowledged + 1;
        foreach (PendingRecord record in records)
        {
            record.Sequence = next++;
            unsavedRecords.Add(record);
        }
        saveRecord.NextRecordNumber = next;
        dirty = true;
        return true;
    }

    static void AddPendingRecord(PendingRecord record)
    {
        saveRecord.NextRecordNumber = saveRecord.NextRecordNumber + 1;
        saveRecord.PendingRecords.Add(record);
        unsavedRecords.Add(record);
        dirty = true;
    }

    public static void MarkDirty() { dirty = true; }

    public static int GetLoadResult() { return loadResult; }

    public static void SetLoadResult(int result) { loadResult = result; }

    public static string GetEnumText(Enum value) { return GetText(value.ToString()); }

    // The language text of a key with its markers replaced; the marked key while no language is loaded.
    public static string GetText(string key)
    {
        LanguageManager language = LanguageManager.Instance;
        return language == null ? LanguageManager.MissingText(key) : language.GetText(key, true);
    }
}
