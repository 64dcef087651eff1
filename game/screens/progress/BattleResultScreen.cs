using System;
using System.Collections;
using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;

// The score board of a team battle and, once the server's result has come, its result screen:
// both teams' members with their values and scores, the outcome in the title, the player's win or
// loss counted once, and a five-second countdown back to the room. It reads the battle status
// from the battle-status controller and the players from the network manager's room session; the
// status view hands it the side and the result by message.
public class BattleResultScreen : MonoBehaviour
{
    const string VictoryPrefix = "[#FFD040]";
    const string DefeatPrefix = "[#8080FF]";
    const string OtherPrefix = "[#FFFFFF]";
    const string TitleSuffix = "!";
    const string TeamValuePrefix = "+";
    const string CountdownOpening = " (";
    const string CountdownClosing = ")";
    const int CountdownSeconds = 5;

    public SpriteText titleText;
    public SpriteText firstTeamScoreText;
    public SpriteText firstTeamCaption;
    public SpriteText secondTeamScoreText;
    public SpriteText secondTeamCaption;
    public UIButton exitButton;
    public UIButton continueButton;
    public BattleScoreRow headerRow;
    public BattleScoreRow[] firstTeamRows = new BattleScoreRow[0];
    public BattleScoreRow[] secondTeamRows = new BattleScoreRow[0];
    [NonSerialized]
    public BattleResult result;
    [NonSerialized]
    public bool localOnFirstTeam;
    // A result screen shown again (the end message repeated, the board reopened) counts nothing more.
    [NonSerialized]
    public bool resultCounted;

    static string Text(string key) { return GameState.GetText(key); }

    static void Write(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }

    void Awake()
    {
        gameObject.SetActiveRecursively(false);
        if (headerRow != null)
        {
            Write(headerRow.levelText, Text("label_level"));
            Write(headerRow.nameText, Text("rank_name"));
            Write(headerRow.value1Text, Text("result_kills"));
            Write(headerRow.value2Text, Text("result_deaths"));
            Write(headerRow.value3Text, Text("label_score"));
            Write(headerRow.value8Text, Text("result_bonus"));
        }
        Write(firstTeamCaption, Text("room_team_red"));
        Write(secondTeamCaption, Text("room_team_blue"));
    }

    // The status view's two messages: the local side, then the result.
    public void SetFirstTeam(bool first) { localOnFirstTeam = first; }
    public void Open(BattleResult received) { Show(localOnFirstTeam, received); }

    public void Show(bool firstTeam, BattleResult received)
    {
        localOnFirstTeam = firstTeam;
        result = received;
        // A screen already shown (a message reaches only an active one) shows the result now.
        if (gameObject.active)
            Refresh();
        else
            gameObject.SetActiveRecursively(true);
        GameLog.Log(
            string.Format("The battle result shows outcome {0}", received == null ? -1 : (int)received.Outcome));
    }

    bool ResultMode
    {
        get {
            BattleStatusController status = BattleStatusController.Instance;
            return status != null && status.IsFinished && result != null;
        }
    }

    void OnEnable() { Refresh(); }

    void Refresh()
    {
        GameDataManager data = GameDataManager.Instance;
        if (data != null)
            data.PlaySuspended = true;
        PlayerCharacterController player = StageResultScreen.LocalPlayer();
        if (player != null)
            player.ReleaseJoystick();
        if (ResultMode)
        {
            ShowOutcome();
            SetShown(titleText, true);
            SetShown(continueButton, true);
            SetShown(exitButton, false);
            StopCoroutine("AutoLeaveCountdown");
            StartCoroutine("AutoLeaveCountdown");
        }
        else
        {
            Write(titleText, Text("battle_menu"));
            SetShown(continueButton, true);
            SetShown(exitButton, true);
            if (exitButton != null)
                exitButton.Text = Text("battle_menu_quit");
            if (continueButton != null)
                continueButton.Text = Text("btn_close");
        }
        BattleStatusController battle = BattleStatusController.Instance;
        Write(secondTeamScoreText, battle == null ? "0" : battle.SecondTeamScore.ToString());
        Write(firstTeamScoreText, battle == null ? "0" : battle.FirstTeamScore.ToString());
        FillTeams();
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
    }

    static void SetShown(Component part, bool shown)
    {
        if (part != null)
            part.gameObject.SetActiveRecursively(shown);
    }

