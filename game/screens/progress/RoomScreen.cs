using System;
using System.Collections;
using qirn.Game;
using VarurIzorov;

// The panel of a multiplayer room: the room's players on the seats of two teams with the host
// and the ready marks, and the start of a match, a five-second countdown every member sees
// before the server's game-start notice loads the stage. It never talks to the server itself:
// it asks the network manager to send, reads the room from the network manager's room session,
// and the room handlers call its public operations while it is the current panel.
public class RoomScreen : MonoBehaviour
{
    const string CaptionSuffix = ":";
    const string RoomNumberPrefix = "No. ";
    const string NumberPrefix = "Lv. ";
    const string RecordSeparator = " ";
    const string EnglishPlural = "s";
    const int EnglishLanguage = 2;
    const int FirstSide = 2, SecondSide = 3;
    const float HostMarkerLeft = 126, HostMarkerUp = 8;
    // A count of five, a second each; the server's start answer is awaited two seconds more.
    const int CountdownSteps = 5;
    const double StartAnswerSeconds = 2.0;
    // The keys of the ten captions; those marked take the suffix, the sixth and eighth show the
    // ranking screen's room settings.
    static readonly string[] CaptionKeys = { "Room",           "room_waiting", "room_team_red", "btn_play_online",
                                             "room_team_blue", "room_players", "room_host",     null,
                                             "room_ready",     "chat_room" };
    static readonly bool[] Suffixed = { false, false, true, false, true, false, true, false, true, false };
    // The two settings are the room's, not counts of the legend's marks: they stand under a caption of their own.
    const string SettingsKey = "room_settings";

    [Serializable]
    public class PlayerSlot
    {
        public SpriteText nameLabel;
        public Component readyMark;
        public SpriteText numberLabel;
        public SpriteText recordLabel;
        [NonSerialized]
        public PlayerInfo player;
    }

    public static RoomScreen Instance;

    public Component hostMarker;
    public PlayerSlot[] firstTeamSeats = new PlayerSlot[0];
    public PlayerSlot[] secondTeamSeats = new PlayerSlot[0];
    public UIButton startButton;
    public SpriteText modeTitleLabel;
    public SpriteText roomNumberLabel;
    public SpriteText[] captions = new SpriteText[10];
    public SpriteText settingsCaption;
    public SpriteText statusLabel;
    [NonSerialized]
    public PlayerInfo localPlayer;

    static RoomSession Room
    {
        get {
            NetManager net = NetManager.Instance;
            return net == null ? null : net.Room;
        }
    }

    static bool TeamBattle
    {
        get {
            return GameDataManager.Instance != null && GameDataManager.Instance.PlayMode == 2;
        }
    }

    static uint LocalId
    {
        get {
            return NetScene.Characters == null ? 0 : NetScene.Characters.LocalId;
        }
    }

    void Awake()
    {
        Instance = this;
        RankingScreen ranking = RankingScreen.Instance;
        int settingA = ranking != null ? ranking.RoomSettingA : 3;
        uint settingB = ranking != null ? ranking.RoomSettingB : 500;
        for (int i = 0; i < captions.Length && i < CaptionKeys.Length; i++)
        {
            if (captions[i] == null)
                continue;
            string text = i == 7 ? settingB.ToString() : GameState.GetText(CaptionKeys[i]);
            if (i == 5)
                text = settingA + text;
            captions[i].Text = Suffixed[i] ? text + CaptionSuffix : text;
        }
        Write(settingsCaption, GameState.GetText(SettingsKey) + CaptionSuffix);
        Write(statusLabel, "");
        // The caption stands from the opening: back from a match no ready notice may come to set it.
        if (startButton != null)
            startButton.Text = GameState.GetText("stage_start");
    }

    static void Write(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }

    void Start()
    {
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        NetManager net = NetManager.Instance;
        GameFlowController flow = GameFlowController.Instance;
        if (net == null || net.LocalPlay || !net.Client.IsConnected())
        {
            GameLog.Log("The room closes: no game server connection");
            if (flow != null)
                flow.GoBack();
            return;
        }
        if (TeamBattle)
            Write(modeTitleLabel, GameState.GetText("btn_play_online"));
        Write(roomNumberLabel, RoomNumberPrefix + net.Room.RoomNumber);
        localPlayer = null;
        RefreshSlots();
        // Back from a match every member is ready already and no ready notice comes to set the
        // start button: without this a guest's would show a start that does nothing.
        UpdateStartButton();
        GameLog.Log(string.Format("Room {0} opened with {1} players", net.Room.RoomNumber, net.Room.Players.Count));
        if (flow != null)
        {
            flow.SwapInGameGroups(false);
            // The fourth is the menu's tower road: taken from here it would hide the room under the
            // tower while the player still sits in it, deaf to its notices. Only the back button leaves.
            flow.SetMenuButtonsVisible(false);
            flow.SetFourthButtonVisible(false);
        }
        GameFlowController.HideCharacter(null);
        if (localPlayer != null && !localPlayer.Ready)
            net.SendReady(true);
        INetCharacters characters = NetScene.Characters;
        if (characters != null)
            characters.ChangeLocalId(characters.LocalId, net.Room.LocalPlayerNumber);
        if (RankingScreen.Instance != null)
            RankingScreen.Instance.KeepConnection = true;
    }

