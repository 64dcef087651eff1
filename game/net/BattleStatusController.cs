using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using qirn.Game;
using VarurIzorov;

// The panel of a team battle: both team scores and the status number, the remaining time counted
// down by the wall clock, a feed of the last three battle events that empties itself, and the
// result notices and screen at the end. The network manager's handlers feed it.
public class BattleStatusController : MonoBehaviour, IBattlePanel
{
    const int FeedLines = 3;
    const float FeedSeconds = 5.0f;
    const float NoticeSeconds = 2.0f;
    const float ResultDelay = 5.0f;
    const int FirstSide = 2;
    const string TimerFormat = "{0:00}:{1:00}";
    const string LineEnd = "\n";
    const string StreakBonusFormat = " +{0}";
    public const string StatusLine = "Battle status: first team {0}, second team {1}, status {2}";

    static BattleStatusController instance;

    public IBattleStatusView View;
    readonly List<string> feed = new List<string>();
    BattleStatus status = NewStatus();
    float feedTimer;
    bool finished = true;
    bool firstTeam;

    public static BattleStatusController Instance
    {
        get {
            if (instance == null)
                instance = FindObjectOfType(typeof(BattleStatusController)) as BattleStatusController;
            return instance;
        }
    }

    public bool IsFinished
    {
        get {
            return finished;
        }
    }
    public uint FirstTeamScore
    {
        get {
            return status.FirstTeam.Score;
        }
        set {
            status.FirstTeam.Score = value;
        }
    }
    public uint SecondTeamScore
    {
        get {
            return status.SecondTeam.Score;
        }
        set {
            status.SecondTeam.Score = value;
        }
    }
    public uint StatusNumber
    {
        get {
            return status.StatusNumber;
        }
    }
    public float TimeLeft
    {
        get {
            return status.TimeLeft;
        }
        set {
            status.TimeLeft = value;
        }
    }
    public IList<string> Feed
    {
        get {
            return feed.AsReadOnly();
        }
    }
    // The running battle's teams and members, as the score board lists them.
    public BattleStatus Status
    {
        get {
            return status;
        }
    }

    static BattleStatus NewStatus()
    {
        return new BattleStatus { FirstTeam = new BattleTeam(), SecondTeam = new BattleTeam() };
    }

    void Awake()
    {
        instance = this;
        NetScene.Battle = this;
    }

    void OnDestroy()
    {
        if (ReferenceEquals(NetScene.Battle, this))
            NetScene.Battle = null;
    }

    public void SetStatus(BattleStatus received)
    {
        status = received;
        if (status.FirstTeam == null)
            status.FirstTeam = new BattleTeam();
        if (status.SecondTeam == null)
            status.SecondTeam = new BattleTeam();
        finished = false;
        firstTeam = FindMember(LocalId(), true) != null;
        GameLog.Log(string.Format(CultureInfo.InvariantCulture, StatusLine, status.FirstTeam.Score,
                                  status.SecondTeam.Score, status.StatusNumber));
        Refresh();
        RestartCountdown(status.TimeLeft);
    }

    public void SetTimeLeft(float seconds)
    {
        status.TimeLeft = seconds;
        RestartCountdown(seconds);
    }

