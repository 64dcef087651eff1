using VarurIzorov;

// The question whether to leave online play: leaving disconnects from the game server and goes
// back one panel.
public class LeaveOnlinePanel : MonoBehaviour
{
    const string LeaveKey = "btn_lobby";
    const string CancelKey = "btn_back";
    const string QuestionKey = "online_ask_leave";

    public UIButton leaveButton;
    public UIButton cancelButton;
    public SpriteText messageLabel;

    void Start()
    {
        leaveButton.Text = GameState.GetText(LeaveKey);
        cancelButton.Text = GameState.GetText(CancelKey);
        messageLabel.Text = GameState.GetText(QuestionKey);
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
    }

    public void OnLeaveButton()
    {
        NetManager net = NetManager.Instance;
        if (net != null)
            net.Disconnect();
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.GoBack();
    }

    public void OnCancelButton() { }
}
