using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using VarurIzorov;

// The panel of the three character slots: each slot's name and level or its create button, the
// looked-at character in the world with two pages of its fighting values, deleting after a
// question, and the start button that keeps the choice. Leaving without starting puts back the
// character that was current when the panel opened.
public class CharacterSelectScreen : MonoBehaviour
{
    public const string CreateChild = "Create";
    public const string DeleteChild = "Delete";
    public const string InfoChild = "Info";
    const int NormalState = 0;
    const int ActiveState = 2;
    const float BlinkSeconds = 0.3f;
    const string TitleKey = "char_list_title";
    const string StartKey = "btn_ok";
    const string LevelKey = "label_level";
    const string NoticeKey = "dlg_notice";
    const string DeleteQuestionKey = "char_ask_delete";
    const string YesKey = "btn_yes";
    const string NoKey = "btn_no";
    const string PageOneLeftKey = "item_attack";
    const string PageOneRightKey = "Weapon";
    const string PageTwoLeftKey = "item_defence";
    const string PageTwoRightKey = "result_bonus";
    const string NoEffectKey = "weapon_no_effect";
    const string Separator = " ";
    const string EntryFormat = "{0}";
    const string ColumnFormat = "{0}\n{1}\n{2}\n{3}";
    const string Fixed = "0.0";
    const string EffectOpen = "[";
    const string EffectClose = "]";
    const string NoValue = "-";
    const string Percent = "%";
    // Fire, frost, lightning, and none.
    static readonly Color[] EffectColours = { Color.red, Color.cyan, Color.yellow, Color.grey };
    static readonly string[] EffectNameKeys = { "option_weapon_10", "option_weapon_11", "option_weapon_12" };
    static readonly string[] PageOneLeftNames = { "option_0", "option_1", "item_attack", "item_defence" };
    static readonly string[] PageOneRightNames = { "option_3", "option_4", "item_attack_speed" };
    static readonly string[] PageTwoLeftNames = { "option_6", "option_10", "option_11", "option_12" };
    static readonly string[] PageTwoRightNames = { "option_9", "option_8", "option_7", "option_5" };

    static CharacterSelectScreen instance;

    public List<UIButton> slotEntries = new List<UIButton>();
    public SpriteText leftNamesLabel;
    public SpriteText leftValuesLabel;
    public SpriteText rightNamesLabel;
    public SpriteText rightValuesLabel;
    public SpriteText leftCaptionLabel;
    public SpriteText rightCaptionLabel;
    public UIButton titleControl;
    public UIButton startButton;
    public SpriteText nameLabel;
    public SpriteText classLabel;
    uint slot;
    uint initialSlot;
    bool creating;
    bool confirmed;
    bool firstPage = true;

    public static CharacterSelectScreen Instance
    {
        get {
            if (instance == null)
            {
                instance = FindObjectOfType(typeof(CharacterSelectScreen)) as CharacterSelectScreen;
                if (instance == null)
                {
                    new GameObject(typeof(CharacterSelectScreen).Name).AddComponent(typeof(CharacterSelectScreen));
                    instance = FindObjectOfType(typeof(CharacterSelectScreen)) as CharacterSelectScreen;
                }
            }
            return instance;
        }
    }

    public uint selectedSlot
    {
        get {
            return slot;
        }
        set {
            slot = value;
        }
    }

    public uint InitialSlot
    {
        get {
            return initialSlot;
        }
    }
    public bool FirstPage
    {
        get {
            return firstPage;
        }
    }

    void Awake() { instance = this; }

