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
    // The message dialogs showing, the last shown last, for the back key.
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
        get {
            return titleControl.width;
        }
        set {
            titleControl.Resize(value, titleControl.height);
        }
    }

    public float MessageCharacterSize
    {
        get {
            return messageText.CharacterSize;
        }
        set {
            messageText.SetCharacterSize(value);
        }
    }

    public bool IsShown
    {
        get {
            return shown;
        }
    }

    // The root's dialog layer stacks it with whatever else shows, in front of the one before it.
    public void SetModal(bool show)
    {
        showing.RemoveAll(dialog => dialog == null);
        showing.Remove(this);
        UIRootController.SetModalBlocker(transform, show);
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
    }

    public void Close() { SetModal(false); }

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
        set {
            onFirstButton = value == null ? (DialogCallback)null : dialog => value(dialog);
        }
    }
}
