using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// The panel that creates a character in the slot the selection screen chose: a kind, its model on
// the stand, a name checked by weight, then the record in the save, selected and saved, and the
// world's character rebuilt from it. Only the first kind can be created.
public class CharacterCreateScreen : MonoBehaviour
{
    public enum CharacterKind
    {
        kind_none = 0,
        R_Warrior = 1,
        R_Ranger = 2,
    }

    public const string SelectionMark = "Selected";
    public const int MinimumWeight = 4;
    public const int MaximumWeight = 10;
    const int NormalState = 0;
    const int ActiveState = 2;
    const float BlinkSeconds = 0.3f;
    const string TitleKey = "char_create_title";
    const string NoticeKey = "dlg_notice";
    const string ConfirmKey = "btn_ok";
    const string CreateKey = "btn_create";
    const string NextKey = "btn_ok";
    // Not the menu's "Back" beside it: this one closes the name entry, that one leaves the screen.
    const string CancelKey = "btn_cancel";
    const string InvalidKey = "char_name_invalid";
    // The empty field's hint and the notice of a name too light or too heavy: both filled with the
    // weights the check allows, so that neither tells a rule a refused name meets.
    const string HintKey = "char_name_hint";
    const string RuleKey = "char_name_rule";
    const string KindOneKey = "char_class_intro";
    const string KindTwoHeadingKey = "R_Ranger";
    const string KindTwoNoteKey = "coming_soon";
    const string Separator = "\n";

    public Transform namePanel;
    public UITextField nameField;
    public UIButton descriptionControl;
    public UIButton kindOneButton;
    public UIButton kindTwoButton;
    public UIButton nextButton;
    public SpriteText titleLabel;
    public UIButton createButton;
    public List<UIButton> kindButtons = new List<UIButton>();
    public Transform kindOneModel;
    public int selectedKind;
    // The save slot the character goes to, set by the selection screen that opens the panel.
    public uint slot = 1;
    ModalDialogController notice;

    void Awake()
    {
        kindButtons.Add(kindOneButton);
        kindButtons.Add(kindTwoButton);
        nameField.SetFocusListener(OnNameFieldFocus);
        nameField.SetValidationListener(OnNameTyped);
    }

    void Start()
    {
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        kindOneButton.Text = GameState.GetText(((CharacterKind)1).ToString());
        kindTwoButton.Text = GameState.GetText(((CharacterKind)2).ToString());
        titleLabel.Text = GameState.GetText(TitleKey);
        createButton.Text = GameState.GetText(CreateKey);
        nextButton.Text = GameState.GetText(NextKey);
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
        {
            GameFlowController.HideCharacter(null);
            flow.SetMenuButtonsVisible(false);
            flow.SetFourthButtonVisible(false);
        }
        namePanel.gameObject.SetActiveRecursively(false);
        selectedKind = 0;
        OnKindOneButton();
        if (GameState.GetProgressCounter() == 0)
        {
            // The first character cannot be given up; a later slot's creation goes back to the selection.
            if (flow != null && GameState.GetCharacterCount() == 0)
                flow.SetBackButtonVisible(false);
            StartCoroutine("HintRoutine", nextButton);
        }
    }

    void OnDestroy()
    {
        if (kindOneModel != null)
            Destroy(kindOneModel.gameObject);
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.SetMenuButtonsVisible(true);
        // A notice of the name stands free of the panel, and the menu's Back lies in front of the
        // name-length one: leaving by it takes the notice along rather than over the next screen.
        if (notice != null && notice.IsShown)
        {
            notice.Close();
            Destroy(notice.gameObject);
        }
    }

    public void OnKindOneButton()
    {
        if (selectedKind == 1)
            return;
        SetNameEntry(false);
        selectedKind = 1;
        if (kindOneModel == null)
            kindOneModel = MakeKindOneModel();
        if (kindOneModel != null)
            GameFlowController.ShowCharacterInMenu(kindOneModel);
        nextButton.gameObject.SetActiveRecursively(true);
        MarkSelected(kindOneButton);
        descriptionControl.Text = GameState.GetText(KindOneKey);
    }

    // A model that neither takes input nor moves, dressed in the kind's starting equipment.
    static Transform MakeKindOneModel()
    {
        TolvarRaceContext races = TolvarRaceContext.Instance;
        TolvarRaceContext.RaceEntry entry =
            races == null ? null : races.GetRaceEntry(TolvarRaceContext.eRaceID.R_Warrior);
        if (entry == null || entry.showcasePrefab == null)
            return null;
        var model = (Transform)Instantiate(entry.showcasePrefab, Vector3.zero, Quaternion.identity);
        foreach (Component behaviour in model.GetComponents(typeof(MonoBehaviour)))
            ((MonoBehaviour)behaviour).enabled = false;
        // Its equipment's models are found by its race.
        var actor = model.GetComponent(typeof(ActorController)) as ActorController;
        if (actor != null)
            actor.raceId = (int)TolvarRaceContext.eRaceID.R_Warrior;
        GameFlowController.ApplyEquipmentModels(GameState.CreateCharacter(TolvarRaceContext.eRaceID.R_Warrior),
                                                model.gameObject);
        return model;
    }