    void Start()
    {
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        GameLog.Log("Character selection shows");
        firstPage = true;
        titleControl.Text = GameState.GetText(TitleKey);
        startButton.Text = GameState.GetText(StartKey);
        creating = confirmed = false;
        slot = GameState.GetCurrentCharacter() != null ? GameState.GetCurrentCharacterId() : 0;
        initialSlot = slot;
        RefreshSlots();
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.SwapInGameGroups(true);
        HideMenuButtons();
        GameFlowController.ResetCharacterPose();
        uint k = 1;
        foreach (UIButton entry in slotEntries)
        {
            foreach (string name in new[] { CreateChild, DeleteChild })
            {
                UIButton button = Child<UIButton>(entry, name);
                if (button == null)
                    continue;
                button.Payload = k;
                button.SetPointerHandler(OnSlotControlInput);
            }
            ++k;
        }
        if (GameState.GetProgressCounter() == 0)
        {
            if (flow != null)
                flow.SetBackButtonVisible(false);
            StartCoroutine("HintRoutine");
        }
    }

    void OnDestroy()
    {
        // The engine deactivates an object before destroying it and tells only objects that were
        // active, so a panel held hidden under the creation panel never gets here.
        if (instance == this)
            instance = null;
        ShowSlotMarks(false);
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.SetMenuButtonsVisible(true);
    }

    // The flow tells a closing panel before the panel under it shows again and reads the current
    // character, while the destruction waits for the frame's end: the character put back any later
    // would play under the other one's name.
    void OnPanelClosing()
    {
        if (!creating && !confirmed && initialSlot > 0)
            SelectSlot(initialSlot);
    }

    // Back from a creation, given up or done: the slots are read again and the chosen character
    // stands in view once more.
    void OnEnable()
    {
        if (!creating)
            return;
        creating = false;
        // The creation panel's closing showed the menu's row again.
        HideMenuButtons();
        RefreshSlots();
        uint current = GameState.GetCurrentCharacter() != null ? GameState.GetCurrentCharacterId() : 0;
        slot = 0;
        if (current > 0)
            SelectSlot(current);
    }

    static void HideMenuButtons()
    {
        GameFlowController flow = GameFlowController.Instance;
        if (flow == null)
            return;
        flow.SetMenuButtonsVisible(false);
        flow.SetFourthButtonVisible(false);
    }

    static T Child<T>(UIButton entry, string name)
        where T : Component
    {
        Transform child = entry.transform.Find(name);
        return child == null ? null : (T)child.GetComponent(typeof(T));
    }

    public void OnSlotOneButton() { OnSlotButton(1); }
    public void OnSlotTwoButton() { OnSlotButton(2); }
    public void OnSlotThreeButton() { OnSlotButton(3); }

    void OnSlotButton(uint pressed)
    {
        GameLog.Log("Character slot " + pressed + " pressed");
        SelectSlot(pressed);
    }

    public void RefreshSlot(uint number)
    {
        if (number == 0 || number > slotEntries.Count)
            return;
        UIButton entry = slotEntries[(int)number - 1];
        SpriteText info = Child<SpriteText>(entry, InfoChild);
        UIButton create = Child<UIButton>(entry, CreateChild);
        UIButton delete = Child<UIButton>(entry, DeleteChild);
        qirn.Game.CharacterSave character = GameState.FindCharacter(number);
        entry.Text = character == null ? "" : string.Format(EntryFormat, character.Name);
        if (info != null)
            info.Text = character == null ? "" : GameState.GetText(LevelKey) + Separator + character.Level;
        if (create != null)
            create.gameObject.SetActiveRecursively(character == null);
        if (delete != null)
            delete.gameObject.SetActiveRecursively(character != null);
    }

    public void RefreshSlots()
    {
        for (uint k = 1; k <= 3; ++k)
            RefreshSlot(k);
        ShowStats();
        ShowSlotMarks(true);
    }

    public void ShowSlotMarks(bool on)
    {
        uint k = 1;
        foreach (UIButton entry in slotEntries)
        {
            // The panel's own entries go first when the scene is torn down.
            Transform t = entry == null ? null : entry.transform;
            for (int i = 0; t != null && i < t.childCount; ++i)
                if (t.GetChild(i).name == CharacterCreateScreen.SelectionMark)
                {
                    t.GetChild(i).gameObject.SetActiveRecursively(on && k == slot);
                    break;
                }
            ++k;
        }
    }

