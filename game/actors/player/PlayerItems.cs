using qirn.Game;
using VarurIzorov;

// The item side of the player's character: the two quick-use potion buttons with their
// cool-downs, the buff items that change the character for a while, items picked up into the
// inventory or the stage's loot, currency gains and the kill counts of the stage.
public partial class PlayerCharacterController
{
    public const int GuardBuff = 900904;
    public const int SpeedBuff = 900905;
    const string NoticePotionCoolingKey = "battle_notice_potion_cooling";
    const string NoticeHpFullKey = "battle_notice_hp_full";
    const string NoticeMpFullKey = "battle_notice_mp_full";
    public const string PotionUsedFormat = "Potion {0} used, {1} left";
    public const string PotionKeptFormat = "Potion {0} kept: nothing to restore";
    public const string PotionCoolingFormat = "Potion {0} kept: ready again in {1} s";
    // Whether each slot's cool-down overlay is up, by slot number.
    readonly bool[] potionOverlayShown = new bool[3];

    static bool SaveFlag()
    {
        GameDataManager data = GameDataManager.Instance;
        return data != null && data.SaveOnChange;
    }

    static int CountOf(int itemType)
    {
        ItemInfo entry = GameState.FindItem((uint)itemType);
        return entry != null ? (int)entry.Count : 0;
    }

    void SetupPotionButtons()
    {
        if (playerHud == null || !playerHud.HasPotionButtons)
        {
            GameLog.LogError("The battle HUD has no potion buttons");
            return;
        }
        GameDataManager data = GameDataManager.Instance;
        bool hidden = data != null && (data.IsModeTower() || data.IsModeNetwork());
        playerHud.ShowPotionButtons(!hidden);
        if (hidden)
            return;
        playerHud.SetPotionCount(1, CountOf(Potion1));
        playerHud.SetPotionCount(2, CountOf(Potion2));
    }

    public void UsePotion1() { UsePotionOfSlot(1, Potion1, potion1CooldownLeft); }

    public void UsePotion2() { UsePotionOfSlot(2, Potion2, potion2CooldownLeft); }

    void UsePotionOfSlot(int slot, int itemType, float left)
    {
        if (left > SmallestNormal)
        {
            QueueNotice(NoticePotionCoolingKey);
            GameLog.Log(string.Format(PotionCoolingFormat, itemType, Mathf.CeilToInt(left)));
            return;
        }
        // A potion drunk at full health or mana would be lost for nothing.
        if (itemType == Potion1 ? hp >= maxHp : mp >= maxMp)
        {
            QueueNotice(itemType == Potion1 ? NoticeHpFullKey : NoticeMpFullKey);
            GameLog.Log(string.Format(PotionKeptFormat, itemType));
            return;
        }
        UsePotion(itemType);
    }

    // Takes one piece off the stack: potion 1 heals, potion 2 restores mana, by its value.
    public void UsePotion(int itemType)
    {
        if (state == ActorState.Dead)
            return;
        ItemInfo entry = GameState.FindItem((uint)itemType);
        if (entry == null || entry.Count == 0)
            return;
        TolvarItemDef.ItemData data = ItemDataTable.GetItemData((TolvarItemDef.ItemType)itemType);
        float amount = data != null ? data.GetMidValue() * (1f + GameState.GetPotionBonus()) : 0f;
        if (itemType == Potion1)
            RestoreHp(amount);
        else
            RestoreMp(amount);
        entry.Count--;
        GameLog.Log(string.Format(PotionUsedFormat, itemType, entry.Count));
        GameState.MarkDirty();
        UpdatePotionSlot(itemType, (int)entry.Count, true);
        if (entry.Count == 0)
            RemoveItem(entry);
    }

    public void RemoveItem(ItemInfo entry)
    {
        GameState.RemoveItem(entry);
        if (SaveFlag())
            GameState.SaveGame();
    }

    public override void UpdatePotionSlot(int itemType, int count, bool startCooldown)
    {
        count = Mathf.Max(0, count);
        int slot = itemType == Potion1 ? 1 : itemType == Potion2 ? 2 : 0;
        if (slot == 0)
            return;
        if (playerHud != null)
            playerHud.SetPotionCount(slot, count);
        if (count <= 0 || !startCooldown)
            return;
        if (slot == 1)
            potion1CooldownLeft = potionCooldown;
        else
            potion2CooldownLeft = potionCooldown;
        potionOverlayShown[slot] = true;
        if (playerHud != null)
            playerHud.SetPotionCooldown(slot, true, ((int)(potionCooldown + 0.5f)).ToString());
    }

    void UpdatePotionCooldowns()
    {
        potion1CooldownLeft = StepPotion(1, potion1CooldownLeft);
        potion2CooldownLeft = StepPotion(2, potion2CooldownLeft);
    }

    float StepPotion(int slot, float left)
    {
        if (left > SmallestNormal)
        {
            left = Mathf.Max(0f, left - Time.deltaTime);
            if (playerHud != null)
                playerHud.SetPotionCooldown(slot, true, ((int)(left + 0.5f)).ToString());
            return left;
        }
        if (potionOverlayShown[slot])
        {
            potionOverlayShown[slot] = false;
            if (playerHud != null)
                playerHud.SetPotionCooldown(slot, false, "");
        }
        return 0f;
    }