    public void OnKindTwoButton()
    {
        if (selectedKind == 2)
            return;
        SetNameEntry(false);
        selectedKind = 2;
        if (kindOneModel != null)
            GameFlowController.HideCharacter(kindOneModel);
        nextButton.gameObject.SetActiveRecursively(false);
        MarkSelected(kindTwoButton);
        descriptionControl.Text = SpriteText.ColorTag(Color.yellow) + GameState.GetText(KindTwoHeadingKey) +
                                  SpriteText.ColorTag(Color.white) + Separator + GameState.GetText(KindTwoNoteKey);
    }

    void MarkSelected(UIButton chosen)
    {
        foreach (UIButton button in kindButtons)
            for (int i = 0; i < button.transform.childCount; ++i)
            {
                Transform child = button.transform.GetChild(i);
                if (child.name == SelectionMark)
                    child.gameObject.SetActiveRecursively(button == chosen);
            }
    }

    void SetNameEntry(bool on)
    {
        if (on)
        {
            nameField.HintText = Hint();
            nameField.Text = "";
            if (UIManager.Exists)
                UIManager.Instance.SetKeyFocus(nameField);
            nextButton.Text = GameState.GetText(CancelKey);
        }
        else
            nextButton.Text = GameState.GetText(NextKey);
        namePanel.gameObject.SetActiveRecursively(on);
    }

    public void OnNextButton()
    {
        StopCoroutine("HintRoutine");
        SetNameEntry(!namePanel.gameObject.active);
    }

    // ASCII letters and decimal digits weigh 1, other letters 2; anything else makes the name
    // invalid (-1).
    public static int ValidateName(string text)
    {
        int weight = 2 * text.Length;
        foreach (char c in text)
        {
            if (char.IsNumber(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                weight -= 1;
            if (!char.IsLetterOrDigit(c))
                return -1;
        }
        return weight;
    }

    public void OnCreateButton()
    {
        StopCoroutine("HintRoutine");
        string name = nameField.Text;
        int weight = ValidateName(name);
        if (weight == -1)
        {
            ShowNotice(null, 2.0f, GameState.GetText(InvalidKey));
            return;
        }
        if (weight < MinimumWeight || weight > MaximumWeight)
        {
            ShowNameLengthError();
            return;
        }
        SetNameEntry(false);
        GameState.AddCharacter(slot, (TolvarRaceContext.eRaceID)selectedKind, name);
        GameState.SelectCharacter(slot);
        GameState.SaveGame();
        // The server hears of the character at once: the gifts it answers with wait for a
        // character to receive them, and the day's first report went before there was one.
        if (DataLinks.ReportUserState != null)
            DataLinks.ReportUserState();
        GameFlowController.RemoveLocalCharacter();
        GameFlowController.SpawnLocalCharacter(selectedKind);
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.GoBack();
    }

    public static string Hint() { return WithWeights(HintKey); }

    public static string Rule() { return WithWeights(RuleKey); }

    static string WithWeights(string key)
    {
        return string.Format(GameState.GetText(key), MinimumWeight, MaximumWeight);
    }

    void ShowNameLengthError() { ShowNotice(namePanel, -1.0f, Rule()); }

    // One notice of the name at a time: the keyboard's Done both hands the field its text and ends
    // the edit, and each checks the name; the player is told once and answers that.
    void ShowNotice(Transform parent, float depth, string message)
    {
        if (notice != null && notice.IsShown)
            return;
        ModalDialogController dialog = UIRootController.ShowOverlay(parent, depth);
        if (dialog == null)
            return;
        dialog.buttonFlags = ModalDialogController.FirstButtonFlag;
        dialog.titleControl.Text = GameState.GetText(NoticeKey);
        dialog.messageText.Text = message;
        dialog.firstButton.Text = GameState.GetText(ConfirmKey);
        dialog.SetModal(true);
        notice = dialog;
    }

    // A name cut at the field's limit says why, and so does one that loses a character its font
    // cannot draw (an emoji), which the field would otherwise drop without a word.
    public string OnNameTyped(UITextField field, string text)
    {
        GlyphFont font = field.label == null ? null : field.label.Font;
        string drawn = font == null ? text : font.FilterSupported(text);
        if (drawn != text)
        {
            ShowNotice(null, 2.0f, GameState.GetText(InvalidKey));
            return drawn;
        }
        // Once as the name reaches past the limit, not again for each key after.
        if (field.lengthLimit > 0 && text.Length > field.lengthLimit && !field.LimitExceeded)
            ShowNameLengthError();
        return text;
    }

    public void OnNameFieldFocus(UITextField field, bool gained)
    {
        if (GameState.GetProgressCounter() == 0 && !gained)
        {
            StopCoroutine("HintRoutine");
            StartCoroutine("HintRoutine", createButton);
        }
        if (gained)
        {
            field.Text = "";
            // The keyboard opened on the name typed before; the edit starts again from the emptied field.
            if (UIManager.Exists && UIManager.Instance.KeyFocus == (IUIObject)field)
            {
                UIManager.Instance.SetKeyFocus(null);
                UIManager.Instance.SetKeyFocus(field);
            }
            return;
        }
        if (ValidateName(field.Text) > MaximumWeight)
        {
            ShowNameLengthError();
            field.Text = "";
        }
    }

    IEnumerator HintRoutine(UIButton button)
    {
        while (true)
        {
            button.SetButtonState(ActiveState);
            yield return new WaitForSeconds(BlinkSeconds);
            button.SetButtonState(NormalState);
            yield return new WaitForSeconds(BlinkSeconds);
        }
    }
}