    public bool IsHost() { return Room != null && LocalId == Room.HostPlayerId; }

    // The room session's host flag: the server lets this member start the match.
    public bool IsFreeStartRoom() { return Room != null && Room.HostFlag; }

    bool MayStart
    {
        get {
            return IsHost() || IsFreeStartRoom();
        }
    }

    static int CountSeated(PlayerSlot[] seats)
    {
        int count = 0;
        foreach (PlayerSlot seat in seats)
            if (seat.player != null)
                count++;
        return count;
    }

    public int CountFirstTeam() { return CountSeated(firstTeamSeats); }
    public int CountSecondTeam() { return CountSeated(secondTeamSeats); }

    void SetStartState(bool normal)
    {
        if (startButton != null)
            startButton.SetButtonState(normal ? 0 : 3);
    }

    public void UpdateStartButton() { SetStartState(CountFirstTeam() > 0 && CountSecondTeam() > 0 && MayStart); }

    static void Show(Component part, bool shown)
    {
        if (part != null)
            part.gameObject.SetActiveRecursively(shown);
    }

    public void RefreshSlots()
    {
        foreach (PlayerSlot[] team in new[] { firstTeamSeats, secondTeamSeats })
            foreach (PlayerSlot seat in team)
            {
                seat.player = null;
                Show(seat.readyMark, false);
                Show(seat.nameLabel, false);
                Show(seat.numberLabel, false);
                Show(seat.recordLabel, false);
            }
        RoomSession room = Room;
        if (room == null)
            return;
        int nextFirst = 0, nextSecond = 0;
        foreach (PlayerInfo player in room.Players)
        {
            PlayerSlot[] team = player.TeamFlag ? firstTeamSeats : secondTeamSeats;
            int index = player.TeamFlag ? nextFirst++ : nextSecond++;
            // The server decides the teams: a team fuller than its seats shows those it can seat.
            if (index >= team.Length)
            {
                GameLog.Log(string.Format("Room player {0} has no free seat on its team", ActorIdOf(player)));
                continue;
            }
            Seat(team[index], player);
        }
    }

    static uint ActorIdOf(PlayerInfo player) { return player.Actor == null ? 0 : player.Actor.Field3; }

    void Seat(PlayerSlot seat, PlayerInfo player)
    {
        RoomSession room = Room;
        seat.player = player;
        ShowReadyMark(seat.readyMark, player);
        uint id = ActorIdOf(player);
        if (id == room.HostPlayerId && hostMarker != null && seat.nameLabel != null)
            hostMarker.transform.position =
                seat.nameLabel.transform.position + Vector3.left * HostMarkerLeft + Vector3.up * HostMarkerUp;
        string name = player.User == null ? "" : player.User.Name;
        INetCharacters characters = NetScene.Characters;
        if (id == LocalId)
        {
            localPlayer = player;
            if (characters != null)
            {
                characters.SetLocalName(name);
                characters.SetSide(characters.LocalId, player.TeamFlag ? FirstSide : SecondSide);
            }
        }
        Show(seat.nameLabel, true);
        Show(seat.numberLabel, true);
        Show(seat.recordLabel, true);
        if (seat.nameLabel != null)
            LanguageFonts.Apply(seat.nameLabel, player.User == null ? 0 : (int)player.User.Language);
        Write(seat.nameLabel, name);
        Write(seat.numberLabel, NumberPrefix + (player.User == null ? 0 : player.User.Field4));
        // A member's own entry: the entries hold departed members too, and come in another order.
        ResultEntry entry = room.ResultEntries.Find(e => e.EntryId == id);
        if (!TeamBattle)
            return;
        Write(seat.recordLabel, entry == null ? "" : RecordText(entry.ValueA));
        if (entry != null)
            GameLog.Log(string.Format("Room seat of actor {0} shows {1} kills", id, entry.ValueA));
    }

    static string RecordText(uint count)
    {
        string text = count + RecordSeparator + GameState.GetText("label_score");
        if (count > 1 && LanguageManager.GetLanguage() == EnglishLanguage)
            text += EnglishPlural;
        return text;
    }

    public void ShowReadyMark(Component mark, PlayerInfo player)
    {
        Show(mark, player.Ready || (Room != null && ActorIdOf(player) == Room.HostPlayerId));
    }

