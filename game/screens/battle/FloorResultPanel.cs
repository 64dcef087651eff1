using System.Collections;
using VarurIzorov;

// The panel a tower floor's goal zone puts up: the floor and the time left, the floor's reward in
// the first currency (the only amount it shows, as the only one it pays), its score (floor × 1000 plus the seconds left, at most 999) kept in the save
// and reported to the game server as the tower record, and the ways on, to the next floor or out of
// the tower. A record the server did not get is sent again on the way on, with a retry dialog.
public class FloorResultPanel : MonoBehaviour
{
    public const string TowerReturnPanel = GameFlowController.FourthPanel;
    public const int ConnectWaits = 50;
    public const int TicketWaits = 30;
    const float PollInterval = 0.1f;
    const string NextKey = "tower_next_floor";
    const string ExitKey = "tower_leave";
    const string TitleKey = "tower_floor_cleared";
    const string TimeKey = "tower_time_left";
    const string TimeFormatKey = "tower_time_format";
    const string InfoKey = "tower_floor_info";
    const string DialogTitleKey = "dlg_notice";
    const string RetryMessageKey = "tower_record_retry";
    const string RetryKey = "result_retry";
    const string Separator = " ";
    const int NormalState = 0, DisabledState = 3;
    const string ResultFormat = "Floor {0} cleared with {1} s left: reward {2}, score {3}";
    const string RecordSentText = "The tower record was sent: score ";

    public UIButton titleLabel;
    public UIButton nextButton;
    public UIButton exitButton;
    public SpriteText timeText;
    public SpriteText infoText;
    public PriceLabel rewardLabel;
    public bool recordSent;
    public int score;

    static BattleHudController Hud
    {
        get {
            return BattleHudController.Instance;
        }
    }
    static int Floor
    {
        get {
            return Hud == null ? 1 : Hud.floor;
        }
    }

    public static uint Reward(int secondsLeft) { return (uint)(100 * (100 + secondsLeft) / 100); }
    public static int Score(int floor, int secondsLeft) { return floor * 1000 + Mathf.Min(999, secondsLeft); }

    void Start()
    {
        if (nextButton != null)
            nextButton.Text = StageScene.Text(NextKey);
        if (exitButton != null)
            exitButton.Text = StageScene.Text(ExitKey);
    }

    // The reward, the best values and the save are settled here, whatever becomes of the sending.
    void OnEnable()
    {
        SetSuspended(true);
        SetButtons(NormalState);
        int floor = Floor;
        if (titleLabel != null)
            titleLabel.Text = string.Format(StageScene.Text(TitleKey), floor);
        int seconds = (int)((Hud == null ? 0f : Hud.TimeLeft) + 0.5f);
        if (timeText != null)
            timeText.Text = StageScene.Text(TimeKey) + Separator +
                            string.Format(StageScene.Text(TimeFormatKey), seconds / 60, seconds % 60);
        if (infoText != null)
            infoText.Text = StageScene.Text(InfoKey);
        uint reward = Reward(seconds);
        if (rewardLabel != null)
            rewardLabel.SetFirstCurrency(reward);
        GameState.ChangeCurrency(CurrencyKind.First, reward);
        GameState.ShowBalances();
        score = Score(floor, seconds);
        GameLog.Log(string.Format(ResultFormat, floor, seconds, reward, score));
        NetManager net = NetManager.Instance;
        recordSent = net != null && net.SendProfile((uint)score);
        if (recordSent)
            GameLog.Log(RecordSentText + score);
        GameState.UpdateTowerRecords((uint)floor, (uint)score);
        GameState.SaveGame();
        PlayerCharacterController player = StageScene.LocalPlayer;
        if (player != null)
            player.ReleaseJoystick();
    }

    void OnDisable() { SetSuspended(false); }

    static void SetSuspended(bool suspended)
    {
        GameDataManager data = GameDataManager.Instance;
        if (data != null)
            data.PlaySuspended = suspended;
    }

    void SetButtons(int state)
    {
        if (nextButton != null)
            nextButton.SetButtonState(state);
        if (exitButton != null)
            exitButton.SetButtonState(state);
    }

    public void OnNextButton()
    {
        SetButtons(DisabledState);
        if (!recordSent)
            StartCoroutine("SendRecord", true);
        else
            GoToNextFloor();
    }

    public void OnExitButton()
    {
        if (Hud != null)
            Hud.floor++;
        if (!recordSent)
            StartCoroutine("SendRecord", false);
        else
            GameFlowController.LoadLevel(TowerReturnPanel);
    }

    public void GoToNextFloor()
    {
        BattleSceneSetup setup = BattleSceneSetup.Instance;
        if (setup != null && setup.activeStage != null)
            setup.activeStage.SignalCurrentGroup();
        if (Hud != null)
            Hud.floor++;
        gameObject.SetActiveRecursively(false);
    }

    static void ShowBusy(bool shown)
    {
        UIPrefabFactory factory = UIPrefabFactory.Instance;
        if (factory != null)
            factory.CreatePanel(shown);
    }

    // When the server is reached but will not take the requests, the buttons come back so that the
    // player can still go on or leave.
    IEnumerator SendRecord(bool goNext)
    {
        ShowBusy(true);
        NetManager net = NetManager.Instance;
        if (net == null || !net.Reconnect())
        {
            ShowBusy(false);
            ShowRetryDialog(goNext);
            yield break;
        }
        for (int waits = 0; !net.Client.IsConnected(); waits++)
        {
            if (waits >= ConnectWaits + 1)
            {
                ShowBusy(false);
                ShowRetryDialog(goNext);
                yield break;
            }
            yield return new WaitForSeconds(PollInterval);
        }
        if (!net.SendRelogin())
        {
            ShowBusy(false);
            SetButtons(NormalState);
            yield break;
        }
        for (int waits = 0; !net.IsLoggedIn; waits++)
        {
            if (waits >= TicketWaits + 1)
            {
                ShowBusy(false);
                ShowRetryDialog(goNext);
                yield break;
            }
            yield return new WaitForSeconds(PollInterval);
        }
        if (!net.SendProfile((uint)score))
        {
            ShowBusy(false);
            SetButtons(NormalState);
            yield break;
        }
        recordSent = true;
        GameLog.Log(RecordSentText + score);
        ShowBusy(false);
        if (goNext)
            GoToNextFloor();
        else
            GameFlowController.LoadLevel(TowerReturnPanel);
    }

    public void ShowRetryDialog(bool goNext)
    {
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        ModalDialogController dialog = UIRootController.ShowOverlay(camera == null ? null : camera.transform, 2.0f);
        if (dialog == null)
            return;
        dialog.SetTexts(StageScene.Text(DialogTitleKey), StageScene.Text(RetryMessageKey), StageScene.Text(RetryKey),
                        exitButton == null ? StageScene.Text(ExitKey) : exitButton.Text);
        dialog.onFirstButton = OnRetry;
        dialog.onSecondButton = OnGiveUp;
        dialog.userData = goNext;
        dialog.SetModal(true);
    }

    public void OnRetry(ModalDialogController dialog)
    {
        StartCoroutine("SendRecord", dialog.userData is bool && (bool)dialog.userData);
    }

    public void OnGiveUp(ModalDialogController dialog) { GameFlowController.LoadLevel(TowerReturnPanel); }
}