    public void SelectSlot(uint chosen)
    {
        if (chosen == slot)
            return;
        slot = chosen;
        qirn.Game.CharacterSave character = GameState.FindCharacter(chosen);
        if (character == null)
        {
            OpenCreation();
            return;
        }
        GameFlowController.RemoveLocalCharacter();
        GameState.SelectCharacter(chosen);
        GameFlowController.SpawnLocalCharacter((int)character.Kind);
        GameFlowController.ResetCharacterPose();
        ShowStats();
        ShowSlotMarks(true);
    }

    // The creation panel makes its character in the slot looked at here.
    void OpenCreation()
    {
        creating = true;
        GameFlowController flow = GameFlowController.Instance;
        if (flow == null)
            return;
        flow.SwitchPanel(GameFlowController.CharacterScreenPanel, true);
        CharacterCreateScreen creation =
            flow.Current == null ? null : FlowLinks.Find<CharacterCreateScreen>(flow.Current.Instance);
        if (creation != null)
            creation.slot = slot;
    }

    public void OnSlotControlInput(ref POINTER_INFO pointer)
    {
        if (pointer.eventKind != (int)PointerEventKind.Click)
            return;
        var button = pointer.capturedControl as UIButton;
        if (button == null || !(button.Payload is uint))
            return;
        slot = (uint)button.Payload;
        if (GameState.FindCharacter(slot) != null)
            ShowDeleteConfirm();
        else
            OpenCreation();
    }

    public void ShowDeleteConfirm()
    {
        Camera camera = KitUIManagerLink.FirstUICamera;
        ModalDialogController dialog = UIRootController.ShowOverlay(camera == null ? null : camera.transform, 2.0f);
        if (dialog == null)
            return;
        dialog.titleControl.Text = GameState.GetText(NoticeKey);
        dialog.messageText.Text = GameState.GetText(DeleteQuestionKey);
        dialog.firstButton.Text = GameState.GetText(YesKey);
        dialog.secondButton.Text = GameState.GetText(NoKey);
        dialog.onFirstButton = OnDeleteConfirmed;
        dialog.SetModal(true);
    }

    public void OnDeleteConfirmed(ModalDialogController dialog)
    {
        GameState.DeleteCharacter(slot);
        if (slot == initialSlot)
            initialSlot = 0;
        GameFlowController flow = GameFlowController.Instance;
        bool any = flow != null ? flow.SelectFirstCharacter() : GameState.GetCurrentCharacter() != null;
        if (!any)
        {
            GameFlowController.RemoveLocalCharacter();
            slot = initialSlot = 0;
        }
        slot = GameState.GetCurrentCharacter() != null ? GameState.GetCurrentCharacterId() : 0;
        GameState.SetLastCharacterId(slot);
        GameState.SaveGame();
        GameFlowController.RemoveLocalCharacter();
        if (slot > 0)
        {
            GameFlowController.SpawnLocalCharacter((int)GameState.GetCharacterKind());
            GameFlowController.ResetCharacterPose();
        }
        RefreshSlots();
    }

    public void OnPageButton()
    {
        firstPage = !firstPage;
        ShowStats();
    }

    public void OnStartButton()
    {
        GameLog.Log("Character slot " + slot + " started");
        StopCoroutine("HintRoutine");
        if (slot != initialSlot)
            GameState.SetLastCharacterId(slot);
        confirmed = true;
        if (GameState.GetProgressCounter() == 0)
            GameState.IncrementProgressCounter();
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.GoBack();
    }

    static string Number(float value) { return value.ToString(Fixed, CultureInfo.InvariantCulture); }

    static string Column(params object[] values)
    {
        return string.Format(CultureInfo.InvariantCulture, ColumnFormat, values);
    }

