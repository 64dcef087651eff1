using System;
using VarurIzorov;

// Four radio options choosing one of the game servers; the choice is the settings' server
// selection, kept at once and written on confirm, which hides the panel and calls the callback it
// was opened with. Only a server of the list the network manager was given can be chosen.
public class ServerSelectPanel : MonoBehaviour
{
    public const int NoSelection = -1;
    const string TitleKey = "option_server";
    const string MessageKey = "server_select_message";
    const string ConfirmKey = "btn_ok";

    public SpriteText titleText;
    public SpriteText messageText;
    public UIButton confirmButton;
    public UIGroupToggle option0;
    public UIGroupToggle option2;
    public UIGroupToggle option1;
    public UIGroupToggle option3;
    public Action onClosed;

    void Awake()
    {
        foreach (UIGroupToggle option in new[] { option0, option2, option1, option3 })
            option.AddChangeHandler(OnOptionChanged);
    }

    void Start()
    {
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        titleText.Text = GameState.GetText(TitleKey);
        messageText.Text = GameState.GetText(MessageKey);
        confirmButton.Text = GameState.GetText(ConfirmKey);
        UIGroupToggle[] options = { option0, option1, option2, option3 };
        for (int i = 0; i < options.Length; ++i)
        {
            ServerEntry entry = Entry(i);
            options[i].Text = entry == null ? "" : GameState.GetText(entry.NameKey);
        }
        Refresh();
    }

    public void Open(Action callback)
    {
        onClosed = callback;
        UIRootController.SetModalBlocker(transform, true);
        // Showing the panel shows all of it: the confirm button again follows the selection.
        Refresh();
    }

    public void Refresh()
    {
        int selection = GameState.GetSavedSelection();
        if (selection == NoSelection)
        {
            confirmButton.gameObject.SetActiveRecursively(false);
            return;
        }
        confirmButton.gameObject.SetActiveRecursively(true);
        UIGroupToggle option = selection == 0   ? option0
                               : selection == 1 ? option1
                               : selection == 2 ? option2
                               : selection == 3 ? option3
                                                : null;
        if (option != null)
            option.Value = true;
    }

    public void OnOptionChanged(IUIObject control)
    {
        var option = control as UIGroupToggle;
        if (option == null || !option.Value)
            return;
        int index = option == option0 ? 0 : option == option1 ? 1 : option == option2 ? 2 : 3;
        if (NetManager.Instance != null && Entry(index) == null)
        {
            Debug.LogError("Server select: server " + index + " is not in the server list");
            // A kept choice the list no longer holds is dropped too, or showing it would choose it again.
            if (GameState.GetSavedSelection() == index)
                GameState.SetSavedSelection(NoSelection);
            option.Value = false;
            Refresh();
            return;
        }
        GameState.SetSavedSelection(index);
        Refresh();
    }

    public void OnConfirm()
    {
        if (GameState.GetSavedSelection() == NoSelection)
            return;
        UIRootController.SetModalBlocker(transform, false);
        GameState.SaveSettings();
        Action callback = onClosed;
        onClosed = null;
        if (callback != null)
            callback();
    }

    // The list's entry for an option, none past its end.
    static ServerEntry Entry(int index)
    {
        NetManager net = NetManager.Instance;
        return net != null && index < net.Servers.Count ? net.Servers[index] : null;
    }
}