    public PlayerInfo FindPlayer(uint actorId) { return Room == null ? null : Room.FindPlayer(actorId); }

    public void OnStartButton()
    {
        if (!MayStart)
            return;
        StopCoroutine("ShowStartFailed");
        StopCoroutine("Countdown");
        NetManager net = NetManager.Instance;
        if (IsHost() && net != null)
            net.SendStartRequest();
        StartCoroutine("Countdown");
    }

    IEnumerator Countdown()
    {
        var counted = System.Diagnostics.Stopwatch.StartNew();
        SetStartState(false);
        string format = GameState.GetText("room_countdown");
        for (int i = 0; i < CountdownSteps; i++)
        {
            Write(statusLabel, string.Format(format, CountdownSteps - i));
            yield return new WaitForSeconds(0.9f);
            Write(statusLabel, "");
            yield return new WaitForSeconds(0.1f);
        }
        NetManager net = NetManager.Instance;
        if (MayStart && net != null)
            net.SendStartCancel();
        // The server counts on its own clock from the host's start: its answer comes within the
        // wall clock's count and a little more, whatever the frames' clock did meanwhile.
        while (counted.Elapsed.TotalSeconds < CountdownSteps + StartAnswerSeconds)
            yield return null;
        // The match's start stops the countdown: the match it promised never came.
        GameLog.LogError("The room's match did not start within its countdown");
        if (MayStart)
            SetStartState(true);
        SetBackButtonVisible(true);
    }

    static void SetBackButtonVisible(bool visible)
    {
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.SetBackButtonVisible(visible);
    }

    public void OnCountdownStarted()
    {
        GameLog.Log("The room's countdown started");
        SetBackButtonVisible(false);
        StopCoroutine("Countdown");
        StartCoroutine("Countdown");
    }

    public void OnReadyChanged(uint actorId, bool ready)
    {
        foreach (PlayerSlot[] team in new[] { firstTeamSeats, secondTeamSeats })
            foreach (PlayerSlot seat in team)
            {
                if (seat.player == null || seat.nameLabel == null || !seat.nameLabel.gameObject.active ||
                    ActorIdOf(seat.player) != actorId)
                    continue;
                seat.player.Ready = ready;
                ShowReadyMark(seat.readyMark, seat.player);
                LogReadiness();
                if (seat.player == localPlayer)
                    UpdateStartButton();
                return;
            }
    }

    void LogReadiness()
    {
        RoomSession room = Room;
        int ready = room.Players.FindAll(p => p.Ready || ActorIdOf(p) == room.HostPlayerId).Count;
        GameLog.Log(string.Format("Room {0}: {1} of {2} players ready", room.RoomNumber, ready, room.Players.Count));
    }

    public void OnTeamChanged(uint actorId, bool firstTeam)
    {
        PlayerInfo player = FindPlayer(actorId);
        if (player == null || player.TeamFlag == firstTeam)
            return;
        player.TeamFlag = firstTeam;
        RefreshSlots();
        UpdateStartButton();
        INetCharacters characters = NetScene.Characters;
        if (characters != null && characters.Exists(actorId))
            characters.SetSide(actorId, firstTeam ? FirstSide : SecondSide);
    }

    public bool OnGameStart(bool ok)
    {
        StopCoroutine("Countdown");
        if (MayStart)
        {
            SetStartState(true);
            SetBackButtonVisible(true);
        }
        if (!ok)
        {
            StartCoroutine("ShowStartFailed");
            return false;
        }
        GameLog.Log(string.Format("The room's match starts on stage {0}",
                                  GameDataManager.Instance == null ? 0 : GameDataManager.Instance.StageId));
        StatInfo stats = GameState.GetStatBlock();
        stats.RoomGameStartCount = stats.RoomGameStartCount + 1;
        GameState.MarkDirty();
        GameFlowController flow = GameFlowController.Instance;
        // The stage's own play mode would end the team battle before it began.
        return flow != null && flow.EnterStage(false);
    }

    IEnumerator ShowStartFailed()
    {
        Write(statusLabel, GameState.GetText("popup_one_label"));
        yield return new WaitForSeconds(2.0f);
        Write(statusLabel, "");
    }

    void OnPanelClosing()
    {
        StopCoroutine("Countdown");
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
        {
            flow.SetMenuButtonsVisible(true);
            flow.SetFourthButtonVisible(true);
        }
        NetManager net = NetManager.Instance;
        if (net != null)
            net.SendLeaveRoom();
    }

    public void OnNoticeButton()
    {
        NamedSpawnManager channels = NamedSpawnManager.Instance;
        if (channels != null)
            channels.Spawn("ShortNotice", GameState.GetText("room_waiting"));
    }

    // A join or a departure can fill or empty a team: the start button follows.
    public void OnPlayersChanged()
    {
        RefreshSlots();
        UpdateStartButton();
    }
}