    static string[] Texts(string[] keys) { return System.Array.ConvertAll(keys, GameState.GetText); }

    public void ShowStats()
    {
        qirn.Game.CharacterSave character = GameState.FindCharacter(slot);
        if (character == null)
        {
            foreach (SpriteText label in new[] { nameLabel, classLabel, leftNamesLabel, leftValuesLabel,
                                                 rightNamesLabel, rightValuesLabel })
                label.Text = "";
            return;
        }
        nameLabel.Text = character.Name;
        classLabel.Text = GameState.GetEnumText((TolvarRaceContext.eRaceID)character.Kind) + Separator +
                          GameState.GetText(LevelKey) + Separator + character.Level;
        if (firstPage)
            ShowFirstPage();
        else
            ShowSecondPage();
    }

    void ShowFirstPage()
    {
        leftCaptionLabel.Text = GameState.GetText(PageOneLeftKey);
        rightCaptionLabel.Text = GameState.GetText(PageOneRightKey);
        leftNamesLabel.Text = Column(Texts(PageOneLeftNames));
        // Attack and its speed read as the bag's stat panel has them.
        leftValuesLabel.Text = Column((uint)GameState.GetMaxHealth(), (uint)GameState.GetMaxEnergy(),
                                      Number(GameState.GetAverageAttack()), Number(GameState.GetEffectiveDefense()));
        WeaponElementEffect[] effects = { GameState.GetWeaponElement1(), GameState.GetWeaponElement2(),
                                          GameState.GetWeaponElement3() };
        int first = System.Array.FindIndex(effects, e => e != null);
        string effectName = SpriteText.ColorTag(EffectColours[first < 0 ? 3 : first]) + EffectOpen +
                            GameState.GetText(first < 0 ? NoEffectKey : EffectNameKeys[first]) + EffectClose +
                            SpriteText.ColorTag(Color.white);
        // A row's value is never left blank: a weapon without an effect shows a dash beside its name.
        string effectValue = first < 0 ? NoValue : Number(effects[first].ratio * 100) + Percent;
        string[] names = Texts(PageOneRightNames);
        rightNamesLabel.Text = Column(names[0], names[1], names[2], effectName);
        rightValuesLabel.Text =
            Column(Number(GameState.GetCriticalChance()), Number(GameState.GetCriticalMultiplier() * 100),
                   ShopScreen.WornWeaponSpeedText(), effectValue);
    }

    void ShowSecondPage()
    {
        leftCaptionLabel.Text = GameState.GetText(PageTwoLeftKey);
        rightCaptionLabel.Text = GameState.GetText(PageTwoRightKey);
        leftNamesLabel.Text = Column(Texts(PageTwoLeftNames));
        leftValuesLabel.Text = Column(Number(GameState.GetDodgeChance()), GameState.GetElementResist1(),
                                      GameState.GetElementResist2(), GameState.GetElementResist3());
        // The energy refill reads the local character's own rate; without one its row is left out,
        // as a name without its value reads as a heading of nothing.
        string[] names = Texts(PageTwoRightNames);
        string regen = FlowLinks.EnergyRegenBase == null
                           ? ""
                           : Number(FlowLinks.EnergyRegenBase() + GameState.GetEnergyRegenBonus());
        if (regen.Length == 0)
            names[3] = "";
        rightNamesLabel.Text = Column(names);
        rightValuesLabel.Text = Column(Number(GameState.GetDropBonus()), Number(GameState.GetGoldMultiplier()),
                                       GameState.GetExpBonus(), regen);
    }

    IEnumerator HintRoutine()
    {
        while (true)
        {
            startButton.SetButtonState(ActiveState);
            yield return new WaitForSeconds(BlinkSeconds);
            startButton.SetButtonState(NormalState);
            yield return new WaitForSeconds(BlinkSeconds);
        }
    }
}
