using VarurIzorov;

// The question whether to leave online play, in the lobby's place on the panel stack: leaving
// disconnects from the game server and goes back one panel; cancelling brings the lobby back.
public class LeaveOnlinePanel : MonoBehaviour
{
    const string LeaveKey = "btn_yes";
    const string CancelKey = "btn_cancel";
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
        GameLog.Log("The player leaves online play");
        NetManager net = NetManager.Instance;
        if (net != null)
            net.Disconnect();
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.GoBack();
    }

    // Without this the question would stay up for good.
    public void OnCancelButton()
    {
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.SwitchPanel(GameFlowController.RoomListPanel, false);
    }
}
