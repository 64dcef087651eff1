using System;
using System.Collections.Generic;
using VarurIzorov;

public delegate void DialogCallback(ModalDialogController dialog);

// The game's message dialog: a title, a message and one or two buttons, modal over the UI root's
// shared blocker. Each is a fresh copy of the dialog prefab; a button press hides it, calls that
// button's callback with it and destroys it.
public class ModalDialogController : MonoBehaviour, IOverlayDialog
{
    public const int FirstButtonFlag = 1;
    public const int SecondButtonFlag = 2;
    public const string OpenedMessage = "PanelOpened";
    const string ConfirmKey = "btn_ok";
    const string CancelKey = "btn_close";
    const int NormalState = 0;
    const int DisabledState = 3;

    public UIButton titleControl;
    public UIButton firstButton;
    public UIButton secondButton;
    public SpriteText messageText;
    public DialogCallback onFirstButton;
    public DialogCallback onSecondButton;
    public object userData;
    public int buttonFlags = FirstButtonFlag | SecondButtonFlag;
    // The dialogs showing, the last shown last.
    static readonly List<ModalDialogController> showing = new List<ModalDialogController>();
    Vector3 firstButtonHome;
    Vector3 secondButtonHome;
    bool shown;

    void Awake()
    {
        firstButtonHome = firstButton.transform.localPosition;
        secondButtonHome = secondButton.transform.localPosition;
        firstButton.Text = GameState.GetText(ConfirmKey);
        secondButton.Text = GameState.GetText(CancelKey);
        gameObject.SetActiveRecursively(false);
    }

    void Start() { LayoutButtons(); }

    public float TitleWidth
    {
        get { return titleControl.width; }
        set { titleControl.Resize(value, titleControl.height); }
    }

    public float MessageCharacterSize
    {
        get { return messageText.CharacterSize; }
        set { messageText.SetCharacterSize(value); }
    }

    public bool IsShown { get { return shown; } }

    // Dialogs shown over each other stand this far apart, the last shown nearest, so that a tap
    // meets the one on top and never a button of one below.
    public const float StackStep = 0.25f;

    // The blocker lies under the first dialog shown, not the last: every dialog of a stack stands in
    // front of it, so each takes its own taps and closes by its own button, in any order.
    public void SetModal(bool show)
    {
        showing.RemoveAll(dialog => dialog == null);
        showing.Remove(this);
        bool under = showing.Count == 0;
        if (show && !under)
            StandInFrontOf(showing[showing.Count - 1].transform);
        if (under || !show)
            UIRootController.SetModalBlocker(transform, show);
        else
            gameObject.SetActiveRecursively(true);
        shown = show;
        if (show)
        {
            showing.Add(this);
            LayoutButtons();
            BroadcastMessage(OpenedMessage, SendMessageOptions.DontRequireReceiver);
            if (UIManager.Exists)
                UIManager.Instance.AddObjectListener(transform, OnObjectTapped);
            return;
        }
        if (UIManager.Exists)
            UIManager.Instance.RemoveObjectListener(transform);
        // The dialogs left keep the screen behind them covered.
        if (showing.Count > 0)
            showing[0].RaiseBlocker();
    }

    void StandInFrontOf(Transform below)
    {
        Vector3 towardsViewer = -below.forward;
        float ahead = Vector3.Dot(transform.position - below.position, towardsViewer);
        if (ahead < StackStep)
            transform.position += towardsViewer * (StackStep - ahead);
    }

    // The blocker under this dialog again; raising it shows the dialog with all its children, so
    // the buttons are laid out once more.
    void RaiseBlocker()
    {
        UIRootController.SetModalBlocker(transform, true);
        LayoutButtons();
    }

    public void Close() { SetModal(false); }

    // The dialogs showing over the first, which the blocker stands under, the last shown last.
    public static List<Transform> StackedOver(Transform first)
    {
        showing.RemoveAll(dialog => dialog == null);
        var over = new List<Transform>();
        if (showing.Count > 1 && showing[0].transform == first)
            for (int i = 1; i < showing.Count; ++i)
                over.Add(showing[i].transform);
        return over;
    }

    void OnDestroy() { showing.Remove(this); }

    // The back key answers the dialog shown last as a tap on it would; false when none shows. A
    // window that raised the shared blocker itself (the device's identifier, a reward) hears the
    // tap too, and keeps the key even when a tap leaves it up: the screen it covers must not go
    // back or ask to quit through it.
    public static bool DismissTop()
    {
        showing.RemoveAll(dialog => dialog == null);
        if (showing.Count == 0)
        {
            Transform window = UIRootController.ShownDialog;
            if (window == null)
                return false;
            if (UIManager.Exists)
                UIManager.Instance.TapObject(window);
            return true;
        }
        ModalDialogController top = showing[showing.Count - 1];
        top.OnObjectTapped(top.transform);
        return true;
    }

    // Only the second flag is read: the first button always shows.
    public void LayoutButtons()
    {
        if ((buttonFlags & SecondButtonFlag) != 0)
        {
            firstButton.transform.localPosition = firstButtonHome;
            secondButton.transform.localPosition = secondButtonHome;
            firstButton.SetButtonState(NormalState);
            secondButton.SetButtonState(NormalState);
            secondButton.gameObject.SetActiveRecursively(true);
            return;
        }
        Vector3 centred = firstButton.transform.localPosition;
        centred.x = 0;
        firstButton.transform.localPosition = centred;
        firstButton.SetButtonState(NormalState);
        secondButton.gameObject.SetActiveRecursively(false);
    }

    public void OnFirstButton() { Answer(firstButton, onFirstButton); }

    public void OnSecondButton() { Answer(secondButton, onSecondButton); }

    void Answer(UIButton pressed, DialogCallback callback)
    {
        pressed.SetButtonState(DisabledState);
        Close();
        if (callback != null)
            callback(this);
        Destroy(gameObject);
    }

    // A tap on the dialog itself answers it as its last button would.
    public void OnObjectTapped(Transform touched)
    {
        // The kit lets go only of its latest listener: one of a dialog destroyed under a later one stays.
        if (this == null || touched != transform)
            return;
        if ((buttonFlags & SecondButtonFlag) != 0)
            OnSecondButton();
        else
            OnFirstButton();
    }

    // The flow's view of the dialog: a null cancel caption makes a one-button dialog.
    public void SetTexts(string title, string message, string confirm, string cancel)
    {
        titleControl.Text = title;
        messageText.Text = message;
        if (confirm != null)
            firstButton.Text = confirm;
        if (cancel != null)
            secondButton.Text = cancel;
        buttonFlags = cancel == null ? FirstButtonFlag : FirstButtonFlag | SecondButtonFlag;
    }

    public Action<IOverlayDialog> ConfirmHandler
    {
        set { onFirstButton = value == null ? (DialogCallback)null : dialog => value(dialog); }
    }
}
