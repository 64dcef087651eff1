using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// Learning on the skill screen: the selected level bought with one of the two currencies, the
// purchase queued for the game server, the slot notice of a new alternative skill, the tabs'
// badges, and the notice query the home screen asks.
public partial class SkillScreen
{
    public const string LearnedFormat = "Skill {0} learned to level {1} with the {2} currency";

    public void OnLearnWithCurrency() { LearnSelected(false); }
    public void OnLearnWithSecondCurrency() { LearnSelected(true); }

    public void LearnSelected(bool paySecond)
    {
        var row = selectedControl == null ? null : selectedControl.Payload as SkillLevelBase;
        if (row == null)
            return;
        uint id = (uint)row.SkillId, level = (uint)row.Level;
        if (level > 1 && LearnedLevel(id) != level - 1)
        {
            Write(nameText, Text("skill_next_level"));
            return;
        }
        if (!paySecond)
        {
            if (row.Price == 0)
                return;
            if (!LevelAllows(row))
            {
                Write(nameText, string.Format(Text("skill_required_level"), row.RequiredLevel));
                return;
            }
            if (!GameState.SpendCurrency(CurrencyKind.First, (uint)Mathf.Max(0, row.Price)))
            {
                ShowShortage("msg_need_gold");
                return;
            }
            StatInfo stats = GameState.GetStatBlock();
            stats.SkillSpend = (uint)((int)stats.SkillSpend + row.Price);
            GameState.MarkDirty();
        }
        else
        {
            if (!GameState.SpendCurrency(CurrencyKind.Second, (uint)Mathf.Max(0, row.SecondPrice)))
            {
                ShowShortage("msg_need_gems");
                return;
            }
        }
        GameState.LearnSkill(id, level);
        GameLog.Log(string.Format(LearnedFormat, id, level, paySecond ? "second" : "first"));
        GameState.AddSkillRecord(id, level, paySecond);
        selectedControl.Payload = ShowSkillInfo(id, level);
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.RefreshCurrency();
        MarkLearned(id, level);
        if (activeMode && level == 1)
            NoteSlotAlternative(row as ActiveSkillRank);
        GameState.SaveGame();
        RefreshTabBadges();
        if (activeMode)
            AfterActiveLearning(id, level);
        else
            AfterPassiveLearning(paySecond);
    }

    void AfterActiveLearning(uint id, uint level)
    {
        HideLearnMarker(selectedControl);
        SetLearnButtons(false, false);
        UIButton next;
        if (!iconsByKey.TryGetValue(MakeIconKey(id, level + 1), out next))
            return;
        var nextRow = next.Payload as ActiveSkillRank;
        if (nextRow != null && LevelAllows(nextRow))
            ShowLearnMarker(next, true, true);
    }

    void AfterPassiveLearning(bool paidSecond)
    {
        var next = selectedControl.Payload as SkillLevelBase;
        if (next != null && LevelAllows(next))
            return;
        HideLearnMarker(selectedControl);
        SetLearnButtons(false, next != null && paidSecond);
    }

    static void ShowShortage(string messageKey)
    {
        ModalDialogController dialog = UIRootController.ShowOverlay(null, 2.0f);
        if (dialog == null)
            return;
        dialog.titleControl.Text = Text("dlg_notice");
        dialog.messageText.Text = Text(messageKey);
        dialog.firstButton.Text = Text("btn_ok");
        dialog.buttonFlags = ModalDialogController.FirstButtonFlag;
        dialog.SetModal(true);
    }

    public void NoteSlotAlternative(ActiveSkillRank row)
    {
        if (row == null)
            return;
        foreach (UIButton icon in iconsByKey.Values)
        {
            var other = icon.Payload as ActiveSkillRank;
            if (other == null || other.SkillId == row.SkillId || other.Button != row.Button ||
                GameState.FindSkill((uint)other.SkillId) == null)
                continue;
            GameState.GetCurrentCharacter().NewSkills.Add((uint)row.SkillId);
            GameState.MarkDirty();
            return;
        }
    }

    static void ShowBadge(UIButton tab, bool shown)
    {
        Transform badge = tab == null ? null : tab.transform.Find(MarkerName);
        if (badge != null)
            badge.gameObject.SetActiveRecursively(shown);
    }

    static bool HasSlotNotices()
    {
        CharacterSave character = GameState.GetCurrentCharacter();
        return character != null && character.NewSkills.Count > 0;
    }

    public void RefreshTabBadges()
    {
        bool active = CanLearnActiveSkill(), passive = CanLearnPassiveSkill(), slots = HasSlotNotices();
        ShowBadge(activeTabButton, active);
        ShowBadge(passiveTabButton, passive);
        ShowBadge(slotTabButton, slots);
        GameState.SetSkillNotice(active || passive || slots);
    }

    // The race's skills are the entries of its action data.
    public static bool CanLearnActiveSkill()
    {
        eRaceID race = GameState.GetCharacterKind();
        ActionData[] skills = ActionDataManager.Instance.GetActions(race);
        if (skills == null)
            return false;
        for (int id = 0; id < skills.Length; id++)
        {
            if (skills[id] == null)
                continue;
            ActiveSkillRank next = SkillTable.FindSkillData(race, id, (int)LearnedLevel((uint)id) + 1);
            if (next != null && LevelAllows(next))
                return true;
        }
        return false;
    }

    public static bool CanLearnPassiveSkill()
    {
        foreach (PassiveSkillLevel row in SkillTable.GetPassiveLevels())
            if (row.Level == LearnedLevel((uint)row.SkillId) + 1 && LevelAllows(row))
                return true;
        return false;
    }

    public static bool HasSkillNotice() { return CanLearnActiveSkill() || CanLearnPassiveSkill() || HasSlotNotices(); }

    // Coming back to the game while the screen is open sends what the purchases queued.
    void OnApplicationPause(bool paused)
    {
        if (!paused)
            FlushPendingRecords();
    }

    public void FlushPendingRecords()
    {
        if (!gameObject.active || GameState.GetRecordList().Count == 0)
            return;
        GameLog.Log("The skill screen sends its pending records");
        ServerSession session = ServerSession.Instance;
        if (session != null)
            session.StopPendingCoroutines();
    }
}
