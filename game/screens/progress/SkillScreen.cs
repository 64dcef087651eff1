using System;
using System.Collections.Generic;
using System.Globalization;
using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;

// The current character's skills on three tabs: a grid of active skill icons, one per level, a
// list of passive skill rows with a level gauge, and the skill slots; a shared info panel shows
// the selected level with a learn button for each of two currencies. Skill rows come from the
// skill table, the learned skills from the character's save through GameState.
public partial class SkillScreen : MonoBehaviour
{
    public const string MarkerName = "LearnMark";
    public const string FrameName = "Frame";
    public const string EffectName = "LearnEffect";
    public const string GaugeName = "Gauge";
    public const string SkillNameName = "Name";
    public const string CurrentLevelName = "Current";
    public const string NextLevelName = "Next";
    public const string EffectPath = "Effects/SkillLearnable";
    public const uint FirstPassiveId = 1000;
    public const uint NoPassive = 4294967295;
    const int PassiveLevels = 10;
    const string LevelPrefix = " Lv.";
    const string LevelSuffix = " ";
    const string LineSeparator = "\n";
    const string DetailPrefix = "";
    const string DetailSeparator = "\n";
    const string LevelSeparator = "\n";
    const string CaptionMarker = "[N]";
    const string LevelKey = "piece_level";
    const string NoLevel = "-";

    [Serializable]
    public class PassiveSkillRow
    {
        public UIButton button;
        // Signed: scene data holds no unsigned fields.
        public int skillId;
    }

    static SkillScreen current;
    public static GameObject learnEffectPrefab;

    [NonSerialized]
    public Dictionary<uint, UIButton> iconsByKey = new Dictionary<uint, UIButton>();
    public PassiveSkillRow[] passiveRows = new PassiveSkillRow[0];
    public SpriteText nameText;
    public SpriteText descriptionText;
    public SpriteText requirementText;
    public UIButton learnButton;
    public PriceLabel learnPriceLabel;
    public UIButton learnSecondButton;
    public PriceLabel learnSecondPriceLabel;
    public UIButton activeTabButton;
    public UIButton passiveTabButton;
    public UIButton slotTabButton;
    public GameObject activePage;
    public GameObject passivePage;
    public GameObject slotPage;
    public SpriteText passiveHeaderText1;
    public SpriteText passiveHeaderText2;
    public SpriteText passiveHeaderText3;
    public GameObject activeGrid;
    public GameObject passivePanel;
    public SkillSlotPanel slotPanel;
    public Material lockedMaterial;
    public Material learnedMaterial;
    public GameObject markerPrefab;
    [NonSerialized]
    public UIButton selectedControl;
    [NonSerialized]
    public List<GameObject> createdMarkers = new List<GameObject>();
    [NonSerialized]
    public Transform selectionFrame;
    [NonSerialized]
    public bool activeMode = true;
    public Vector3 activeMarkerOffset = new Vector3(-27, 24, -0.2f);
    public Vector3 passiveMarkerOffset = new Vector3(-46.8272705f, 37.7930793f, -0.2f);

    public static SkillScreen Current
    {
        get {
            return current;
        }
        set {
            current = value;
        }
    }

    static string Text(string key) { return GameState.GetText(key); }

    static void Write(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }

    static void SetCaption(UIButton button, string key)
    {
        if (button != null)
            button.Text = Text(key);
    }

    static void Show(GameObject part, bool shown)
    {
        if (part != null)
            part.SetActiveRecursively(shown);
    }

    static void Show(Component part, bool shown)
    {
        if (part != null)
            part.gameObject.SetActiveRecursively(shown);
    }