    public override void ApplyItemEffect(TolvarItemDef.ItemData item, float elapsed)
    {
        if (item == null || item.IsPassedOverPickup())
            return;
        int type = (int)item.Type;
        EndBuff();
        float p = ItemPercent(item);
        switch (type)
        {
        case FeverBuff: SetFever(true); break;
        case GuardBuff:
            maxHp = maxHp * (100f + p) / 100f;
            hp = hp * (100f + p) / 100f;
            GameState.SetDefenseMultiplier(2.0f);
            ShowBuffEffect(1, true);
            break;
        case SpeedBuff: moveSpeedScale = (100f + p) / 100f; break;
        case SkillBuff:
            ShowBuffEffect(0, true);
            SetBuffSkillIcon(true);
            break;
        default: return;
        }
        activeBuff = item;
        buffElapsed = elapsed;
    }

    void EndBuff()
    {
        if (activeBuff == null)
            return;
        float p = ItemPercent(activeBuff);
        switch ((int)activeBuff.Type)
        {
        case FeverBuff: SetFever(false); break;
        case GuardBuff:
            maxHp = maxHp / ((100f + p) / 100f);
            hp = hp / ((100f + p) / 100f);
            GameState.SetDefenseMultiplier(1.0f);
            ShowBuffEffect(1, false);
            break;
        case SpeedBuff: moveSpeedScale = 1.0f; break;
        case SkillBuff:
            SetBuffSkillIcon(false);
            ShowBuffEffect(0, false);
            break;
        }
        activeBuff = null;
        buffElapsed = 0f;
    }

    public void ClearBuff() { EndBuff(); }

    public void SetBuff(TolvarItemDef.ItemData item, float elapsed)
    {
        activeBuff = item;
        buffElapsed = elapsed;
    }

    void UpdateBuff()
    {
        if (EffectRanOut(activeBuff, ref buffElapsed))
            EndBuff();
    }

    void SetBuffSkillIcon(bool on)
    {
        int index = FindActionForButton(4);
        if (index < 0 || playerHud == null)
            return;
        playerHud.SetSkillButton(4, on ? actions[index].readyIcon : actions[index].disabledIcon, "");
    }

    public void AddCurrency(int amount)
    {
        runRecord.currencyGained += amount;
        GameState.ChangeCurrency(CurrencyKind.First, amount);
        GameState.ShowBalances();
        if (SaveFlag() && amount != 0)
            GameState.SaveGame();
        if (hud != null)
            hud.ShowCurrencyGain(transform, amount);
    }

    public void AddSecondCurrency(int amount)
    {
        GameState.ChangeCurrency(CurrencyKind.Second, amount);
        GameState.ShowBalances();
        if (SaveFlag() && amount != 0)
            GameState.SaveGame();
    }

    // Equipment waits in the stage's loot until the stage ends; stacks go to the inventory at once.
    public void CollectDrop(TolvarItemDef.ItemData definition, ItemInfo dropped, ulong serial)
    {
        if (definition == null || definition.Usable)
            return;
        if (definition.StackLimit == 1)
        {
            var entry = new ItemInfo { ItemType = (uint)definition.Type, Count = 1, Field7 = 0, Equipped = false,
                                       Serial = serial };
            if (dropped != null && (definition.IsWeapon() || definition.IsArmor() || definition.IsAccessory()))
            {
                if (definition.IsWeapon())
                {
                    entry.Field9 = dropped.Field9;
                    entry.Field11 = dropped.Field11;
                }
                else if (definition.IsArmor())
                {
                    entry.Field9 = dropped.Field9;
                }
                entry.Options.AddRange(dropped.Options);
            }
            runRecord.loot.Add(entry);
            return;
        }
        int count = 1;
        ItemInfo stack = GameState.FindItem((uint)definition.Type);
        if (stack != null)
        {
            count = (int)stack.Count + 1;
            stack.Count = (uint)count;
            GameState.MarkDirty();
        }
        else
        {
            GameState.AddItem(new ItemInfo { ItemType = (uint)definition.Type, Count = 1, Field7 = 0,
                                             Equipped = false },
                              false);
        }
        if (SaveFlag())
            GameState.SaveGame();
        UpdatePotionSlot((int)definition.Type, count, false);
    }

    // A kill counts for the stage's result and for the item quests: every kill by its race, and an
    // elite's or else a boss's besides.
    public void RecordKill(int race, bool marked, bool special)
    {
        int count;
        runRecord.counts.TryGetValue(race, out count);
        runRecord.counts[race] = count + 1;
        ItemQuestTracker.conditionKind7.TargetId = race;
        ItemQuestTracker.UpdateProgress(ItemQuestTracker.conditionKind7);
        if (marked)
            ItemQuestTracker.UpdateProgress(ItemQuestTracker.conditionKind8);
        else if (special)
            ItemQuestTracker.UpdateProgress(ItemQuestTracker.conditionKind9);
    }
}