    public void ApplyScore(BattleScoreNotify score)
    {
        status.SecondTeam.Score = score.SecondTeamScore;
        status.FirstTeam.Score = score.FirstTeamScore;
        status.TimeLeft = score.TimeLeft;
        RestartCountdown(score.TimeLeft);
        if (score.Killer == null || score.Victim == null)
        {
            GameLog.LogError("Battle score without its killer or victim");
            return;
        }
        uint killerId = score.Killer.ActorId;
        uint victimId = score.Victim.ActorId;
        INetCharacters characters = NetScene.Characters;
        foreach (uint id in new[] { killerId, victimId })
            if (characters == null || !characters.Exists(id))
            {
                GameLog.LogError(string.Format("Battle score names no actor {0}", id));
                return;
            }
        bool killerFirst = score.KillerInFirstTeam;
        BattleMemberScore oldKiller = FindMember(killerId, killerFirst);
        if (oldKiller == null)
        {
            GameLog.LogError(string.Format("Battle score: the killer {0} is in no team", killerId));
            return;
        }
        SetMember(score.Killer, killerFirst);
        uint local = LocalId();
        if (killerId == local)
            Gain(victimId, oldKiller, score.Killer);
        string revenge = score.Killer.RevengeId == victimId
                             ? LabelText.HighlightColour + GameState.GetText("battle_revenge") + LabelText.ColourEnd
                             : "";
        string streak = "";
        if (score.Killer.Streak >= 2)
            streak = LabelText.HighlightColour +
                     string.Format(GameState.GetText("battle_streak"), score.Killer.Streak) +
                     string.Format(CultureInfo.InvariantCulture, StreakBonusFormat, score.Killer.Streak * 10 - 10) +
                     LabelText.ColourEnd;
        foreach (BattleMemberScore assist in score.Assists)
        {
            BattleMemberScore old = FindMember(assist.ActorId, killerFirst);
            if (old == null)
            {
                GameLog.LogError(string.Format("Battle score: the assistant {0} is in no team", assist.ActorId));
                continue;
            }
            if (assist.ActorId == local)
            {
                Gain(victimId, old, assist);
                AddFeedLine(
                    string.Format(GameState.GetText("battle_assist"), Coloured(local, true), Coloured(killerId, true)));
            }
            SetMember(assist, killerFirst);
        }
        SetMember(score.Victim, !killerFirst);
        AddFeedLine(string.Format(GameState.GetText("battle_kill"), Named(killerId), Named(victimId)) + revenge +
                    streak);
    }

    void Gain(uint victimId, BattleMemberScore before, BattleMemberScore after)
    {
        if (View != null && after.Points > before.Points)
            View.ShowGain(victimId, after.Points - before.Points);
    }

    public void Finish(BattleResult result)
    {
        finished = true;
        if (View != null)
            View.EndBattleControl();
        if (result.EndKind == Kind134.Value1)
            Notice(GameState.GetText("battle_end_a"), 2);
        else
            Notice(GameState.GetText("battle_end_b"), 0);
        switch (result.Outcome)
        {
        case Kind135.Value0:
        case Kind135.Value1:
            bool won = (result.Outcome == Kind135.Value0) == firstTeam;
            Notice(GameState.GetText(won ? "battle_notice_team_win" : "battle_notice_team_lose"), won ? 0 : 1);
            bool member = FindMember(LocalId(), result.Outcome == Kind135.Value0) != null;
            if (member && View != null)
                View.AdvanceQuest(true);
            break;
        case Kind135.Value2: Notice(GameState.GetText("result_draw"), 2); break;
        default:
            if (View != null)
                View.AdvanceQuest(false);
            Notice(GameState.GetText("battle_mission_failed"), 2);
            break;
        }
        StartCoroutine("ShowResultRoutine", result);
    }

    IEnumerator ShowResultRoutine(BattleResult result)
    {
        if (View != null)
        {
            View.EndBattleControl();
            View.ShowResultScreen(false);
            View.HideHudGroup(0);
        }
        yield return new WaitForSeconds(ResultDelay);
        if (View != null)
        {
            View.HideHudGroup(1);
            View.OpenResultScreen(firstTeam, result);
        }
    }

    public void AddPlayerLine(uint actorId, bool joined)
    {
        bool first = Side(actorId) == FirstSide;
        if (joined && FindMember(actorId, first) == null)
            SetMember(new BattleMemberScore { ActorId = actorId }, first);
        else if (!joined)
            RemoveMember(actorId, first);
        AddFeedLine(Named(actorId) + GameState.GetText(joined ? "battle_joined" : "battle_left"));
    }

    public void AddPickupLine(uint actorId, TolvarItemDef.ItemData item)
    {
        if (item.IsPassedOverPickup())
            return;
        AddFeedLine(string.Format(GameState.GetText("battle_pickup"), Named(actorId), item.GetName()));
    }