    void Start()
    {
        Current = this;
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        SetCaption(activeTabButton, "skill_active");
        SetCaption(passiveTabButton, "skill_passive");
        SetCaption(slotTabButton, "skill_equip");
        SetCaption(learnButton, "skill_learn");
        SetCaption(learnSecondButton, "skill_learn");
        // A passive row reads as its skill's name; its gauge tells the level.
        foreach (PassiveSkillRow row in passiveRows)
        {
            PassiveSkillLevel first = SkillTable.FindPassiveLevel(row.skillId, 1);
            if (first != null)
                SetCaption(row.button, first.NameKey);
        }
        GameFlowController flow = GameFlowController.Instance;
        GameFlowController.HideCharacter(null);
        if (flow != null)
        {
            flow.SwapInGameGroups(false);
            flow.SetMenuButtonsVisible(false);
            flow.SetFourthButtonVisible(false);
        }
        ClearInfo();
        selectedControl = null;
        ShowActiveTab();
        BuildActiveGrid();
        RefreshPassiveRows();
        ApplyLearnedSkills();
        if (flow != null)
        {
            flow.SetCurrencyLabelsVisible(true);
            flow.RefreshCurrency();
        }
        foreach (UIButton icon in iconsByKey.Values)
            icon.SetPointerHandler(OnActiveIconInput);
        foreach (PassiveSkillRow row in passiveRows)
            if (row.button != null)
                row.button.SetPointerHandler(OnPassiveRowInput);
        RefreshTabBadges();
        foreach (GameObject page in new[] { activePage, passivePage, slotPage })
            Show(FrameOf(page), false);
    }

    static Transform FrameOf(GameObject page) { return page == null ? null : page.transform.Find(FrameName); }

    void ClearInfo()
    {
        Write(nameText, "");
        Write(descriptionText, "");
        Write(requirementText, "");
    }

    public static uint MakeIconKey(uint skillId, uint level) { return skillId * 10 + level; }

    // A level's required character level allows it; a negative requirement always does.
    public static bool LevelAllows(SkillLevelBase row)
    {
        return row.RequiredLevel < 0 || row.RequiredLevel <= GameState.GetLevel();
    }

    static uint LearnedLevel(uint skillId)
    {
        SkillInfo learned = GameState.FindSkill(skillId);
        return learned == null ? 0 : learned.Level;
    }

    public void BuildActiveGrid()
    {
        iconsByKey.Clear();
        if (activeGrid == null)
            return;
        eRaceID race = GameState.GetCharacterKind();
        foreach (Transform child in activeGrid.transform)
        {
            var icon = child.GetComponent(typeof(UIButton)) as UIButton;
            uint key;
            if (icon == null || child.name.Length < 9 ||
                !uint.TryParse(child.name.Substring(0, 9), NumberStyles.None, CultureInfo.InvariantCulture, out key))
            {
                GameLog.LogError("A skill icon is not named by its nine-digit key: " + child.name);
                return;
            }
            uint id = key / 10, level = key % 10;
            ActiveSkillRank row = SkillTable.GetSkillData(race, (int)id, (int)level);
            icon.Payload = row;
            iconsByKey.Add(key, icon);
            // A row of ranks reads as its skill by the name its first rank carries.
            if (row != null && level == 1)
                Write(ChildText(icon, SkillNameName), Text(row.NameKey));
            SkillInfo learned = GameState.FindSkill(id);
            if (learned != null && level <= learned.Level)
            {
                icon.SetMaterial(learnedMaterial);
                continue;
            }
            icon.SetMaterial(lockedMaterial);
            uint next = learned == null ? 1 : learned.Level + 1;
            if (row != null && row.Level == next && LevelAllows(row))
                ShowLearnMarker(icon, true, true);
        }
    }

    public void RefreshPassiveRows()
    {
        foreach (PassiveSkillRow row in passiveRows)
        {
            uint level = LearnedLevel((uint)row.skillId);
            PassiveSkillLevel next = SkillTable.FindPassiveLevel((int)row.skillId, (int)level + 1);
            if (next != null && LevelAllows(next))
                ShowLearnMarker(row.button, false, false);
            ShowPassiveLevel(row.button, level);
        }
    }

    // A passive row's gauge, and its current and next level under the tab's headers.
    static void ShowPassiveLevel(UIButton rowButton, uint level)
    {
        Transform gauge = rowButton == null ? null : rowButton.transform.Find(GaugeName);
        var control = gauge == null ? null : gauge.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
        if (control != null)
            control.CutRight(Mathf.Clamp01(level / (float)PassiveLevels));
        Write(ChildText(rowButton, CurrentLevelName), Text(LevelKey) + level);
        Write(ChildText(rowButton, NextLevelName), level < PassiveLevels ? Text(LevelKey) + (level + 1) : NoLevel);
    }

    static SpriteText ChildText(Component owner, string name)
    {
        Transform child = owner == null ? null : owner.transform.Find(name);
        return child == null ? null : child.GetComponent(typeof(SpriteText)) as SpriteText;
    }

