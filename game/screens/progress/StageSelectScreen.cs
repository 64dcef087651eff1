using System;
using System.Collections.Generic;
using System.Globalization;
using qirn.Game;
using VarurIzorov;

// The stage panel: a scrolling list of stage buttons named by their stage number, each showing
// whether the stage is locked, rated in the normal play mode or in the hard one; a selected open
// stage shows its title, its best rating in the chosen mode and the mode's description, and puts
// its map, number and play mode into the game data, which the start button then loads. Progress
// comes from the current character's save through GameState; the stages from the scene table.
public class StageSelectScreen : MonoBehaviour
{
    // Stage buttons are named this prefix (9 characters) and the stage number.
    public const string ButtonPrefix = "StageBtn_";
    public const int ListedStages = 60;
    public const int PlayableStages = 40;
    public const float MarkerScale = 1.73f;
    const string TitleSeparator = " ";
    const string AllowedColour = "[#FFFFFF]";
    const string RefusedColour = "[#808080]";
    const float OneThird = 0.3333f;
    const float TwoThirds = 0.666f;

    public Component infoPanel;
    public UIButton stageTitle;
    public UIButton normalTab;
    public UIButton hardTab;
    public SpriteText modeText;
    public SpriteText modeNoteText;
    public SpriteText captionText;
    public Component ratingSprite;
    public UIButton startButton;
    public UIScrollingList stageList;
    public UIButton selectionMarker;
    public Transform stageButtonParent;
    [NonSerialized]
    public UIButton selectedButton;
    [NonSerialized]
    public Dictionary<uint, RXSaveData_v1.PerStageInfo> stageRecords;
    [NonSerialized]
    public Vector2 frameStep = new Vector2(0.33333f, 0);