    void ShowOutcome()
    {
        string prefix = OtherPrefix, text, suffix = TitleSuffix;
        bool won = false, lost = false;
        switch (result.Outcome)
        {
        case Kind135.Value0:
        case Kind135.Value1:
            won = (result.Outcome == Kind135.Value0) == localOnFirstTeam;
            lost = !won;
            prefix = won ? VictoryPrefix : DefeatPrefix;
            text = Text(won ? "result_victory" : "result_defeat");
            break;
        case Kind135.Value2: text = Text("result_draw"); break;
        default:
            text = Text("battle_mission_failed");
            suffix = OtherPrefix;
            break;
        }
        Write(titleText, prefix + text + suffix);
        if (resultCounted || !(won || lost))
            return;
        resultCounted = true;
        StatInfo stats = GameState.GetStatBlock();
        if (won)
            stats.BattleWinCount = stats.BattleWinCount + 1;
        else
            stats.BattleLossCount = stats.BattleLossCount + 1;
        GameState.MarkDirty();
    }

    void FillTeams()
    {
        BattleStatusController battle = BattleStatusController.Instance;
        BattleStatus status = battle == null ? null : battle.Status;
        FillTeamRows(status == null ? null : status.FirstTeam.Members, firstTeamRows, true);
        FillTeamRows(status == null ? null : status.SecondTeam.Members, secondTeamRows, false);
    }

    void FillTeamRows(List<BattleMemberScore> members, BattleScoreRow[] rows, bool firstTeam)
    {
        foreach (BattleScoreRow row in rows)
            if (row != null)
                row.gameObject.SetActiveRecursively(false);
        NetManager net = NetManager.Instance;
        if (members == null || net == null)
            return;
        int k = 0;
        foreach (BattleMemberScore member in members)
        {
            PlayerInfo player = net.Room.FindPlayer(member.ActorId);
            if (player == null || k >= rows.Length)
                continue;
            BattleScoreRow row = rows[k++];
            if (row == null)
                continue;
            row.gameObject.SetActiveRecursively(true);
            Write(row.levelText, player.User == null ? "" : player.User.Field4.ToString());
            Write(row.nameText, player.User == null ? "" : player.User.Name);
            Write(row.value1Text, member.Count1.ToString());
            Write(row.value2Text, member.Count2.ToString());
            Write(row.value3Text, member.Count3.ToString());
            Write(row.value8Text, member.Points.ToString());
            Write(row.teamValueText,
                  ResultMode ? TeamValuePrefix + (firstTeam ? result.FirstTeamReward : result.SecondTeamReward) : "");
        }
    }

    IEnumerator AutoLeaveCountdown()
    {
        for (int n = CountdownSeconds; n != 0; n--)
        {
            if (continueButton != null)
                continueButton.Text = Text("btn_ok") + CountdownOpening + n + CountdownClosing;
            yield return new WaitForSeconds(1.0f);
        }
        GameFlowController.LoadLevel(GameFlowController.RoomPanel);
    }

    public void OnContinueButton()
    {
        if (ResultMode)
        {
            StopCoroutine("AutoLeaveCountdown");
            GameFlowController.LoadLevel(GameFlowController.RoomPanel);
            return;
        }
        gameObject.SetActiveRecursively(false);
    }

    public void OnExitButton()
    {
        foreach (Transform child in transform)
            child.gameObject.SetActiveRecursively(false);
        Camera camera = KitUIManagerLink.FirstUICamera;
        ModalDialogController dialog = UIRootController.ShowOverlay(camera == null ? null : camera.transform, 2.0f);
        if (dialog == null)
            return;
        dialog.titleControl.Text = Text("dlg_notice");
        dialog.messageText.Text = Text("lobby_confirm_leave");
        dialog.firstButton.Text = Text("btn_ok");
        dialog.secondButton.Text = Text("ui_input_cancel");
        dialog.onFirstButton = OnExitConfirmed;
        dialog.SetModal(true);
    }

    public void OnExitConfirmed(ModalDialogController dialog)
    {
        NetManager net = NetManager.Instance;
        if (net != null)
            net.SendLeaveRoom();
        GameFlowController.LoadLevel(GameFlowController.RoomListPanel);
    }

    void OnDisable()
    {
        GameDataManager data = GameDataManager.Instance;
        if (data != null)
            data.PlaySuspended = false;
    }
}