    public void ApplyLearnedSkills()
    {
        CharacterSave character = GameState.GetCurrentCharacter();
        if (character == null)
            return;
        eRaceID race = GameState.GetCharacterKind();
        foreach (SkillInfo skill in character.Skills)
        {
            SkillLevelBase row = skill.SkillId > FirstPassiveId
                                     ? (SkillLevelBase)SkillTable.GetPassiveLevel((int)skill.SkillId, (int)skill.Level)
                                     : SkillTable.GetSkillData(race, (int)skill.SkillId, (int)skill.Level);
            if (row != null)
                MarkLearned((uint)row.SkillId, skill.Level);
        }
    }

    public void MarkLearned(uint skillId, uint level)
    {
        if (skillId > FirstPassiveId)
        {
            UIButton row = FindPassiveControl(skillId);
            if (row != null)
                ShowPassiveLevel(row, level);
            return;
        }
        for (uint lv = 1; lv <= level; lv++)
        {
            UIButton icon;
            if (iconsByKey.TryGetValue(MakeIconKey(skillId, lv), out icon))
                icon.SetMaterial(learnedMaterial);
        }
    }

    public void ShowLearnMarker(UIButton icon, bool activeStyle, bool visible)
    {
        if (icon == null)
            return;
        Transform marker = icon.transform.Find(MarkerName);
        if (marker == null && markerPrefab != null)
        {
            var made = (GameObject)Object.Instantiate(markerPrefab);
            made.transform.parent = icon.transform;
            made.transform.localPosition =
                WithinControl(activeStyle ? activeMarkerOffset : passiveMarkerOffset, icon, made);
            made.transform.localRotation = Quaternion.identity;
            made.name = MarkerName;
            createdMarkers.Add(made);
            marker = made.transform;
        }
        Show(marker, visible);
        if (!activeStyle)
            return;
        icon.SetMaterial(learnedMaterial);
        if (icon.transform.Find(EffectName) != null)
            return;
        if (learnEffectPrefab == null)
            learnEffectPrefab = Resources.Load(EffectPath, typeof(GameObject)) as GameObject;
        if (learnEffectPrefab == null)
            return;
        var effect = (GameObject)Object.Instantiate(learnEffectPrefab);
        effect.transform.parent = icon.transform;
        effect.transform.localPosition = new Vector3(0, 0, -0.1f);
        effect.transform.localRotation = Quaternion.identity;
        effect.name = EffectName;
        // The UI camera draws the icon's layer.
        effect.layer = icon.gameObject.layer;
    }

    // The passive offset serves a wide row and a slot option's small icon alike: kept inside the
    // control it marks, a marker is never read as its neighbour's.
    static Vector3 WithinControl(Vector3 offset, UIButton control, GameObject marker)
    {
        var sprite = marker.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
        if (sprite == null)
            return offset;
        float across = Mathf.Max(0f, (control.width - sprite.width) / 2f),
              down = Mathf.Max(0f, (control.height - sprite.height) / 2f);
        return new Vector3(Mathf.Clamp(offset.x, -across, across), Mathf.Clamp(offset.y, -down, down), offset.z);
    }

    public void HideLearnMarker(UIButton icon)
    {
        if (icon == null)
            return;
        Transform marker = icon.transform.Find(MarkerName);
        if (marker != null)
        {
            createdMarkers.Remove(marker.gameObject);
            Destroy(marker.gameObject);
        }
        Transform effect = icon.transform.Find(EffectName);
        if (activeMode && effect != null)
            Destroy(effect.gameObject);
    }

    void ShowTabParts(bool passiveShown, bool activeShown, bool headers, bool learnButtons)
    {
        // The marker template is a part of the screen only to be copied: showing the screen shows it.
        Show(markerPrefab, false);
        Show(passivePanel, passiveShown);
        Show(activeGrid, activeShown);
        Show(passiveHeaderText1, headers);
        Show(passiveHeaderText2, headers);
        Show(passiveHeaderText3, headers);
        Show(learnButton, learnButtons);
        Show(learnSecondButton, learnButtons);
    }

    void ShowPage(GameObject shownPage)
    {
        foreach (GameObject page in new[] { activePage, passivePage, slotPage })
            if (page != null)
                page.active = page == shownPage;
        if (selectionFrame != null)
            selectionFrame.gameObject.SetActiveRecursively(false);
        selectionFrame = FrameOf(shownPage);
        Show(selectionFrame, false);
    }