    void OnEnable() { BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver); }

    void Start()
    {
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        if (normalTab != null)
            normalTab.Text = GameState.GetText("stage_normal");
        if (hardTab != null)
            hardTab.Text = GameState.GetText("stage_hard");
        if (modeNoteText != null)
            modeNoteText.Text = "";
        if (captionText != null)
            captionText.Text = GameState.GetText("result_rating");
        GameFlowController flow = GameFlowController.Instance;
        GameFlowController.HideCharacter(null);
        if (flow != null)
        {
            flow.SwapInGameGroups(false);
            flow.SetFourthButtonVisible(true);
        }
        stageRecords = GameState.BuildStageIndex();
        BuildStageButtons();
    }

    public void Rebuild()
    {
        BuildStageButtons();
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.SetFourthButtonVisible(true);
    }

    public void BuildStageButtons()
    {
        if (stageButtonParent == null)
            return;
        uint highest = GameState.GetUnlockedStage();
        foreach (Transform child in stageButtonParent)
        {
            var button = child.GetComponent(typeof(UIButton)) as UIButton;
            if (button == null || button == selectionMarker)
                continue;
            button.SetPointerHandler(OnStageInput);
            int n = GetStageNumber(button);
            if (n == 0)
            {
                child.gameObject.SetActiveRecursively(false);
                continue;
            }
            // A square says which stage it is: its number is all its name holds for the player.
            button.Text = n.ToString();
            if (n < highest)
                ShowStageIcon(button, n);
            else if (n == highest)
                SelectStage(button);
            else
                SetFrame(button, Vector2.zero);
        }
        ScrollToProgress();
    }

    public void ScrollToProgress()
    {
        uint highest = GameState.GetUnlockedStage();
        float position = highest > 8 ? highest / (float)ListedStages : 0.0f;
        if (stageList != null)
            stageList.ScrollPosition = position;
    }

    public static int GetStageNumber(UIButton button)
    {
        string name = button.gameObject.name;
        int n;
        if (name.Length < ButtonPrefix.Length ||
            !int.TryParse(name.Substring(ButtonPrefix.Length), NumberStyles.Integer, CultureInfo.InvariantCulture,
                          out n))
            return 0;
        return n;
    }

    static void SetFrame(Component control, Vector2 offset)
    {
        Renderer shown = control == null ? null : control.renderer;
        if (shown != null)
            shown.material.SetTextureOffset(StandaloneQuad.MainTextureProperty, offset);
    }

    public void ShowStageIcon(UIButton button, int n)
    {
        RXSaveData_v1.PerStageInfo record;
        Vector2 offset = Vector2.zero;
        if (stageRecords != null && stageRecords.TryGetValue((uint)n, out record))
        {
            if (record.BestGradeMode3 > 0)
                offset = 2 * frameStep;
            else if (record.BestGrade > 0)
                offset = frameStep;
        }
        SetFrame(button, offset);
    }

    public void OnStageInput(ref POINTER_INFO pointer)
    {
        if (pointer.eventKind != (int)PointerEventKind.Click)
            return;
        var button = pointer.capturedControl as UIButton;
        if (button != null)
            SelectStage(button);
    }

    public void SelectStage(UIButton button)
    {
        int n = GetStageNumber(button);
        if (n == 0)
            return;
        if (button == selectedButton)
            ShowStage(n);
        if (n > GameState.GetUnlockedStage())
            return;
        if (selectedButton != null && selectedButton != button)
            ShowStageIcon(selectedButton, GetStageNumber(selectedButton));
        if (selectionMarker != null)
        {
            selectionMarker.Resize(MarkerScale * button.width, MarkerScale * button.height);
            selectionMarker.gameObject.SetActiveRecursively(true);
            selectionMarker.transform.localPosition = button.transform.localPosition - Vector3.forward * 1.0f;
        }
        if (stageList != null)
            stageList.Relayout();
        selectedButton = button;
        ShowStage(n);
    }

    public void ShowStage(int n)
    {
        SceneTable table = SceneTable.Instance;
        SceneTableRow row = table == null ? null : table.GetByIndex(n);
        if (row == null)
        {
            if (n > PlayableStages)
                ShowUnavailableStage(n);
            return;
        }
        if (stageTitle != null)
            stageTitle.Text = GameState.GetText(HomeScreen.StagePanel) + TitleSeparator + n;
        GameDataManager data = GameDataManager.Instance;
        data.StageId = row.id;
        data.StageNumber = n;
        data.PlayMode = row.parameter;
        ShowMode();
    }

    public void OnNormalButton()
    {
        GameDataManager.Instance.PlayMode = 0;
        ShowMode();
    }

    public void OnHardButton()
    {
        GameDataManager.Instance.PlayMode = 3;
        ShowMode();
    }

    public void ShowMode()
    {
        // The mode buttons need a selected stage.
        if (selectedButton == null)
            return;
        int n = GetStageNumber(selectedButton);
        if ((uint)n > PlayableStages)
        {
            ShowUnavailableStage(n);
            return;
        }
        RXSaveData_v1.PerStageInfo record = GameState.GetStageEntry((uint)n);
        bool allowed;
        if (GameDataManager.Instance.PlayMode == 3)
        {
            ShowRating((int)record.BestGradeMode3);
            SetText(modeText, GameState.GetText("stage_hard_about"));
            SetText(modeNoteText, GameState.GetText("result_bonus"));
            SetFrame(normalTab, new Vector2(OneThird, 0));
            SetFrame(hardTab, new Vector2(TwoThirds, 0));
            // The hard mode of a stage opens once it has a normal rating.
            allowed = record.BestGrade > 0;
        }
        else
        {
            ShowRating((int)record.BestGrade);
            SetText(modeText, GameState.GetText("stage_normal_about"));
            SetText(modeNoteText, "");
            SetFrame(normalTab, new Vector2(TwoThirds, 0));
            SetFrame(hardTab, new Vector2(record.BestGrade == 0 ? 0.0f : 0.333f, 0));
            allowed = true;
        }
        SetStart(allowed);
    }

    void SetStart(bool allowed)
    {
        if (startButton == null)
            return;
        startButton.Text = (allowed ? AllowedColour : RefusedColour) + GameState.GetText("stage_start");
        startButton.IsEnabled = allowed;
    }

    static void SetText(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }

    public void ShowUnavailableStage(int n)
    {
        if (stageTitle != null)
            stageTitle.Text = GameState.GetText(HomeScreen.StagePanel) + n;
        SetText(modeText, GameState.GetText("coming_soon"));
        SetText(modeNoteText, "");
        SetStart(false);
    }

    public void ShowRating(int rating)
    {
        // "Rating" beside no stars reads as a fault: the caption shows with a rating alone.
        if (captionText != null)
            captionText.gameObject.active = rating != 0;
        if (ratingSprite == null)
            return;
        if (rating == 0)
        {
            ratingSprite.gameObject.active = false;
            return;
        }
        ratingSprite.gameObject.active = true;
        SetFrame(ratingSprite, new Vector2(OneThird * (3 - rating), 0));
    }

    public void HideInfo()
    {
        if (infoPanel != null)
            infoPanel.gameObject.SetActiveRecursively(false);
    }

    public void OnStartButton()
    {
        if (GameState.GetItemCount() >= GameState.GetInventorySize())
        {
            Camera camera = KitUIManagerLink.FirstUICamera;
            ModalDialogController dialog = UIRootController.ShowOverlay(camera == null ? null : camera.transform, 2.0f);
            if (dialog == null)
                return;
            dialog.titleControl.Text = GameState.GetText("dlg_notice");
            dialog.buttonFlags = ModalDialogController.FirstButtonFlag;
            dialog.firstButton.Text = GameState.GetText("btn_ok");
            dialog.messageText.Text = GameState.GetText("item_bag_full");
            dialog.SetModal(true);
            return;
        }
        StatInfo stats = GameState.GetStatBlock();
        if (GameDataManager.Instance.PlayMode == 0)
            stats.PlayStartCount = stats.PlayStartCount + 1;
        else
            stats.ModePlayStartCount = stats.ModePlayStartCount + 1;
        GameState.MarkDirty();
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.EnterStage(false);
    }
}