    public void AddFeedLine(string text)
    {
        if (feed.Count >= FeedLines)
            feed.RemoveAt(0);
        feed.Add(text);
        Refresh();
        feedTimer = 0;
    }

    void Update()
    {
        if (feed.Count == 0)
            return;
        feedTimer += Time.deltaTime;
        if (feedTimer < FeedSeconds)
            return;
        feed.RemoveAt(0);
        Refresh();
        feedTimer = 0;
    }

    public void Refresh()
    {
        if (View == null)
            return;
        var text = new StringBuilder();
        foreach (string line in feed)
            text.Append(line).Append(LineEnd);
        View.SetLabels(status.FirstTeam.Score.ToString(CultureInfo.InvariantCulture),
                       status.SecondTeam.Score.ToString(CultureInfo.InvariantCulture),
                       status.StatusNumber.ToString(CultureInfo.InvariantCulture), text.ToString());
        View.SetBannerOffset(firstTeam ? 0 : 0.5f);
    }

    public BattleMemberScore FindMember(uint actorId, bool first)
    {
        return Team(first).Members.Find(m => m.ActorId == actorId);
    }

    // A replaced record moves to the end of its team.
    public void SetMember(BattleMemberScore record, bool first)
    {
        List<BattleMemberScore> members = Team(first).Members;
        int index = members.FindIndex(m => m.ActorId == record.ActorId);
        if (index >= 0)
            members.RemoveAt(index);
        members.Add(record);
    }

    public bool RemoveMember(uint actorId, bool first)
    {
        List<BattleMemberScore> members = Team(first).Members;
        int index = members.FindIndex(m => m.ActorId == actorId);
        if (index < 0)
            return false;
        members.RemoveAt(index);
        return true;
    }

    // 0 when the local team leads, 1 when it trails, 2 on equal scores.
    public int GetOutcome()
    {
        uint own = firstTeam ? status.FirstTeam.Score : status.SecondTeam.Score;
        uint other = firstTeam ? status.SecondTeam.Score : status.FirstTeam.Score;
        return own > other ? 0 : own < other ? 1 : 2;
    }

    BattleTeam Team(bool first) { return first ? status.FirstTeam : status.SecondTeam; }

    void RestartCountdown(float seconds)
    {
        StopCoroutine("CountdownRoutine");
        StartCoroutine("CountdownRoutine", seconds);
    }

    // Counts the server's remaining time down by the wall clock; every status, score or clock
    // message restarts it, so the shown time follows the server.
    IEnumerator CountdownRoutine(float seconds)
    {
        if (View != null)
            View.ShowTimer();
        DateTime start = NetClock.Now;
        if (float.IsNaN(seconds) || seconds <= 0.01f)
            yield break;
        while (true)
        {
            yield return new WaitForSeconds(1.0f);
            int left = (int)Math.Min(seconds, 1e9f) - (int)(NetClock.Now - start).TotalSeconds;
            if (left < 0)
                left = 0;
            if (View != null)
                View.SetTimer(string.Format(CultureInfo.InvariantCulture, TimerFormat, left / 60, left % 60));
        }
    }

    void Notice(string text, int kind)
    {
        if (View != null)
            View.AddNotice(text, kind, NoticeSeconds);
    }

    static uint LocalId()
    {
        INetCharacters characters = NetScene.Characters;
        return characters == null ? 0 : characters.LocalId;
    }

    int Side(uint actorId) { return View == null ? 0 : View.ActorSide(actorId); }

    // The actor's name in the local player's colour or the others'.
    string Named(uint actorId) { return Coloured(actorId, actorId == LocalId()); }

    string Coloured(uint actorId, bool local)
    {
        string name = View == null ? actorId.ToString(CultureInfo.InvariantCulture) : View.ActorName(actorId) ?? "";
        return LabelText.Coloured(local ? LabelText.LocalColour : LabelText.OtherColour, name);
    }
}