    public void ShowActiveTab()
    {
        activeMode = true;
        ShowTabParts(false, true, false, true);
        Show(slotPanel, false);
        SetCaption(learnButton, "skill_learn");
        SetCaption(learnSecondButton, "skill_learn");
        SetLearnButtons(false, false);
        ClearInfo();
        ShowPage(activePage);
    }

    public void ShowPassiveTab()
    {
        activeMode = false;
        ShowTabParts(true, false, true, true);
        // Showing the panel switched the rows' markers on with it; refreshing leaves them hidden.
        RefreshPassiveRows();
        Show(slotPanel, false);
        Write(passiveHeaderText1, Text("skill_passive"));
        Write(passiveHeaderText2, Text("skill_current_level"));
        Write(passiveHeaderText3, Text("skill_next_level"));
        SetCaption(learnButton, "skill_learn");
        SetCaption(learnSecondButton, "skill_learn");
        SetLearnButtons(false, false);
        ClearInfo();
        ShowPage(passivePage);
    }

    public void ShowSlotTab()
    {
        if (slotPanel != null && slotPanel.gameObject.active)
            return;
        ShowTabParts(false, false, false, false);
        // The prices go with the learn buttons they stand under.
        Show(learnPriceLabel, false);
        Show(learnSecondPriceLabel, false);
        Show(slotPanel, true);
        ClearInfo();
        ShowPage(slotPage);
    }

    void PlaceFrame(UIButton on)
    {
        if (selectionFrame == null)
            return;
        selectionFrame.position = on.transform.position - Vector3.forward;
        selectionFrame.localRotation = Quaternion.identity;
        selectionFrame.gameObject.SetActiveRecursively(true);
    }

    public void OnActiveIconInput(ref POINTER_INFO pointer)
    {
        if (pointer.eventKind != (int)PointerEventKind.Click)
            return;
        var icon = pointer.capturedControl as UIButton;
        if (icon == null)
            return;
        selectedControl = icon;
        foreach (KeyValuePair<uint, UIButton> entry in iconsByKey)
            if (entry.Value == icon)
            {
                ShowSkillInfo(entry.Key / 10, entry.Key % 10);
                PlaceFrame(icon);
                return;
            }
    }

    public void OnPassiveRowInput(ref POINTER_INFO pointer)
    {
        if (pointer.eventKind != (int)PointerEventKind.Click)
            return;
        var row = pointer.capturedControl as UIButton;
        if (row == null)
            return;
        selectedControl = row;
        uint id = FindPassiveId(row);
        if (id == NoPassive)
            return;
        row.Payload = ShowSkillInfo(id, LearnedLevel(id));
        PlaceFrame(row);
    }

    public uint FindPassiveId(UIButton button)
    {
        foreach (PassiveSkillRow row in passiveRows)
            if (row.button == button)
                return (uint)row.skillId;
        return NoPassive;
    }

    public UIButton FindPassiveControl(uint skillId)
    {
        foreach (PassiveSkillRow row in passiveRows)
            if ((uint)row.skillId == skillId)
                return row.button;
        return null;
    }

    // The level a purchase would buy, or null; fills the info panel and the learn buttons.
    public SkillLevelBase ShowSkillInfo(uint skillId, uint level)
    {
        ClearInfo();
        SkillLevelBase offered;
        if (!activeMode)
        {
            PassiveSkillLevel first = SkillTable.GetPassiveLevel((int)skillId, 1);
            if (first != null)
                Write(nameText, Text(first.NameKey));
            PassiveSkillLevel shown = level > 0 ? SkillTable.GetPassiveLevel((int)skillId, (int)level) : null;
            PassiveSkillLevel next = SkillTable.FindPassiveLevel((int)skillId, (int)level + 1);
            string description = "", detail = null;
            if (shown != null)
            {
                description = Text("skill_current_level") + LineSeparator + DescribePassiveLevel(shown);
                detail = Text(shown.DescriptionKey + SkillTable.PassiveNoteSuffix);
            }
            if (next != null)
            {
                if (shown != null)
                    description += LevelSeparator;
                description += Text("skill_next_level") + LineSeparator + DescribePassiveLevel(next);
                if (detail == null)
                    detail = Text(next.DescriptionKey + SkillTable.PassiveNoteSuffix);
                Write(requirementText, Text("item_required_level") + LineSeparator + next.RequiredLevel);
            }
            Write(descriptionText, DetailPrefix + (detail ?? "") + DetailSeparator + description);
            offered = next;
        }
        else
        {
            ActiveSkillRank row = SkillTable.GetSkillData(GameState.GetCharacterKind(), (int)skillId, (int)level);
            if (row == null)
                return null;
            Write(nameText, Text(row.NameKey) + LevelPrefix + row.Level);
            Write(descriptionText, Text(row.DescriptionKey));
            // A level learned, with whichever currency, waits for no character level any more.
            if (LearnedLevel(skillId) < level)
                Write(requirementText, Text("item_required_level") + LineSeparator + row.RequiredLevel);
            offered = row;
        }
        return OfferLearning(offered);
    }

