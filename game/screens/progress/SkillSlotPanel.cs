using System;
using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// The skill screen's slot tab: per slot the learned alternatives as options and the slot's icon
// with the equipped skill's look; an option shows its name and description and the equip button
// puts it into its slot, changing only the equipped flags in the save. It consumes the slot
// notices the skill screen leaves for new alternatives.
public class SkillSlotPanel : MonoBehaviour
{
    public UIButton equipButton;
    public SpriteText nameText;
    public SpriteText descriptionText;
    public SkillSlotGroup[] groups = new SkillSlotGroup[0];
    [NonSerialized]
    public UIButton selectedOption;
    [NonSerialized]
    public Transform selectionFrame;

    const string LevelPrefix = " Lv.";
    public const string EquippedFormat = "Skill {0} set on skill button {1}";

    static void Write(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }

    static void SetState(UIButton button, int state)
    {
        if (button != null)
            button.SetButtonState(state);
    }

    void Start()
    {
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        if (equipButton != null)
            equipButton.Text = GameState.GetText("btn_equip");
        Write(nameText, "");
        Write(descriptionText, "");
        eRaceID race = GameState.GetCharacterKind();
        CharacterSave character = GameState.GetCurrentCharacter();
        foreach (SkillSlotGroup group in groups)
        {
            SkillSlotOption equipped = null;
            foreach (SkillSlotOption option in group.options)
            {
                option.Reset(group);
                if (option.button == null)
                    continue;
                option.button.Payload = option;
                if (option.skillId == -1)
                    continue;
                option.definition = ActionDataManager.Instance.GetAction(race, option.skillId);
                if (option.definition != null)
                    ReadOption(option, character, race, ref equipped);
                option.button.SetPointerHandler(OnOptionInput);
            }
            if (group.slotIcon == null)
                continue;
            group.slotIcon.Payload = equipped;
            if (equipped != null)
                ShowInSlot(group.slotIcon, equipped);
            else
                group.slotIcon.gameObject.SetActiveRecursively(false);
        }
        selectedOption = null;
        SetState(equipButton, 3);
        selectionFrame = transform.parent == null ? null : transform.parent.Find(SkillScreen.FrameName);
    }

    static void ReadOption(SkillSlotOption option, CharacterSave character, eRaceID race, ref SkillSlotOption equipped)
    {
        option.learned = GameState.FindSkill((uint)option.skillId);
        uint level = 0;
        if (option.learned == null)
            option.button.gameObject.SetActiveRecursively(false);
        else
        {
            level = option.learned.Level;
            // One equipped option a slot: a second flag in the save is dropped here.
            if (option.learned.Field3)
            {
                if (equipped == null)
                    equipped = option;
                else
                    option.learned.Field3 = false;
            }
            option.button.gameObject.SetActiveRecursively(true);
            SkillScreen screen = SkillScreen.Current;
            if (character != null && character.NewSkills.Contains((uint)option.skillId) && screen != null)
                screen.ShowLearnMarker(option.button, false, true);
        }
        option.row = level == 0 ? null : SkillTable.GetSkillData(race, option.skillId, (int)level);
    }

    static void ShowInSlot(UIButton icon, SkillSlotOption option)
    {
        Renderer look = option.button.renderer;
        if (look != null)
            icon.SetMaterial(look.sharedMaterial);
        icon.gameObject.SetActiveRecursively(true);
    }

    public void OnOptionInput(ref POINTER_INFO pointer)
    {
        if (pointer.eventKind != (int)PointerEventKind.Click)
            return;
        selectedOption = pointer.capturedControl as UIButton;
        ShowOptionInfo();
        if (selectionFrame == null || selectedOption == null)
            return;
        selectionFrame.position = selectedOption.transform.position - Vector3.forward;
        selectionFrame.localRotation = Quaternion.identity;
        selectionFrame.gameObject.SetActiveRecursively(true);
    }

    public void ShowOptionInfo()
    {
        var option = selectedOption == null ? null : selectedOption.Payload as SkillSlotOption;
        if (option == null)
            return;
        if (option.definition == null || option.learned == null || option.row == null)
        {
            SetState(equipButton, 3);
            Write(nameText, "");
            Write(descriptionText, "");
            return;
        }
        SetState(equipButton, option.learned.Field3 ? 3 : 0);
        Write(nameText, GameState.GetText(option.row.NameKey) + LevelPrefix + option.row.Level);
        Write(descriptionText, GameState.GetText(option.row.DescriptionKey));
        CharacterSave character = GameState.GetCurrentCharacter();
        if (character == null || !character.NewSkills.Remove((uint)option.skillId))
            return;
        GameState.MarkDirty();
        SkillScreen screen = SkillScreen.Current;
        if (screen == null)
            return;
        screen.HideLearnMarker(selectedOption);
        screen.RefreshTabBadges();
    }

    public void OnEquip()
    {
        var option = selectedOption == null ? null : selectedOption.Payload as SkillSlotOption;
        if (option == null || option.row == null)
            return;
        UIButton icon = option.group.slotIcon;
        if (icon != null)
        {
            ShowInSlot(icon, option);
            var before = icon.Payload as SkillSlotOption;
            if (before != null && before.learned != null)
                before.learned.Field3 = false;
            icon.Payload = option;
        }
        option.learned.Field3 = true;
        GameState.MarkDirty();
        GameState.SaveGame();
        GameLog.Log(string.Format(EquippedFormat, option.skillId, option.group.slotNumber));
        SetState(equipButton, 3);
    }

    // Leaving the slot tab; the panel object's deactivation runs it.
    void OnDisable() { ClearNotices(); }

    public void ClearNotices()
    {
        if (selectionFrame != null)
            selectionFrame.gameObject.SetActiveRecursively(false);
        CharacterSave character = GameState.GetCurrentCharacter();
        if (character == null || character.NewSkills.Count == 0)
            return;
        character.NewSkills.Clear();
        GameState.MarkDirty();
        GameState.SaveGame();
        SkillScreen screen = SkillScreen.Current;
        if (screen != null)
            screen.RefreshTabBadges();
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
        {
            flow.SetMenuButtonsVisible(false);
            flow.SetMenuButtonsVisible(true);
        }
    }
}