    SkillLevelBase OfferLearning(SkillLevelBase row)
    {
        if (row == null)
        {
            SetLearnButtons(false, false);
            Show(learnPriceLabel, false);
            Show(learnSecondPriceLabel, false);
            return null;
        }
        uint learned = LearnedLevel((uint)row.SkillId);
        bool first = false, second = false;
        if (row.Level == learned + 1)
        {
            first = LevelAllows(row);
            second = true;
        }
        if (first && row.Price == 0)
            first = false;
        Show(learnPriceLabel, true);
        Show(learnSecondPriceLabel, true);
        if (learnPriceLabel != null)
            learnPriceLabel.SetFirstCurrency((uint)row.Price);
        if (learnSecondPriceLabel != null)
            learnSecondPriceLabel.SetSecondCurrency((uint)row.SecondPrice);
        SetLearnButtons(first, second);
        return row;
    }

    // The learn buttons stand only while one of them buys the level on show: two alike, neither
    // with its price, tell the player nothing.
    public void SetLearnButtons(bool first, bool second)
    {
        Show(learnButton, first || second);
        Show(learnSecondButton, first || second);
        if (learnButton != null)
            learnButton.SetButtonState(first ? 0 : 3);
        if (!first)
            Show(learnPriceLabel, false);
        if (learnSecondButton != null)
            learnSecondButton.SetButtonState(second ? 0 : 3);
        if (!second)
            Show(learnSecondPriceLabel, false);
    }

    public static string DescribePassiveLevel(SkillLevelBase level)
    {
        var row = level as PassiveSkillLevel;
        if (row == null)
            return "";
        string prefix = Text(LevelKey) + row.Level + LevelSuffix;
        string format = Text(row.DescriptionKey + SkillTable.PassiveDescriptionSuffix);
        return prefix + PassiveValues(row, format);
    }

    static string PassiveValues(PassiveSkillLevel row, string format)
    {
        switch (row.SkillId)
        {
        case 1001: return string.Format(format, row.Bonus1001, row.Bonus1001Factor);
        case 1002: return string.Format(format, Tenths(row.Bonus1002));
        case 1003: return string.Format(format, Tenths(row.Bonus1003));
        case 1004: return string.Format(format, row.Bonus1004);
        case 1005: return string.Format(format, row.Bonus1005);
        case 1006: return string.Format(format, Tenths(row.Bonus1006));
        case 1007:
            return string.Format(format, (row.Bonus1007 / 100.0f).ToString("0.##", CultureInfo.InvariantCulture));
        case 1008: return string.Format(format, Tenths(row.Bonus1008));
        case 1009: return string.Format(format, Tenths(row.Bonus1009));
        case 1010: return string.Format(format, Tenths(row.Bonus1010));
        case 1011: return string.Format(format, Tenths(row.Bonus1011));
        case 1012: return string.Format(format, Tenths(row.Bonus1012));
        default: return "";
        }
    }

    static string Tenths(int value) { return (value / 10.0f).ToString("0.#", CultureInfo.InvariantCulture); }

    // Closing the screen takes away what it put on the shared screen.
    void OnPanelClosing() { CloseScreen(); }

    public void CloseScreen()
    {
        if (!gameObject.active)
            return;
        foreach (UIButton icon in iconsByKey.Values)
            if (icon.Text != null)
                icon.Text = icon.Text.Replace(CaptionMarker, "");
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
        {
            flow.SetCurrencyLabelsVisible(false);
            flow.SetMenuButtonsVisible(true);
        }
        foreach (GameObject marker in createdMarkers)
            if (marker != null)
            {
                marker.transform.parent = null;
                Destroy(marker);
            }
        createdMarkers.Clear();
    }
}
